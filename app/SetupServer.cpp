// "Setup Server": one complete pass of the "Server Settings" sheet. The
// pages get copies of g_settings (the Maps and Death Match pages work on the
// globals themselves); OK takes the copies back, writes the server files and
// saves config.dmc. Any other ending puts back the settings and the map list
// exactly as they were in effect when the sheet opened, which undoes what the
// Maps and Death Match pages changed; config.dmc is neither read nor written
// then, so settings that took effect earlier but could not be saved stay in
// effect, and so does the game type that the main window shows.
//
// A text goes back into its field only when the operator changed it, and
// then replaces the whole field (fw::StoreText): nothing of an old password
// stays behind a shorter new one in config.dmc.
#include <cstdint>
#include <cstring>
#include <string>

#include "app/brixutilDlg.h"
#include "framework/core/Text.h"
#include "pages/Properties.h"
#include "settings/Settings.h"

void CBrixutilDlg::OnSetupServer() {
  // What is in effect as the sheet opens, for any ending but OK.
  const SettingsRecord inEffect = g_settings;
  char mapsInEffect[MAX_MAPS][MAP_NAME_LEN];
  std::memcpy(mapsInEffect, g_mapList, sizeof mapsInEffect);

  CProperties sheet("Server Settings", this, 0);
  genflags& gen = sheet.m_genflags;
  ctfflags& ctf = sheet.m_ctfflags;
  botflags& bot = sheet.m_botflags;

  gen.m_strHostName = std::string(fw::FieldText(g_settings.szHostName));
  gen.m_strLogName = std::string(fw::FieldText(g_settings.szLogName));
  gen.m_strMotd = std::string(fw::FieldText(g_settings.szMotd));
  gen.m_strRconPassword = std::string(fw::FieldText(g_settings.szRconPassword));
  gen.m_strPrivatePassword = std::string(fw::FieldText(g_settings.szPrivatePassword));
  gen.m_nMaxRate = g_settings.nMaxRate;
  gen.m_nFragLimit = g_settings.nFragLimit;
  gen.m_nTimeLimit = g_settings.nTimeLimit;
  gen.m_nMaxClients = g_settings.nMaxClients;
  gen.m_nQuadFactor = g_settings.nQuadFactor;
  gen.m_nWeaponRespawn = g_settings.nWeaponRespawn;
  gen.m_bForceRespawn = g_settings.bForceRespawn;
  gen.m_nInactivity = g_settings.nInactivity;
  gen.m_bPrivateClients = g_settings.bPrivateClients;
  gen.m_bPure = g_settings.bPure;
  gen.m_bAllowVote = g_settings.bAllowVote;
  gen.m_bSyncClients = g_settings.bSyncClients;
  gen.m_bFriendlyFire = g_settings.bFriendlyFire;
  gen.m_bDedicated = g_settings.bDedicated;
  gen.m_bCheats = g_settings.bCheats;
  gen.m_nPort = g_settings.nPort;
  ctf.m_nCaptureLimit = g_settings.nCaptureLimit;
  ctf.m_nGrapple = g_settings.nGrappleType;
  ctf.m_bInstaGib = g_settings.bInstaGib;
  bot.m_nMinPlayers = g_settings.nBotMinPlayers;
  bot.m_nSkillPos = g_settings.nBotSkill;

  if (sheet.DoModal() == fw::kIdOk) {
    // The pages' length limits keep each text within its field; the store is
    // bounded all the same. An unchanged text leaves its field untouched.
    fw::StoreText(g_settings.szHostName, gen.m_strHostName);
    fw::StoreText(g_settings.szLogName, gen.m_strLogName);
    fw::StoreText(g_settings.szMotd, gen.m_strMotd);
    fw::StoreText(g_settings.szRconPassword, gen.m_strRconPassword);
    fw::StoreText(g_settings.szPrivatePassword, gen.m_strPrivatePassword);
    g_settings.nMaxRate = static_cast<std::int32_t>(gen.m_nMaxRate);
    g_settings.nFragLimit = gen.m_nFragLimit;
    g_settings.nTimeLimit = gen.m_nTimeLimit;
    g_settings.nMaxClients = gen.m_nMaxClients;
    g_settings.nQuadFactor = gen.m_nQuadFactor;
    g_settings.nWeaponRespawn = gen.m_nWeaponRespawn;
    g_settings.bForceRespawn = gen.m_bForceRespawn;
    g_settings.nInactivity = gen.m_nInactivity;
    g_settings.bPrivateClients = gen.m_bPrivateClients;
    g_settings.bPure = gen.m_bPure;
    g_settings.bAllowVote = gen.m_bAllowVote;
    g_settings.bSyncClients = gen.m_bSyncClients;
    g_settings.bFriendlyFire = gen.m_bFriendlyFire;
    g_settings.bDedicated = gen.m_bDedicated;
    g_settings.bCheats = gen.m_bCheats;
    g_settings.nPort = static_cast<std::int32_t>(gen.m_nPort);
    g_settings.nCaptureLimit = ctf.m_nCaptureLimit;
    g_settings.nGrappleType = ctf.m_nGrapple;
    g_settings.bInstaGib = ctf.m_bInstaGib;
    g_settings.nBotMinPlayers = bot.m_nMinPlayers;
    g_settings.nBotSkill = bot.m_nSkillPos;
    WriteServerFiles();
    SaveSettings();  // whatever WriteServerFiles did
  } else {
    // Cancel, Escape, the close box, or a sheet that could not open: the
    // file is not read again (it may hold less than is in effect, or be
    // gone), and the game type is the window's, unchanged by the sheet.
    g_settings = inEffect;
    std::memcpy(g_mapList, mapsInEffect, sizeof mapsInEffect);
  }
}
