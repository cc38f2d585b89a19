// Dialogs built from templates (framework/core/Template.h).
//
// A dialog class derives from fw::Dialog, names its template, binds its
// controls to members in DoDataExchange, and lists its handlers in a message
// map (CmdTarget.h). The layer builds real Qt widgets from the template:
// each control at its position (dialog units through the template font's
// base units), with the object name of its id ("1064"), so tests find it.
//
//   class CPathDlg : public fw::Dialog {
//    public:
//     CPathDlg() : fw::Dialog(136) {}
//     std::string m_strPath;
//    protected:
//     void DoDataExchange(fw::DataExchange& dx) override {
//       fw::DdxText(dx, 1026, m_strPath);
//       fw::DdvMaxChars(dx, m_strPath, 127);
//     }
//   };
//   CPathDlg dlg; dlg.m_strPath = "x";
//   if (dlg.DoModal() == fw::kIdOk) use(dlg.m_strPath);
//
// DoModal builds the window, calls OnInitDialog (which fills the controls:
// UpdateData(false)), runs it modally until EndDialog (fw::RunModal,
// ModalLoop.h), destroys the window and returns the result (kIdOk /
// kIdCancel). The IDOK button, Enter without another
// default button, runs OnOK (UpdateData(true), then EndDialog(kIdOk) unless
// the exchange failed); IDCANCEL, Escape and the close box run OnCancel.
// Create() makes the window modeless instead; it lives until DestroyWindow
// or the object's end.
//
// Radio buttons clear the other buttons of their own group only; a group runs
// from a control with st::Group (or the first control) to the next one, in
// template order. Tab enters a group once, on its checked button (on the
// template's tab stop while none is checked), and the arrow keys move and
// select within it. The template's menu becomes a menu bar whose commands go
// through OnCmdMsg. The system menu (GetSystemMenu) opens as a context menu
// of the dialog (right click, or Alt+Space) and calls OnSysCommand.
//
// Tests drive modal dialogs through fw::ModalScript (ModalScript.h), which
// hooks into that modal run.
#pragma once

#include <memory>
#include <string>

#include "framework/core/MessageBox.h"
#include "framework/qt/CmdTarget.h"
#include "framework/qt/Controls.h"

class QWidget;

namespace fw {

struct DialogTemplate;
class DataExchange;
class SystemMenu;
class PropertySheet;

// System commands of the system menu.
inline constexpr unsigned kScClose = 0xF060;

class Dialog : public CmdTarget {
 public:
  explicit Dialog(int templateId, Dialog* parent = nullptr);
  ~Dialog() override;

  int TemplateId() const { return templateId_; }
  const DialogTemplate* Template() const;

  // Runs the dialog modally; kIdOk / kIdCancel (or what EndDialog was given),
  // -1 when the template is unknown.
  int DoModal();
  // Makes the window modeless and shows it when the template is visible
  // (a non-zero templateId replaces the constructor's).
  bool Create(int templateId = 0, Dialog* parent = nullptr);
  void DestroyWindow();
  // Ends a modal run with result (a modeless window is hidden).
  void EndDialog(int result);

  // Runs DoDataExchange: save = true reads the controls into the members with
  // validation; false fills the controls. False when a validation failed.
  bool UpdateData(bool save = true);

  // The dialog's top-level window, or nullptr when none exists.
  QWidget* Window() const;
  bool HasWindow() const { return Window() != nullptr; }
  // The control's widget (object name: its id), or nullptr.
  QWidget* ControlWidget(int id) const;

  void GotoDlgCtrl(int id);  // focus, with the text selected for an edit

  // The system menu, or nullptr when the template has none or no window
  // exists. Items the program appends are chosen into OnSysCommand.
  SystemMenu* GetSystemMenu();
  // Sets the window's icon from resource "ICON" id (big and small alike).
  void SetIcon(int iconResourceId);

  // Delivers a notification as the control would: OnCmdMsg, then the
  // default handling (IDOK -> OnOK, IDCANCEL -> OnCancel), then for ids
  // kFirstAppCommand..kLastAppCommand the application object.
  void SendCommand(Notify code, int id);
  // Chooses a system-menu command, as the system menu does.
  void SendSysCommand(unsigned id) { OnSysCommand(id, 0); }

  bool OnCmdMsg(Notify code, int id) override;

 protected:
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange& dx);
  virtual void OnOK();
  virtual void OnCancel();
  // Default: kScClose cancels the dialog; other ids do nothing.
  virtual void OnSysCommand(unsigned id, long lParam);
  // A slider of the dialog moved (code: kSbThumbTrack etc. in Controls).
  virtual void OnHScroll(int code, int pos, int sliderId);

 public:
  // Layer internals (window building, sheets, the test seam).
  struct Impl;
  Impl& impl() const { return *impl_; }
  bool BuildAsChild(QWidget* parentWidget);  // a page inside a sheet
  void RunInitDialog();

 private:
  int templateId_;
  Dialog* parent_;
  std::unique_ptr<Impl> impl_;
};

// Scroll codes passed to OnHScroll.
inline constexpr int kSbThumbPosition = 4;
inline constexpr int kSbThumbTrack = 5;
inline constexpr int kSbEndScroll = 8;

}  // namespace fw
