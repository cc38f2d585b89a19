// The game-path dialog (template 136): one edit, the game's installation
// directory. Its opener fills m_strPath and reads it back after OK.
#pragma once

#include <string>

#include "framework/qt/Dialog.h"

class CBrixsetupDlg : public fw::Dialog {
 public:
  explicit CBrixsetupDlg(fw::Dialog* parent = nullptr);

  // At most 127 bytes: what g_settings.szGameDir holds.
  static constexpr int kMaxPath = 127;
  std::string m_strPath = "C:\\Program Files\\Quake III Arena";

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
};
