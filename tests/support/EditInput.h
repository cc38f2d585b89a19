// What an operator brings into an edit, as the edit receives it: keys that
// type, Ctrl+V, a drop, an input method's committed text, the context menu,
// undo and redo.
// Nothing here sets an edit's text past its rules.
//
//   brix::test::Place(edit, brix::test::kEnd);
//   brix::test::TypeText(edit, QStringLiteral("abc"));
//   brix::test::CtrlV(edit, QStringLiteral("pasted"));
//   brix::test::Undo(edit);
//
// Header-only: only GUI suites include it, so the support library itself
// stays free of Qt.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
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
}  // namespace detail

// Text dropped where the edit's cursor is.
inline void Drop(QWidget* w, const QString& text) {
  QMimeData mime;
  mime.setText(text);
  QPoint at = w->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  if (auto* m = qobject_cast<QPlainTextEdit*>(w)) at = m->cursorRect().center();  // in its viewport
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // Straight to the handler: the application delivers drops only while a
  // drag is under way.
  (w->*&detail::DropTarget::dropEvent)(&drop);
}

// An input method's committed text.
inline void Commit(QWidget* w, const QString& text) {
  QInputMethodEvent im;
  im.setCommitString(text);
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
