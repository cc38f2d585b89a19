// Private to the layer: the Qt widgets behind the templates' controls and
// the window classes of dialogs and sheets. Nothing outside framework/qt
// includes this file.
#pragma once

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QValidator>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/ListBox.h"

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

// Rules of a one-line edit. It never holds a line break: of inserted text
// (typed, pasted, dropped) only the part before its first CR or LF goes in,
// and the text after the insertion point stays. Then the typing rules:
// digits only, and a limit in bytes of UTF-8. Text set by the program passes
// those untouched, but the layer sets only its FirstLine; what the operator
// types or pastes may not add a non-digit or pass the limit.
class EditRules : public QValidator {
 public:
  EditRules(QLineEdit* edit, bool digitsOnly);
  State validate(QString& input, int& pos) const override;
  void SetLimit(int bytes) { limit_ = bytes; }
  void Accept(const QString& text);  // the text now in the edit

 private:
  bool digitsOnly_;
  int limit_ = 0;
  int lastBytes_ = 0;
  int lastNonDigits_ = 0;
};

// Multi-line edit: the same byte limit; Enter goes to the dialog.
class MultiLineEdit : public QPlainTextEdit {
 public:
  explicit MultiLineEdit(QWidget* parent);
  void SetLimit(int bytes) { limit_ = bytes; }
  void SetTextAsIs(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void OnChanged();
  int limit_ = 0;
  bool setting_ = false;
  QString last_;
};

// Shows a fw::ListBox model in a QListWidget and reports clicks back.
class ListBoxMirror : public ListBoxView {
 public:
  ListBoxMirror(QListWidget* widget, ListBox* model);
  ~ListBoxMirror() override;
  void OnInserted(int index, const std::string& text) override;
  void OnDeleted(int index) override;
  void OnCleared() override;
  void OnSelChanged(int index, bool on) override;
  void OnDetached() override { model_ = nullptr; }

 private:
  void FromWidget();
  QListWidget* widget_;
  ListBox* model_;
  bool syncing_ = false;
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

// The animation control's widget.
class AnimationView : public QWidget {
 public:
  explicit AnimationView(QWidget* parent);
  bool Open(const unsigned char* data, std::size_t size);
  bool Play(int from, int to, int repeat);
  void Close();
  int FrameCount() const { return static_cast<int>(frames_.size()); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void Tick();
  std::vector<QImage> frames_;
  QTimer timer_;
  int interval_ = 100;
  int current_ = 0, from_ = 0, to_ = 0, repeat_ = 0;
};

// Reads an image resource (BMP with or without its file header, ICO, PNG...).
QImage LoadImageResource(const char* type, int id);
QString ToQ(const std::string& s);
std::string FromQ(const QString& s);
int Utf8Bytes(const QString& s);
// The text up to its first CR or LF: what a one-line edit takes of it.
QString FirstLine(const QString& s);

}  // namespace fw::detail
