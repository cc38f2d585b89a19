// The "Reading Data" progress dialog (template 138): one progress bar,
// 0..100, shown modeless while the archive scan or the statistics pass works.
//
//   CReadingDataDlg dlg(nullptr);   // no window yet
//   dlg.Create(138, nullptr);      // shows it (only once there is work)
//   dlg.m_progress.SetPos(40);
//   // the window goes when dlg is destroyed, on every return path
//
// The window itself comes from the framework layer's modeless factory, so the
// code that drives it needs no toolkit.
#pragma once

#include <memory>

#include "framework/core/Modeless.h"
#include "res/resource.h"

class CReadingDataDlg {
 public:
  // The progress bar of the dialog; positions before Create go nowhere.
  class ProgressCtrl {
   public:
    void SetPos(int pos);
    int GetPos() const { return pos_; }

   private:
    friend class CReadingDataDlg;
    fw::ModelessWindow* window_ = nullptr;
    int pos_ = 0;
  };

  explicit CReadingDataDlg(void* parent = nullptr);
  ~CReadingDataDlg();
  CReadingDataDlg(const CReadingDataDlg&) = delete;
  CReadingDataDlg& operator=(const CReadingDataDlg&) = delete;

  bool Create(int templateId = IDD_READINGDATA, void* parent = nullptr);
  bool HasWindow() const { return window_ != nullptr; }

  ProgressCtrl m_progress;

 private:
  std::unique_ptr<fw::ModelessWindow> window_;
};
