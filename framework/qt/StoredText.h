// Private to the layer: how the program's bytes become toolkit text and
// back. The program keeps its texts as bytes; most are UTF-8, but a
// settings file written elsewhere may hold Windows-1252 (Latin-1) text.
//
// A text is read in one of two encodings, as a whole:
//   - bytes that are valid UTF-8 (ASCII included, and the empty text) are a
//     UTF-8 text;
//   - any other bytes are a Windows-1252 text: each byte is its Windows-1252
//     character, the five bytes that code page leaves open (81 8D 8F 90 9D)
//     the C1 controls of the same number.
// An edited text is written whole in the encoding it came in, so letters
// nobody touched keep their bytes. Where the Windows-1252 bytes of the result
// would read as another text (they form valid UTF-8: "Ã©" is C3 A9, which
// reads "é"), the whole text is written as UTF-8 instead; what is written
// thus always reads back as the text that was shown.
//
//   StoredText t;
//   QString shown = t.Set("Caf\xE9", false);  // "Café", Windows-1252
//   t.BytesOf(shown);                          // "Caf\xE9": untouched
//   t.BytesOf(shown + "!");                    // "Caf\xE9!": still Windows-1252
//   t.Holds(U'Ω');                             // false: Windows-1252 has no Ω
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace fw::detail {

enum class TextEncoding { kUtf8, kWindows1252 };

class StoredText {
 public:
  // Takes the bytes and gives the text to show. In a multi-line text every
  // line break (CR LF, CR, LF; in UTF-8 also U+2028 and U+2029) shows as
  // one '\n'.
  QString Set(std::string_view bytes, bool multiLine);

  TextEncoding Encoding() const { return encoding_; }
  // Whether a text in this encoding can hold the character.
  bool Holds(char32_t cp) const;

  // The bytes of text, as shown by the edit: the bytes it was set with when
  // text is what they showed, else text written whole in the encoding (in
  // UTF-8 where the Windows-1252 bytes would read back as another text). A
  // multi-line text writes every '\n' as its first stored line break, or as
  // LF when it had none.
  std::string BytesOf(const QString& text) const;

 private:
  std::string bytes_;
  QString shown_;
  TextEncoding encoding_ = TextEncoding::kUtf8;
  bool multiLine_ = false;
  std::string break_ = "\n";
};

// Bytes as toolkit text, by the rule above (no line-break handling): labels,
// captions, list items, boxes.
QString ToQ(std::string_view bytes);
// Toolkit text as UTF-8.
std::string FromQ(const QString& s);

// Whether a character breaks the line of a multi-line text: CR, LF, U+2028,
// U+2029 and the two block marks of Qt's documents (U+FDD0, U+FDD1).
bool IsLineBreak(char32_t cp);

// Whether the bytes are valid UTF-8 as a whole.
bool IsUtf8(std::string_view bytes);

}  // namespace fw::detail
