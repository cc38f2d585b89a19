// Private to the layer: the edits of dialog templates, one-line and
// multi-line, and the rules by which they take what the operator enters.
//
// An edit holds a StoredText: the program sets bytes (SetBytes) and reads
// bytes back (Bytes); text nobody touched comes back byte for byte, and an
// edited text comes back whole in the encoding it came in (StoredText.h).
//
// The rules (EditRules) see every entry of the operator's: each key whose
// text the edit would type, whatever modifiers are held (Ctrl with Keypad,
// Meta or Alt types as well); Ctrl+V, Shift+Insert and the context menu's
// Paste; the middle button's paste; drops; and input methods' commits. They
// filter the input before it reaches the edit, so what they refuse never
// reaches the text or its undo history: a refused commit does not even take
// out the text it was to replace. A drop that the edit cannot
// take whole (cut to fit, or a character left out) is a copy, so its source
// keeps its text; one taken whole may move it. Keys that type nothing
// (Ctrl+A, Ctrl+C, the arrows) work as ever. What the program sets, and
// what undo and redo bring back, pass untouched.
//
// Undo and redo step through the operator's own changes since the program
// last set the text, never past that point; in a masked (password) edit too,
// where Qt's own undo would empty the edit.
//
//   auto* e = new LineEdit(parent, {.digitsOnly = false, .noQuote = true});
//   e->SetLimit(31);
//   e->SetBytes("Caf\xE9");    // shows "Café"
//   e->Bytes();                // "Caf\xE9" while nobody changed it
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>
#include <string_view>
#include <vector>

#include "framework/qt/StoredText.h"

class QMimeData;

namespace fw::detail {

// What an edit takes of the text that the operator enters. A one-line edit
// takes nothing from the first line break on (IsLineBreak), a multi-line
// edit takes every kind of line break as one '\n' (CR LF as one); which of
// the two an edit is, its class decides. An edit that takes no double quote
// drops them; no edit takes a NUL, half a surrogate pair, or a character
// the text's encoding cannot hold (they are dropped); a digits-only edit
// refuses an entry with any other character whole. Under a limit in bytes
// (counted in the text's encoding), an entry that would pass it goes in as
// far as it fits, cut between user-perceived characters; one that does not
// make the text longer is taken whole, so a text set past the limit can be
// cut down.
struct EditRules {
  bool digitsOnly = false;
  bool noQuote = false;
  int limit = 0;  // bytes; 0 for none

  // Cuts input down to what an edit, multi-line or not, takes when it
  // replaces the units [from, to) of text (the selection, or the cursor
  // where from == to); false when the entry is refused whole, or nothing of
  // it is left.
  bool Admit(const StoredText& stored, bool multiLine, const QString& text, qsizetype from, qsizetype to,
             QString& input) const;
};

// A one-line edit.
class LineEdit : public QLineEdit {
 public:
  LineEdit(QWidget* parent, EditRules rules);
  void SetLimit(int bytes) { rules_.limit = bytes; }
  void SetBytes(std::string_view bytes);  // up to the first CR or LF
  std::string Bytes() const { return stored_.BytesOf(text()); }
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  void Undo();
  void Redo();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  struct State {
    QString text;
    int cursor = 0;
    int selStart = -1;  // -1: nothing selected
    int selLength = 0;
  };
  State Now() const;
  void Restore(const State& s);
  // The part of input that the edit takes in place of its selection, or,
  // where nothing is selected, of the units an input method names about the
  // cursor; false when it takes none.
  bool Admit(QString& input, int replaceStart = 0, int replaceLength = 0) const;
  void Paste(bool selectionClipboard);
  void Step(std::vector<State>& from, std::vector<State>& to);

  EditRules rules_;
  StoredText stored_;
  std::vector<State> undo_, redo_;
  int depth_ = 0;        // events being handled, nested
  int generation_ = 0;   // counts sets, undos and redos
  bool typedKey_ = false;  // the event being handled typed a character
  bool typing_ = false;    // the last change was typed, and the next typed one joins it
  int typedEnd_ = 0;       // where the last typed character ended
};

// A multi-line edit: the same rules but line breaks, which it keeps; Enter
// and Escape belong to the dialog. Its undo is the document's own.
class MultiLineEdit : public QPlainTextEdit {
 public:
  MultiLineEdit(QWidget* parent, EditRules rules);
  void SetLimit(int bytes) { rules_.limit = bytes; }
  void SetBytes(std::string_view bytes);
  std::string Bytes() const { return stored_.BytesOf(Text()); }
  // The text as the edit holds it, every character as it stands (line
  // breaks as '\n').
  QString Text() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  bool Admit(QString& input, int replaceStart = 0, int replaceLength = 0) const;
  EditRules rules_;
  StoredText stored_;
};

}  // namespace fw::detail
