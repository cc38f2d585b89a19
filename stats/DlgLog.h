// The log-directory dialog "Player Stats" (template 142): one edit, the
// directory that holds the game server's log files. Its opener fills
// m_strDirectory and reads it back after OK.
//
//   CDlgLog dlg;
//   dlg.m_strDirectory = "/srv/q3/logs";
//   if (dlg.DoModal() == fw::kIdOk) use(dlg.m_strDirectory);
#pragma once

#include <string>

#include "framework/qt/Dialog.h"

class CDlgLog : public fw::Dialog {
 public:
  explicit CDlgLog(fw::Dialog* parent = nullptr);

  // At most 127 bytes: what g_settings.szLogDir holds.
  static constexpr int kMaxDirectory = 127;
  std::string m_strDirectory;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
};
