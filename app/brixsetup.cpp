/*
 * Game-path dialog: one edit control exchanged with m_strPath, with its length checked.
 */
#include "app/brixsetup.h"

#include "framework/qt/DataExchange.h"
#include "res/resource.h"

CBrixsetupDlg::CBrixsetupDlg(fw::Dialog* parent) : fw::Dialog(IDD_BRIXSETUP, parent) {}

void CBrixsetupDlg::DoDataExchange(fw::DataExchange& dx) {
  fw::Dialog::DoDataExchange(dx);
  fw::DdxText(dx, IDC_PATH, m_strPath);
  // Runs after the text exchange, so it checks the value just read.
  fw::DdvMaxChars(dx, m_strPath, kMaxPath);
}
