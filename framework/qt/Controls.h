// Handles to the controls of a dialog.
//
// A control object is a dialog member that a data exchange binds to its
// control (fw::DdxControl). Before it is bound, or after the dialog's window
// is gone, every call does nothing and every query answers 0 / "" / false.
//
//   fw::EditCtrl m_display;                 // member of a page
//   fw::DdxControl(dx, 1035, m_display);    // in DoDataExchange
//   m_display.SetWindowText("12");
//   m_slider.SetRange(0, 4); m_slider.SetPos(2); int p = m_slider.GetPos();
//
// Texts are bytes, UTF-8 or not. Valid UTF-8 shows as itself; any other
// bytes are a Windows-1252 text, each byte its character. An edit gives back
// exactly the bytes it was set with while nobody changes them, and an edited
// text whole in the encoding it came in (in UTF-8 where those bytes would
// read as another text), so what it gives back always reads as what it
// showed. A length counts the bytes of the text in its encoding. Undo and
// redo step through the operator's own changes since the text was set.
// Every entry of the operator's passes the edit's rules (its limit, digits
// only, no double quote, what the text's encoding holds): keys that type,
// whatever modifiers are held, pastes (keys, context menu, middle button),
// drops and input methods. A drop the edit takes only in part is a copy,
// so its source keeps its text. What the program sets passes untouched.
//
// List boxes are fw::ListBox models (framework/core/ListBox.h), the
// animation control is in AnimateCtrl.h. A progress bar has no handle: the
// progress window moves it through fw::ModelessWindow
// (framework/core/Modeless.h).
#pragma once

#include <memory>
#include <string>

class QWidget;

namespace fw {

// Shared between a dialog and the handles of its controls: the dialog
// clears it when its window goes, so a handle never points at a dead widget.
struct WidgetRef {
  QWidget* widget = nullptr;
};

class Wnd {
 public:
  Wnd() = default;
  explicit Wnd(std::shared_ptr<WidgetRef> ref) : ref_(std::move(ref)) {}
  virtual ~Wnd() = default;

  // Binds the handle (DdxControl does this); the previous binding is dropped.
  void Attach(std::shared_ptr<WidgetRef> ref) { ref_ = std::move(ref); }
  QWidget* Widget() const { return ref_ ? ref_->widget : nullptr; }

  // Window text: a label, a button's text or an edit's contents. A one-line
  // edit never holds a line break: it takes the text up to the first CR or LF.
  // The text is shown as set, past the rules of what the operator enters (a
  // limit, digits only, no double quote), and starts a new undo history.
  void SetWindowText(const std::string& text);
  std::string GetWindowText() const;

 private:
  std::shared_ptr<WidgetRef> ref_;
};

// Push button, check box or radio button.
class ButtonCtrl : public Wnd {
 public:
  using Wnd::Wnd;
  void SetCheck(int state);  // 0 clear, non-zero ticked
  int GetCheck() const;      // 0 or 1
};

class EditCtrl : public Wnd {
 public:
  using Wnd::Wnd;
  // Most bytes that the operator's entries may bring the text to; 0 none.
  // An entry past it goes in as far as it fits, cut between user-perceived
  // characters.
  void SetLimitText(int bytes);
};

// Horizontal slider (trackbar). A move by the operator notifies the dialog:
// Dialog::OnHScroll and a message-map entry {kHScroll, id, ...}.
class SliderCtrl : public Wnd {
 public:
  using Wnd::Wnd;
  void SetRange(int min, int max, bool redraw = false);  // default 0..100
  void SetPos(int pos);  // clamped into the range; notifies nobody
  int GetPos() const;
};

}  // namespace fw
