// Property sheets and their pages.
//
// A page is a dialog (fw::PropertyPage) made from its template as a child of
// the sheet; its tab text is the template's caption. The sheet owns nothing:
// pages are usually members of a sheet class, added in tab order.
//
//   class CProps : public fw::PropertySheet {
//    public:
//     CProps(Dialog* parent) : fw::PropertySheet("Server Settings", parent, 0) {
//       AddPage(&m_general); AddPage(&m_maps);
//     }
//     CGeneralPage m_general; CMapsPage m_maps;
//   };
//   CProps sheet(this);
//   if (sheet.DoModal() == fw::kIdOk) ...
//
// The page protocol: a page's window is made the first time its tab is shown
// (OnInitDialog fills it); it is filled again each later time it is shown
// (OnSetActive). Leaving a tab runs OnKillActive (UpdateData(true)); when
// that fails the page stays with its tab, and the tab asked for is never
// drawn selected. The operator changes pages by a click on a tab, by the
// arrow keys on the tabs, and from any control of the sheet by Ctrl+Tab or
// Ctrl+PgDn (next) and Ctrl+Shift+Tab or Ctrl+PgUp (previous), round from
// the last tab to the first and back; each way validates the same. OK runs
// OnKillActive of the current page, and when it passes OnOK of every page
// whose window was made, then ends with kIdOk. Cancel, Escape and the close box validate nothing, run
// OnCancel of every made page and end with kIdCancel. Apply is shown and
// stays disabled. The buttons have the ids kIdOk, kIdCancel, kIdApplyNow.
//
// DoModal runs the sheet modally as a dialog runs (fw::RunModal,
// ModalLoop.h); tests drive it through fw::ModalScript (ModalScript.h), as
// dialogs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/qt/CmdTarget.h"
#include "framework/qt/Dialog.h"

class QWidget;

namespace fw {

inline constexpr int kIdApplyNow = 0x3021;

class PropertyPage : public Dialog {
 public:
  explicit PropertyPage(int templateId) : Dialog(templateId) {}
  // The tab text: the template's caption.
  std::string Caption() const;

 protected:
  friend class PropertySheet;
  // Default: fills the controls each time the page is shown again.
  virtual bool OnSetActive();
  // Default: reads the controls back with validation.
  virtual bool OnKillActive();
  // Apply step on OK, and Cancel: nothing by default.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  bool firstActive_ = true;
};

class PropertySheet : public CmdTarget {
 public:
  PropertySheet(std::string caption, Dialog* parent = nullptr, int startPage = 0);
  ~PropertySheet() override;

  void AddPage(PropertyPage* page);
  int GetPageCount() const;
  PropertyPage* GetPage(int index) const;
  int GetActiveIndex() const;

  int DoModal();
  void EndDialog(int result);
  // Delivers a sheet button's command (kIdOk, kIdCancel) as a click does.
  void PressButton(int id);

  QWidget* Window() const;
  const std::string& Caption() const { return caption_; }

  struct Impl;

 private:
  std::string caption_;
  Dialog* parent_;
  int startPage_;
  std::vector<PropertyPage*> pages_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fw
