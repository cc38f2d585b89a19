#include "framework/qt/StoredText.h"

#include <iterator>

namespace fw::detail {

namespace {

// Windows-1252 from 0x80 to 0x9F; the five bytes it leaves open stay the C1
// controls of the same number. From 0xA0 on it is Latin-1.
constexpr char16_t kCp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a character; -1 when the code page has none.
int Cp1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kCp1252[i] == cp) return 0x80 + i;
  return -1;
}

// The length (1 to 4) and code point of the valid UTF-8 sequence that starts
// at b[i]; 0 when none does (a stray, overlong or surrogate form, or a cut
// sequence).
int Utf8At(std::string_view b, std::size_t i, char32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(b[k]); };
  const unsigned lead = byte(i);
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  int len = 0;
  unsigned lo = 0x80, hi = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (b.size() - i < static_cast<std::size_t>(len)) return 0;
  for (int k = 1; k < len; ++k) {
    const unsigned next = byte(i + k);
    if (next < (k == 1 ? lo : 0x80u) || next > (k == 1 ? hi : 0xBFu)) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  return len;
}

void Append(QString& out, char32_t cp) {
  if (cp > 0xFFFF) {
    out += QChar(QChar::highSurrogate(cp));
    out += QChar(QChar::lowSurrogate(cp));
  } else {
    out += QChar(static_cast<char16_t>(cp));
  }
}

// Bytes as text in the given encoding. breakForm, when given, gets the bytes
// of the first line break (multi-line only).
QString Decode(std::string_view b, TextEncoding enc, bool multiLine, std::string* breakForm) {
  QString out;
  out.reserve(static_cast<qsizetype>(b.size()));
  bool sawBreak = false;
  for (std::size_t i = 0; i < b.size();) {
    char32_t cp = 0;
    int len = 1;
    if (enc == TextEncoding::kUtf8) {
      len = Utf8At(b, i, cp);
    } else {
      const auto byte = static_cast<unsigned char>(b[i]);
      cp = byte < 0x80 || byte >= 0xA0 ? byte : kCp1252[byte - 0x80];
    }
    if (multiLine && IsLineBreak(cp)) {
      if (cp == u'\r' && i + 1 < b.size() && b[i + 1] == '\n') len = 2;
      if (!sawBreak && breakForm) {
        sawBreak = true;
        *breakForm = cp == 0xFDD0 || cp == 0xFDD1 ? std::string("\n") : std::string(b.substr(i, len));
      }
      cp = u'\n';
    }
    Append(out, cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

TextEncoding EncodingOf(std::string_view bytes) {
  return IsUtf8(bytes) ? TextEncoding::kUtf8 : TextEncoding::kWindows1252;
}

}  // namespace

bool IsLineBreak(char32_t cp) {
  return cp == u'\r' || cp == u'\n' || cp == 0x2028 || cp == 0x2029 || cp == 0xFDD0 || cp == 0xFDD1;
}

bool IsUtf8(std::string_view bytes) {
  char32_t cp = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const int len = Utf8At(bytes, i, cp);
    if (len == 0) return false;
    i += static_cast<std::size_t>(len);
  }
  return true;
}

QString ToQ(std::string_view bytes) { return Decode(bytes, EncodingOf(bytes), false, nullptr); }

std::string FromQ(const QString& s) {
  QByteArray b = s.toUtf8();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

QString StoredText::Set(std::string_view bytes, bool multiLine) {
  bytes_.assign(bytes);
  encoding_ = EncodingOf(bytes);
  multiLine_ = multiLine;
  break_ = "\n";
  shown_ = Decode(bytes_, encoding_, multiLine, &break_);
  return shown_;
}

bool StoredText::Holds(char32_t cp) const {
  if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;  // no NUL, no half pair
  return encoding_ == TextEncoding::kUtf8 || Cp1252Byte(cp) >= 0;
}

std::string StoredText::BytesOf(const QString& text) const {
  if (text == shown_) return bytes_;
  const auto utf8 = [&] {
    std::string out;
    for (qsizetype from = 0; from <= text.size();) {
      const qsizetype nl = multiLine_ ? text.indexOf(u'\n', from) : -1;
      const qsizetype end = nl < 0 ? text.size() : nl;
      out += FromQ(text.mid(from, end - from));
      if (nl < 0) break;
      out += break_;
      from = nl + 1;
    }
    return out;
  };
  if (encoding_ == TextEncoding::kUtf8) return utf8();
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  bool ascii = true;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t cp = text[i].unicode();
    if (multiLine_ && cp == u'\n') {
      out += break_;
      continue;
    }
    if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
      ++i;
    }
    const int byte = Cp1252Byte(cp);
    if (byte < 0) return utf8();  // a character the code page cannot hold
    out += static_cast<char>(byte);
    ascii = ascii && byte < 0x80;
  }
  // Bytes that read as UTF-8 would show another text.
  return !ascii && IsUtf8(out) ? utf8() : out;
}

}  // namespace fw::detail
