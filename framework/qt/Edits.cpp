#include "framework/qt/Edits.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

namespace fw::detail {

namespace {

// Whether a key press may bring text that the edit types. Qt types a key's
// text by its first character and a few modifiers: not with Ctrl alone
// (Ctrl+A selects all), but with Ctrl and Keypad, Meta or Alt held as well,
// and a format character even with Ctrl alone. So any key whose text holds
// a character other than a control goes through the rules, whatever
// modifiers are held; a multi-line edit types a tab too. Backspace, Enter,
// Escape and Delete bring control characters only, as Ctrl with a letter
// does on X11.
bool MayType(const QKeyEvent* e, bool multiLine) {
  const QString t = e->text();
  return std::any_of(t.cbegin(), t.cend(),
                     [&](QChar c) { return c.category() != QChar::Other_Control || (multiLine && c == u'\t'); });
}

// Whether a key is held with Ctrl alone (or with Shift): Qt types no text
// then, the key is a shortcut.
bool CtrlAlone(const QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers();
  return mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier);
}

// The units [from, to) that an entry replaces: the selection [selStart,
// selEnd), or where none is, what an input method names about the cursor
// (nothing, but for a commit that replaces text).
std::pair<qsizetype, qsizetype> Replaced(qsizetype cursor, qsizetype selStart, qsizetype selEnd, int replaceStart,
                                         int replaceLength) {
  if (selStart < selEnd) return {selStart, selEnd};
  const qsizetype from = replaceLength > 0 ? std::max<qsizetype>(0, cursor + replaceStart) : cursor;
  return {from, from + std::max(0, replaceLength)};
}

// Where the user-perceived characters of text end, in order, at most
// max of them.
std::vector<qsizetype> CharacterEnds(const QString& text, qsizetype max) {
  std::vector<qsizetype> ends;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  while (static_cast<qsizetype>(ends.size()) < max) {
    const qsizetype at = finder.toNextBoundary();
    if (at < 0) break;
    ends.push_back(at);
  }
  return ends;
}

// A key that may bring text goes on to handle with what admit leaves of its
// text, or with no text when admit takes none of it: the edit still sees
// the key, so shortcuts, which go by key and modifiers, work as ever. False
// for a key that brings no text.
template <class Admit, class Handle>
bool TypeAdmitted(QKeyEvent* e, bool multiLine, Admit admit, Handle handle) {
  if (!MayType(e, multiLine)) return false;
  QString in = e->text();
  const bool taken = admit(in);
  if (taken && in == e->text()) {
    handle(e);
    return true;
  }
  QKeyEvent admitted(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                     e->nativeModifiers(), taken ? in : QString(), e->isAutoRepeat(), e->count(), e->device());
  handle(&admitted);
  // A refused key that would have typed is the edit's all the same: it does
  // not go on to the dialog.
  e->setAccepted(admitted.isAccepted() || (!taken && !CtrlAlone(e)));
  return true;
}

// An input method's event goes on to handle committing what admit leaves of
// its text in place of the units it names, its pre-edit text as it was. A
// refused commit replaces nothing and moves no cursor: the text stays as it
// was, and the pre-edit ends.
template <class Admit, class Handle>
void CommitAdmitted(QInputMethodEvent* e, Admit admit, Handle handle) {
  QString in = e->commitString();
  if (in.isEmpty()) return handle(e);
  const int start = e->replacementStart(), length = e->replacementLength();
  if (admit(in, start, length)) {
    if (in == e->commitString()) return handle(e);
    QInputMethodEvent admitted(e->preeditString(), e->attributes());
    admitted.setCommitString(in, start, length);
    handle(&admitted);
    return e->setAccepted(admitted.isAccepted());
  }
  QList<QInputMethodEvent::Attribute> attributes = e->attributes();
  attributes.removeIf([](const QInputMethodEvent::Attribute& a) { return a.type == QInputMethodEvent::Selection; });
  QInputMethodEvent refused(e->preeditString(), attributes);
  handle(&refused);
  e->setAccepted(refused.isAccepted());
}

// Hands a drop on to handle by what the rules left of its text (in; taken:
// anything at all): taken whole, the drop as it comes, so a move stays a
// move; cut, a copy of what is left, so the source keeps its text; refused,
// or cut where the drag allows no copy, a drop with no text, which the edit
// refuses (it still ends the drag over it).
template <class Handle>
void DropAdmitted(QDropEvent* e, bool taken, const QString& in, Handle handle) {
  if (taken && in == e->mimeData()->text()) return handle(e);
  const bool copied = taken && (e->possibleActions() & Qt::CopyAction);
  QMimeData admitted;
  if (copied) admitted.setText(in);
  QDropEvent copy(e->position(), Qt::CopyAction, &admitted, e->buttons(), e->modifiers(), e->type());
  copy.setDropAction(Qt::CopyAction);  // whatever the drag proposes: a copy leaves the selection be
  handle(&copy);
  const bool done = copied && copy.isAccepted();
  e->setDropAction(done ? Qt::CopyAction : Qt::IgnoreAction);
  e->setAccepted(done);
}

}  // namespace

