// The "General" page of the "Server Settings" sheet (template 132): host
// name, message of the day, passwords, log file name, the numeric limits and
// the on/off options. It holds its values in its members only; the sheet's
// owner fills them from g_settings and copies them back after OK.
#pragma once

#include <string>

#include "framework/qt/PropertySheet.h"

class genflags : public fw::PropertyPage {
 public:
  genflags();

  std::string m_strHostName;
  int m_nMaxClients = 0;
  std::string m_strMotd;
  std::string m_strRconPassword;
  std::string m_strRefereePassword;  // its edit is disabled; stored nowhere
  std::string m_strPrivatePassword;
  int m_nTimeLimit = 0;
  std::string m_strLogName;
  long m_nMaxRate = 0;
  int m_nFragLimit = 0;
  int m_nQuadFactor = 1;
  int m_nWeaponRespawn = 0;
  int m_bForceRespawn = 0;
  int m_nInactivity = 0;
  int m_bPrivateClients = 0;
  int m_bSyncClients = 0;
  int m_bAllowVote = 0;
  int m_bPure = 0;
  int m_bFriendlyFire = 0;
  int m_bDedicated = 0;
  long m_nPort = 0;
  int m_bCheats = 0;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
};
