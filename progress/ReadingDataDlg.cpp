/*
 * Keeps the bar's position even before Create gives it a window; SetPos also forwards it to that
 * window. The destructor detaches the bar before releasing the window.
 */
#include "progress/ReadingDataDlg.h"

void CReadingDataDlg::ProgressCtrl::SetPos(int pos) {
  pos_ = pos;
  if (window_) window_->SetProgress(IDC_PROGRESS1, pos);
}

CReadingDataDlg::CReadingDataDlg(void*) {}

CReadingDataDlg::~CReadingDataDlg() {
  m_progress.window_ = nullptr;
  window_.reset();
}

bool CReadingDataDlg::Create(int templateId, void*) {
  window_ = fw::CreateModeless(templateId);
  m_progress.window_ = window_.get();
  m_progress.pos_ = 0;
  return true;
}