// ---- EditRules ----

bool EditRules::Admit(const StoredText& stored, bool multiLine, const QString& text, qsizetype from,
                      qsizetype to, QString& input) const {
  if (input.isEmpty()) return false;
  QString in;
  in.reserve(input.size());
  for (qsizetype i = 0; i < input.size(); ++i) {
    char32_t cp = input[i].unicode();
    if (IsLineBreak(cp)) {
      if (!multiLine) break;
      if (cp == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n') ++i;
      in += u'\n';
      continue;
    }
    if (noQuote && cp == u'"') continue;
    const bool pair = QChar::isHighSurrogate(cp) && i + 1 < input.size() && input[i + 1].isLowSurrogate();
    if (pair) cp = QChar::surrogateToUcs4(input[i].unicode(), input[i + 1].unicode());
    if (stored.Holds(cp)) in += input.mid(i, pair ? 2 : 1);
    if (pair) ++i;
  }
  if (digitsOnly && std::any_of(in.cbegin(), in.cend(), [](QChar c) { return c < u'0' || c > u'9'; }))
    return false;
  if (limit > 0 && !in.isEmpty()) {
    from = std::clamp<qsizetype>(from, 0, text.size());
    to = std::clamp<qsizetype>(to, from, text.size());
    const QString head = text.left(from), tail = text.mid(to);
    const auto bytes = [&](const QString& middle) { return stored.BytesOf(head + middle + tail).size(); };
    const std::size_t cap = std::max(static_cast<std::size_t>(limit), stored.BytesOf(text).size());
    if (bytes(in) > cap) {
      // Every character takes a byte at least: no more than cap of them fit.
      const std::vector<qsizetype> ends = CharacterEnds(in, static_cast<qsizetype>(cap));
      qsizetype keep = 0;
      for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
        if (bytes(in.left(*it)) <= cap) {
          keep = *it;
          break;
        }
      }
      in.truncate(keep);
    }
  }
  if (in.isEmpty()) return false;
  input = in;
  return true;
}

// ---- LineEdit ----

LineEdit::LineEdit(QWidget* parent, EditRules rules) : QLineEdit(parent), rules_(rules) {}

void LineEdit::SetBytes(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find_first_of("\r\n"));
  ++generation_;
  undo_.clear();
  redo_.clear();
  typing_ = false;
  setText(stored_.Set(bytes, false));
}

LineEdit::State LineEdit::Now() const {
  return {text(), cursorPosition(), hasSelectedText() ? selectionStart() : -1, selectionLength()};
}

void LineEdit::Restore(const State& s) {
  setText(s.text);
  if (s.selStart >= 0) setSelection(s.selStart, s.selLength);
  else setCursorPosition(s.cursor);
}

void LineEdit::Step(std::vector<State>& from, std::vector<State>& to) {
  if (from.empty()) return;
  const State s = from.back();
  from.pop_back();
  to.push_back(Now());
  ++generation_;
  typing_ = false;
  Restore(s);
}

void LineEdit::Undo() { Step(undo_, redo_); }
void LineEdit::Redo() { Step(redo_, undo_); }

bool LineEdit::Admit(QString& input, int replaceStart, int replaceLength) const {
  const auto [from, to] = Replaced(cursorPosition(), selectionStart(), selectionEnd(), replaceStart, replaceLength);
  return rules_.Admit(stored_, false, text(), from, to, input);
}

