/*
 * Moves each edit and check box of the General page to and from its member on every exchange, with
 * length limits on the texts and ranges on the numbers; the page reads no globals.
 */
#include "pages/genflags.h"

#include "framework/qt/DataExchange.h"
#include "res/resource.h"

genflags::genflags() : fw::PropertyPage(IDD_GENFLAGS) {}

// Each Ddv call follows the Ddx of the same member, so it checks the value just taken from the
// control.
void genflags::DoDataExchange(fw::DataExchange& dx) {
  fw::PropertyPage::DoDataExchange(dx);
  fw::DdxText(dx, IDC_HOSTNAME, m_strHostName);
  fw::DdvMaxChars(dx, m_strHostName, 31);
  fw::DdxText(dx, IDC_MAX_CLIENTS, m_nMaxClients);
  fw::DdvMinMaxInt(dx, m_nMaxClients, 0, 999);
  fw::DdxText(dx, IDC_MOTD, m_strMotd);
  fw::DdvMaxChars(dx, m_strMotd, 127);
  fw::DdxText(dx, IDC_RCON_PASSWORD, m_strRconPassword);
  fw::DdvMaxChars(dx, m_strRconPassword, 15);
  fw::DdxText(dx, IDC_REFEREE_PASSWORD, m_strRefereePassword);
  fw::DdvMaxChars(dx, m_strRefereePassword, 15);
  fw::DdxText(dx, IDC_PRIVATE_PASSWORD, m_strPrivatePassword);
  fw::DdvMaxChars(dx, m_strPrivatePassword, 15);
  fw::DdxText(dx, IDC_TIME_LIMIT, m_nTimeLimit);
  fw::DdvMinMaxInt(dx, m_nTimeLimit, 0, 999);
  fw::DdxText(dx, IDC_LOG_NAME, m_strLogName);
  fw::DdvMaxChars(dx, m_strLogName, 24);
  fw::DdxText(dx, IDC_MAX_RATE, m_nMaxRate);
  // The rate is a long, so it takes the long range check.
  fw::DdvMinMaxLong(dx, m_nMaxRate, 0, 100000);
  fw::DdxText(dx, IDC_FRAG_LIMIT, m_nFragLimit);
  fw::DdvMinMaxInt(dx, m_nFragLimit, 0, 10000);
  fw::DdxText(dx, IDC_QUAD_FACTOR, m_nQuadFactor);
  // Quad factor alone has 1 as its lowest value, the same as its member's default.
  fw::DdvMinMaxInt(dx, m_nQuadFactor, 1, 99);
  fw::DdxText(dx, IDC_WEAPON_RESPAWN, m_nWeaponRespawn);
  fw::DdvMinMaxInt(dx, m_nWeaponRespawn, 0, 999);
  fw::DdxCheck(dx, IDC_FORCE_RESPAWN, m_bForceRespawn);
  fw::DdxText(dx, IDC_INACTIVITY, m_nInactivity);
  fw::DdvMinMaxInt(dx, m_nInactivity, 0, 99);
  // The private-server box fills m_bPrivateClients and the allow-demo box fills m_bSyncClients;
  // the member names do not follow the control ids.
  fw::DdxCheck(dx, IDC_PRIVATE_SERVER, m_bPrivateClients);
  fw::DdxCheck(dx, IDC_ALLOW_DEMO, m_bSyncClients);
  fw::DdxCheck(dx, IDC_ALLOW_VOTE, m_bAllowVote);
  fw::DdxCheck(dx, IDC_PURE_SERVER, m_bPure);
  fw::DdxCheck(dx, IDC_FRIENDLY_FIRE, m_bFriendlyFire);
  fw::DdxCheck(dx, IDC_DEDICATED, m_bDedicated);
  fw::DdxText(dx, IDC_PORT, m_nPort);  // no range: any 32-bit value
  fw::DdxCheck(dx, IDC_CHEATS, m_bCheats);
}
