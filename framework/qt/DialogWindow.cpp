/*
 * Turns keyboard, close-box and context-menu events on a dialog frame into calls on its
 * WindowOwner. It also holds the radio button and group box widgets. After Detach, keys fall back
 * to QDialog while close and context menu do nothing.
 */
#include "framework/qt/DialogWindow.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include "framework/core/MessageBox.h"

namespace fw::detail {

// ---- DialogWindow ----

DialogWindow::DialogWindow(WindowOwner* owner, QWidget* parent) : QDialog(parent), owner_(owner) {}

void DialogWindow::keyPressEvent(QKeyEvent* e) {
  if (!owner_) return QDialog::keyPressEvent(e);
  // The keypad flag is ignored, so keypad Enter counts as plain.
  const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (e->key() == Qt::Key_Escape && plain) {
    owner_->OnFrameCommand(kIdCancel);
    return;
  }
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && plain) {
    // The focused push button, else the default button, else IDOK.
    if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isEnabled()) {
      b->click();
      return;
    }
    for (QPushButton* b : findChildren<QPushButton*>()) {
      if (b->isDefault() && b->isVisible()) {
        // A disabled default button swallows Enter, so no IDOK is sent.
        if (b->isEnabled()) b->click();
        return;
      }
    }
    owner_->OnFrameCommand(kIdOk);
    return;
  }
  if (e->key() == Qt::Key_Space && e->modifiers() == Qt::AltModifier) {
    owner_->OnSystemMenu(mapToGlobal(QPoint(0, 0)));
    return;
  }
  // Skips QDialog's handler so its own Enter and Escape handling does not run.
  QWidget::keyPressEvent(e);
}

void DialogWindow::closeEvent(QCloseEvent* e) {
  // The window stays open; the owner decides whether to close.
  e->ignore();
  if (owner_) owner_->OnCloseRequest();
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* e) {
  if (owner_) owner_->OnSystemMenu(e->globalPos());
}

void DialogWindow::reject() {
  // Every reject path becomes a cancel command.
  if (owner_) owner_->OnFrameCommand(kIdCancel);
}

// ---- RadioButton ----

void RadioButton::keyPressEvent(QKeyEvent* e) {
  int dir = 0;
  if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Left) dir = -1;
  if (e->key() == Qt::Key_Down || e->key() == Qt::Key_Right) dir = 1;
  // Arrows with modifiers keep the normal radio behaviour.
  if (dir && onArrow && e->modifiers() == Qt::NoModifier) {
    onArrow(dir);
    return;
  }
  QRadioButton::keyPressEvent(e);
}

// ---- GroupFrame ----

GroupFrame::GroupFrame(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
  // Clicks pass through to the widgets beneath the frame.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void GroupFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFontMetrics fm(font());
  // The top line sits half a text line down, through the title's middle.
  const int top = fm.height() / 2;
  const QPalette& pal = palette();
  QRect r = rect().adjusted(0, top, -1, -1);
  p.setPen(pal.color(QPalette::Dark));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.setPen(pal.color(QPalette::Light));
  // A dark and a light rectangle, one pixel apart, give the etched look.
  p.drawRect(r.adjusted(1, 1, 0, 0));
  if (title_.isEmpty()) return;
  const int x = fm.averageCharWidth() + 2;
  QRect text(x, 0, fm.horizontalAdvance(title_) + 4, fm.height());
  // Covers the frame line behind the title.
  p.fillRect(text, pal.color(QPalette::Window));
  p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(text, Qt::AlignCenter, title_);
}

}  // namespace fw::detail