bool LineEdit::event(QEvent* e) {
  // Undo and redo are the edit's own, also where a dialog has shortcuts.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo)) {
      k->accept();
      return true;
    }
  }
  // Every change the operator makes comes with an event: the text before the
  // outermost one is what undo brings back.
  if (depth_ > 0) {
    ++depth_;
    const bool done = QLineEdit::event(e);
    --depth_;
    return done;
  }
  const State before = Now();
  const int generation = generation_;
  typedKey_ = false;
  ++depth_;
  const bool done = QLineEdit::event(e);
  --depth_;
  if (generation == generation_ && text() != before.text) {
    // Characters typed one after another are undone together.
    const bool typed = typedKey_ && before.selStart < 0;
    if (!(typed && typing_ && before.cursor == typedEnd_)) undo_.push_back(before);
    redo_.clear();
    typing_ = typed;
    typedEnd_ = cursorPosition();
  }
  return done;
}

void LineEdit::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
    if (!isReadOnly()) e->matches(QKeySequence::Undo) ? Undo() : Redo();
    e->accept();
    return;
  }
  if (e->matches(QKeySequence::Paste)) {
    if (!isReadOnly()) Paste(false);
    e->accept();
    return;
  }
  const auto admit = [this](QString& in) { return Admit(in); };
  const auto type = [this](QKeyEvent* k) {
    typedKey_ = !CtrlAlone(k);  // Ctrl+K deletes: not typing
    QLineEdit::keyPressEvent(k);
  };
  if (isReadOnly() || !TypeAdmitted(e, false, admit, type)) QLineEdit::keyPressEvent(e);
}

void LineEdit::inputMethodEvent(QInputMethodEvent* e) {
  const auto base = [this](QInputMethodEvent* m) { QLineEdit::inputMethodEvent(m); };
  if (isReadOnly()) return base(e);
  CommitAdmitted(e, [this](QString& in, int start, int length) { return Admit(in, start, length); }, base);
}

void LineEdit::dropEvent(QDropEvent* e) {
  const QMimeData* source = e->mimeData();
  if (isReadOnly() || !source || !source->hasText()) return QLineEdit::dropEvent(e);
  // The whole text counts, the edit's own selection too, wherever the drag
  // comes from: unlike the multi-line edit, a line edit never moves text
  // within itself. Its drags (off unless setDragEnabled) offer a copy only,
  // and a drop from itself that is a move all the same inserts a copy and
  // leaves the dragged text in place, the selection gone since the drag
  // first crossed the edit.
  QString in = source->text();
  const qsizetype at = cursorPositionAt(e->position().toPoint());
  const bool taken = rules_.Admit(stored_, false, text(), at, at, in);
  DropAdmitted(e, taken, in, [this](QDropEvent* d) { QLineEdit::dropEvent(d); });
}

void LineEdit::mouseReleaseEvent(QMouseEvent* e) {
  // The middle button pastes the selection, as X does.
  if (e->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    Paste(true);
    e->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(e);
}

void LineEdit::Paste(bool selectionClipboard) {
  QString in = QGuiApplication::clipboard()->text(selectionClipboard ? QClipboard::Selection : QClipboard::Clipboard);
  if (Admit(in)) insert(in);
}

void LineEdit::contextMenuEvent(QContextMenuEvent* e) {
  // The standard edit menu, with the edit's own undo, redo and paste.
  const bool editable = !isReadOnly();
  const bool selected = hasSelectedText();
  const bool shown = echoMode() == QLineEdit::Normal;  // a masked text is never copied out
  const auto key = [](QKeySequence::StandardKey k) {
    const QKeySequence s(k);
    return s.isEmpty() ? QString() : QLatin1Char('\t') + s.toString(QKeySequence::NativeText);
  };
  QMenu menu(this);
  menu.addAction(tr("&Undo") + key(QKeySequence::Undo), this, [this] { Undo(); })->setEnabled(editable && CanUndo());
  menu.addAction(tr("&Redo") + key(QKeySequence::Redo), this, [this] { Redo(); })->setEnabled(editable && CanRedo());
  menu.addSeparator();
  menu.addAction(tr("Cu&t") + key(QKeySequence::Cut), this, [this] { cut(); })
      ->setEnabled(editable && selected && shown);
  menu.addAction(tr("&Copy") + key(QKeySequence::Copy), this, [this] { copy(); })->setEnabled(selected && shown);
  menu.addAction(tr("&Paste") + key(QKeySequence::Paste), this, [this] { Paste(false); })
      ->setEnabled(editable && !QGuiApplication::clipboard()->text().isEmpty());
  menu.addAction(tr("Delete"), this, [this] { del(); })->setEnabled(editable && selected);
  menu.addSeparator();
  menu.addAction(tr("Select All") + key(QKeySequence::SelectAll), this, [this] { selectAll(); })
      ->setEnabled(!text().isEmpty());
  menu.exec(e->globalPos());
  e->accept();
}

// ---- MultiLineEdit ----

MultiLineEdit::MultiLineEdit(QWidget* parent, EditRules rules) : QPlainTextEdit(parent), rules_(rules) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
}

