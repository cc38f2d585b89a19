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

namespace fw::detail {

namespace {

// Whether a key press brings text, as an edit types it: printable
// characters without Ctrl (Ctrl+Alt is AltGr). Backspace, Enter, Escape and
// Delete carry control characters and bring none.
bool BringsText(const QKeyEvent* e) {
  const QString t = e->text();
  if (t.isEmpty()) return false;
  const Qt::KeyboardModifiers mods = e->modifiers();
  if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) return false;
  return std::none_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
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

// A key that brings text goes on to handle with what admit leaves of its
// text, or nowhere when admit takes none of it; false for a key that brings
// no text.
template <class Admit, class Handle>
bool TypeAdmitted(QKeyEvent* e, Admit admit, Handle handle) {
  if (!BringsText(e)) return false;
  QString in = e->text();
  if (!admit(in)) {
    e->accept();  // refused: the text stays as it was
  } else if (in == e->text()) {
    handle(e);
  } else {
    QKeyEvent admitted(e->type(), e->key(), e->modifiers(), in, e->isAutoRepeat(), e->count());
    handle(&admitted);
    e->setAccepted(admitted.isAccepted());
  }
  return true;
}

// An input method's event goes on to handle committing what admit leaves of
// its text (its pre-edit text as it was).
template <class Admit, class Handle>
void CommitAdmitted(QInputMethodEvent* e, Admit admit, Handle handle) {
  QString in = e->commitString();
  if (!in.isEmpty() && !admit(in)) in.clear();
  if (in == e->commitString()) return handle(e);
  QInputMethodEvent admitted(e->preeditString(), e->attributes());
  admitted.setCommitString(in, e->replacementStart(), e->replacementLength());
  handle(&admitted);
}

}  // namespace

// ---- EditRules ----

bool EditRules::Admit(const StoredText& stored, const QString& text, qsizetype from, qsizetype to,
                      QString& input) const {
  if (input.isEmpty()) return false;
  QString in;
  in.reserve(input.size());
  for (qsizetype i = 0; i < input.size(); ++i) {
    char32_t cp = input[i].unicode();
    if (IsLineBreak(cp)) {
      if (oneLine) break;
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

LineEdit::LineEdit(QWidget* parent, EditRules rules) : QLineEdit(parent), rules_(rules) {
  rules_.oneLine = true;
}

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

bool LineEdit::Admit(QString& input) const {
  const qsizetype from = hasSelectedText() ? selectionStart() : cursorPosition();
  const qsizetype to = hasSelectedText() ? selectionEnd() : from;
  return rules_.Admit(stored_, text(), from, to, input);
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
    typedKey_ = true;
    QLineEdit::keyPressEvent(k);
  };
  if (isReadOnly() || !TypeAdmitted(e, admit, type)) QLineEdit::keyPressEvent(e);
}

void LineEdit::inputMethodEvent(QInputMethodEvent* e) {
  const auto base = [this](QInputMethodEvent* m) { QLineEdit::inputMethodEvent(m); };
  if (isReadOnly()) return base(e);
  CommitAdmitted(e, [this](QString& in) { return Admit(in); }, base);
}

void LineEdit::dropEvent(QDropEvent* e) {
  const QMimeData* source = e->mimeData();
  if (isReadOnly() || !source || !source->hasText()) return QLineEdit::dropEvent(e);
  QString in = source->text();
  const qsizetype at = cursorPositionAt(e->position().toPoint());
  if (!rules_.Admit(stored_, text(), at, at, in)) {
    e->ignore();
    return;
  }
  QMimeData admitted;
  admitted.setText(in);
  QDropEvent drop(e->position(), e->possibleActions(), &admitted, e->buttons(), e->modifiers(), e->type());
  QLineEdit::dropEvent(&drop);
  e->setDropAction(drop.dropAction());
  e->setAccepted(drop.isAccepted());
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
  rules_.oneLine = false;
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

bool MultiLineEdit::Admit(QString& input) const {
  const QTextCursor c = textCursor();
  return rules_.Admit(stored_, Text(), c.selectionStart(), c.selectionEnd(), input);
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
  if (!TypeAdmitted(e, [this](QString& in) { return Admit(in); }, base)) base(e);
}

void MultiLineEdit::inputMethodEvent(QInputMethodEvent* e) {
  const auto base = [this](QInputMethodEvent* m) { QPlainTextEdit::inputMethodEvent(m); };
  if (isReadOnly()) return base(e);
  CommitAdmitted(e, [this](QString& in) { return Admit(in); }, base);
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
