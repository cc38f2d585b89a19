// Private to the layer: the window of a dialog or sheet, and the widgets
// of its face that Qt has no exact match for: radio buttons that keep a
// dialog's group rules, and the group box.
#pragma once

#include <QDialog>
#include <QRadioButton>
#include <QString>
#include <functional>

namespace fw::detail {

// Where a dialog or sheet window sends what the operator asks of the frame.
class WindowOwner {
 public:
  virtual ~WindowOwner() = default;
  virtual void OnFrameCommand(int id) = 0;     // kIdOk (Enter) / kIdCancel (Escape)
  virtual void OnCloseRequest() = 0;           // close box
  virtual void OnSystemMenu(const QPoint& globalPos) = 0;
};

class DialogWindow : public QDialog {
 public:
  DialogWindow(WindowOwner* owner, QWidget* parent);
  void Detach() { owner_ = nullptr; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void reject() override;

 private:
  WindowOwner* owner_;
};

// A radio button that a click only ever sets (the layer clears the others
// of its group).
// Arrow keys move to the previous/next radio button of the group and
// select it (onArrow(-1 / +1)), as in a dialog's radio group.
class RadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;
  std::function<void(int)> onArrow;

 protected:
  void nextCheckState() override { setChecked(true); }
  void keyPressEvent(QKeyEvent* e) override;
};

// A group box as dialogs draw it: an etched frame whose top line runs
// through the middle of the title. It never takes clicks or the focus.
class GroupFrame : public QWidget {
 public:
  GroupFrame(const QString& title, QWidget* parent);
  void SetTitle(const QString& title) { title_ = title; update(); }
  const QString& Title() const { return title_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString title_;
};

}  // namespace fw::detail
