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
#include <string_view>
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

// The bytes behind an edit's text, so that text nobody touched goes back
// with exactly the bytes it was set with, UTF-8 or not. Set takes the bytes
// and gives the text to show (ToQ; in a multi-line edit CR LF, CR and LF
// each show as one line break, as the edit holds them). Of gives the bytes
// of a text the edit holds: the bytes it was set with for what stands
// unchanged before and after the part the operator changed, and UTF-8 for
// that part.
class TextBytes {
 public:
  QString Set(std::string_view bytes, bool multiLine);
  std::string Of(const QString& text) const;

 private:
  std::string bytes_;
  QString shown_;
  std::vector<std::size_t> at_;  // where each unit of shown_ starts in bytes_, then bytes_.size()
};

// What an edit admits of the text that comes in (typed, pasted, dropped or
// inserted): a one-line edit nothing from the first CR or LF on (the text
// after the insertion point stays); an edit that takes no double quote none
// of them; a digits-only edit no other character (the change is refused
// whole); and under a limit in bytes, of text that would pass it, the part
// that fits, cut at a character boundary (a change that adds nothing is
// refused). Text the program sets passes untouched.
struct EditAdmits {
  bool oneLine = true;
  bool digitsOnly = false;
  bool noQuote = false;
  int limit = 0;  // bytes; 0 for none
};

// What an edit holds and takes: its rules, the bytes behind its text and
// the text it last held, against which a change is measured.
class EditText {
 public:
  explicit EditText(EditAdmits admits) : admits_(admits) {}
  void SetLimit(int bytes) { admits_.limit = bytes; }
  // The program's bytes (a one-line edit's up to the first CR or LF); gives
  // the text to show.
  QString SetBytes(std::string_view bytes);
  void Accept(const QString& text);  // the text the edit now holds
  // What the edit admits of a change to input (the cursor at pos, just after
  // what came in); false when the change is refused whole.
  bool Admit(QString& input, int& pos) const;
  std::string BytesOf(const QString& text) const { return bytes_.Of(text); }
  const QString& Last() const { return last_; }

 private:
  EditAdmits admits_;
  TextBytes bytes_;
  QString last_;
  std::size_t lastBytes_ = 0;
};

// A one-line edit's rules and the bytes behind its text.
class EditRules : public QValidator {
 public:
  EditRules(QLineEdit* edit, bool digitsOnly, bool noQuote);
  State validate(QString& input, int& pos) const override;
  void SetLimit(int bytes) { text_.SetLimit(bytes); }
  void SetBytes(std::string_view bytes);  // as the program sets the text
  std::string Bytes() const;              // the bytes of the text now in the edit

 private:
  QLineEdit* edit_;
  EditText text_;
  bool setting_ = false;
};

// Multi-line edit: the same rules but line breaks; Enter goes to the dialog.
class MultiLineEdit : public QPlainTextEdit {
 public:
  MultiLineEdit(QWidget* parent, bool noQuote);
  void SetLimit(int bytes) { text_.SetLimit(bytes); }
  void SetBytes(std::string_view bytes);
  std::string Bytes() const;
  // The text as the edit holds it, every character as it stands (line
  // breaks as '\n').
  QString Text() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void OnChanged();
  void Show(const QString& text, int cursor);  // -1: the cursor where Qt puts it
  EditText text_;
  bool setting_ = false;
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
// Bytes as toolkit text: valid UTF-8 as itself, each byte outside valid
// UTF-8 as its Windows-1252 character (the five bytes that code page leaves
// open as the C1 controls of the same number), so every byte shows.
QString ToQ(std::string_view bytes);
// Toolkit text as UTF-8.
std::string FromQ(const QString& s);

}  // namespace fw::detail
