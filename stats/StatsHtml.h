// The HTML statistics pages: page frame, tables, the players page chain and
// the page set with the banner of pstats.htm.
//
// Every writer prints into the page that g_htmlOut holds. WriteStatsPages
// writes the whole set into g_settings.szLogDir after ComputeStats.
#pragma once

#include <cstdio>

#include "stats/PlayerStats.h"

inline constexpr int PLAYERS_PER_PAGE = 100;

// The page being written, or nullptr when none is open.
extern std::FILE* g_htmlOut;

void WriteHtmlHead(std::FILE* out, const char* title);
void WriteHtmlFooter(std::FILE* out);
void WriteClanTable(int n, int allMembers);
void WriteRailerTable(int n);
void WriteRocketTable(int n);
void WritePlayerTable(int n);
void OpenPlayersPage(int firstRow, bool moreRows);

WeaponClass FavoriteWeapon(const PlayerRecord& player);
void WriteServerBanner();
void WriteStatsPages();
