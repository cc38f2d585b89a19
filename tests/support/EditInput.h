// What an operator brings into an edit, as the edit receives it: keys that
// type, keys as X11 delivers them with modifiers held, Ctrl+V, a drop, a
// drag from one edit to another, an input method's committed text, the
// context menu, undo and redo.
// Nothing here sets an edit's text past its rules.
//
//   brix::test::Place(edit, brix::test::kEnd);
//   brix::test::TypeText(edit, QStringLiteral("abc"));
//   brix::test::X11Key(edit, Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier, QStringLiteral("1"));
//   brix::test::CtrlV(edit, QStringLiteral("pasted"));
//   brix::test::DragSelection(motd, logName);  // Qt::MoveAction: motd gave it up
//   brix::test::Undo(edit);
//
// Header-only: only GUI suites include it, so the support library itself
// stays free of Qt.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace brix::test {

// Focus in the edit, the cursor at pos (kEnd or -1: the end), or the whole
// text selected.
inline constexpr int kEnd = 1000;
inline void Place(QWidget* w, int pos, bool selectAll = false) {
  w->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    const int end = static_cast<int>(e->text().size());
    if (selectAll) e->selectAll();
    else e->setCursorPosition(pos < 0 || pos > end ? end : pos);
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
    QTextCursor c = m->textCursor();
    c.movePosition(QTextCursor::End);
    if (selectAll) c.select(QTextCursor::Document);
    else if (pos >= 0 && pos < c.position()) c.setPosition(pos);
    m->setTextCursor(c);
  }
}

// Key by key, each with the character the keyboard sends.
inline void TypeText(QWidget* w, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, len), Qt::NoModifier);
    i += len - 1;
  }
}

// A key pressed and let go as X11 delivers it: the key, the modifiers held
// and the text the keyboard map gives it. Held with Ctrl, a key brings its
// control character when it has one (Ctrl+A brings "\x01") but its own
// character where it has none (Ctrl+KP_1 brings "1", Ctrl+Meta+Shift+'
// brings a double quote).
inline void X11Key(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

// Ctrl+V with text on the clipboard.
inline void CtrlV(QWidget* w, const QString& text) {
  QApplication::clipboard()->setText(text);
  QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

namespace detail {
// Reaches a widget's protected drop handler, as a drag that ends over it does.
struct DropTarget : QWidget {
  using QWidget::dropEvent;
};

// Text dropped where the edit's cursor is, by a drag offering actions with
// modifiers held; the action the edit answers.
inline Qt::DropAction DropAt(QWidget* w, const QString& text, Qt::DropActions actions, Qt::KeyboardModifiers mods) {
  QMimeData mime;
  mime.setText(text);
  QPoint at = w->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  if (auto* m = qobject_cast<QPlainTextEdit*>(w)) at = m->cursorRect().center();  // in its viewport
  QDropEvent drop(at, actions, &mime, Qt::LeftButton, mods);
  // Straight to the handler: the application delivers drops only while a
  // drag is under way.
  (w->*&DropTarget::dropEvent)(&drop);
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}
}  // namespace detail

// Text dropped where the edit's cursor is, as a copy.
inline void Drop(QWidget* w, const QString& text) { detail::DropAt(w, text, Qt::CopyAction, Qt::NoModifier); }

// The selection of a multi-line edit dragged to another edit and dropped
// where that one's cursor is, as a drag between edits goes: it offers a copy
// or a move and proposes the move; when the target answers Move, the source
// gives up the selection. The target's answer. (Shift is held: with no drag
// under way, only Shift makes a drop event propose the move, as every drop
// event of a real drag between edits does.)
inline Qt::DropAction DragSelection(QPlainTextEdit* from, QWidget* to) {
  QTextCursor selection = from->textCursor();
  const Qt::DropAction action = detail::DropAt(to, selection.selection().toPlainText(),
                                               Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier);
  if (action == Qt::MoveAction) selection.removeSelectedText();
  return action;
}

// An input method's committed text, in place of the replaceLength units
// that start replaceStart units from the cursor.
inline void Commit(QWidget* w, const QString& text, int replaceStart = 0, int replaceLength = 0) {
  QInputMethodEvent im;
  im.setCommitString(text, replaceStart, replaceLength);
  QApplication::sendEvent(w, &im);
}

// Chooses the item of the edit's context menu whose text starts with item
// ("&Undo", "&Paste"), as a right click and a click in the menu do.
inline void MenuItem(QWidget* w, const QString& item) {
  QTimer::singleShot(0, [item] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions())
      if (a->text().startsWith(item) && a->isEnabled()) a->trigger();
    menu->close();
  });
  QContextMenuEvent e(QContextMenuEvent::Mouse, w->rect().center(), w->mapToGlobal(w->rect().center()));
  QApplication::sendEvent(w, &e);
}

inline void Undo(QWidget* w) { QTest::keySequence(w, QKeySequence(QKeySequence::Undo)); }
inline void Redo(QWidget* w) { QTest::keySequence(w, QKeySequence(QKeySequence::Redo)); }

}  // namespace brix::test
