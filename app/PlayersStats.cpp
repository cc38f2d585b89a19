// "Players Stats": asks for the log directory, stores it, then runs the
// whole statistics pass over it before returning.
#include <string>

#include "app/brixutilDlg.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "stats/DlgLog.h"
#include "stats/LogReader.h"

void CBrixutilDlg::OnPlayersStats() {
  CDlgLog dlg(nullptr);
  dlg.m_strDirectory = std::string(fw::FieldText(g_settings.szLogDir));
  if (dlg.DoModal() != fw::kIdOk) return;
  fw::StoreText(g_settings.szLogDir, dlg.m_strDirectory);
  SaveSettings();
  RunPlayerStats();
}
