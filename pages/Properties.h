// The "Server Settings" sheet: the five option pages as members, added as
// tabs "General", "Maps", "Death Match", "BRIX" (for the two CTF game types
// only; g_settings.nGameType is read once, at construction) and "Bot Setup".
// CBrixutilDlg::OnSetupServer (app/SetupServer.cpp) builds one on its stack,
// copies g_settings into the pages, runs it and takes the values back on OK.
//
//   CProperties sheet("Server Settings", this, 0);
//   sheet.m_genflags.m_strHostName = ...;
//   if (sheet.DoModal() == fw::kIdOk) ...
#pragma once

#include "framework/qt/PropertySheet.h"
#include "pages/botflags.h"
#include "pages/ctfflags.h"
#include "pages/dmflags.h"
#include "pages/genflags.h"
#include "pages/mapflags.h"

class CProperties : public fw::PropertySheet {
 public:
  // Adds the CTF page only for GAME_MOD_CTF and GAME_Q3_CTF.
  CProperties(const char* caption, fw::Dialog* parent = nullptr, unsigned startPage = 0);
  // Caption from the string table; adds all five pages whatever the game type.
  CProperties(unsigned captionId, fw::Dialog* parent = nullptr, unsigned startPage = 0);

  // Declaration order is construction order; destruction runs in reverse.
  ctfflags m_ctfflags;
  dmflags m_dmflags;
  botflags m_botflags;
  genflags m_genflags;
  mapflags m_mapflags;
};