QString MultiLineEdit::Text() const {
  // The raw text: the plain text would turn no-break spaces into blanks.
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
  return text;
}

void MultiLineEdit::SetBytes(std::string_view bytes) {
  // A new text starts a new undo history.
  setPlainText(stored_.Set(bytes, true));
}

bool MultiLineEdit::Admit(QString& input, int replaceStart, int replaceLength) const {
  const QTextCursor c = textCursor();
  const auto [from, to] = Replaced(c.position(), c.selectionStart(), c.selectionEnd(), replaceStart, replaceLength);
  return rules_.Admit(stored_, true, Text(), from, to, input);
}

void MultiLineEdit::keyPressEvent(QKeyEvent* e) {
  // As a dialog's multi-line edit without "want return": Enter and Escape
  // belong to the dialog.
  const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (plain && (enter || e->key() == Qt::Key_Escape)) {
    e->ignore();
    return;
  }
  if (isReadOnly()) return QPlainTextEdit::keyPressEvent(e);
  if (enter) {  // Shift+Enter and the like break the line
    QString in(u'\n');
    if (!Admit(in)) return e->accept();
    return QPlainTextEdit::keyPressEvent(e);
  }
  const auto base = [this](QKeyEvent* k) { QPlainTextEdit::keyPressEvent(k); };
  if (!TypeAdmitted(e, true, [this](QString& in) { return Admit(in); }, base)) base(e);
}

void MultiLineEdit::inputMethodEvent(QInputMethodEvent* e) {
  const auto base = [this](QInputMethodEvent* m) { QPlainTextEdit::inputMethodEvent(m); };
  if (isReadOnly()) return base(e);
  CommitAdmitted(e, [this](QString& in, int start, int length) { return Admit(in, start, length); }, base);
}

void MultiLineEdit::dropEvent(QDropEvent* e) {
  const QMimeData* source = e->mimeData();
  if (isReadOnly() || !source || !source->hasText()) return QPlainTextEdit::dropEvent(e);
  // Where the text goes; a move within the edit (its drags come from the
  // viewport) takes the selection out first.
  QString text = Text();
  qsizetype at = cursorForPosition(e->position().toPoint()).position();
  if (e->source() == viewport() && e->dropAction() == Qt::MoveAction) {
    const QTextCursor c = textCursor();
    const qsizetype from = c.selectionStart(), to = c.selectionEnd();
    text.remove(from, to - from);
    at = at <= from ? at : at >= to ? at - (to - from) : from;
  }
  QString in = source->text();
  const bool taken = rules_.Admit(stored_, true, text, at, at, in);
  DropAdmitted(e, taken, in, [this](QDropEvent* d) { QPlainTextEdit::dropEvent(d); });
}

bool MultiLineEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source && source->hasText() && QPlainTextEdit::canInsertFromMimeData(source);
}

void MultiLineEdit::insertFromMimeData(const QMimeData* source) {
  // Paste, the middle button and drops all come here, the cursor where the
  // text goes.
  if (!source || !source->hasText()) return;
  QString in = source->text();
  if (!Admit(in)) return;
  QMimeData admitted;
  admitted.setText(in);
  QPlainTextEdit::insertFromMimeData(&admitted);
}

}  // namespace fw::detail
