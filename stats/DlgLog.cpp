/*
 * Binds the dialog's one edit, IDC_PATH, to m_strDirectory and caps it at kMaxDirectory, 127 bytes
 * plus the terminator that fill szLogDir's 128.
 */
#include "stats/DlgLog.h"

#include "framework/qt/DataExchange.h"
#include "res/resource.h"

CDlgLog::CDlgLog(fw::Dialog* parent) : fw::Dialog(IDD_DLGLOG, parent) {}

void CDlgLog::DoDataExchange(fw::DataExchange& dx) {
  fw::Dialog::DoDataExchange(dx);
  fw::DdxText(dx, IDC_PATH, m_strDirectory);
  fw::DdvMaxChars(dx, m_strDirectory, kMaxDirectory);
}
