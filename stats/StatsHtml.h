// The HTML statistics pages: page frame, tables, the players page chain and
// the page set with the banner of pstats.htm.
//
// Every writer prints into the page that g_htmlOut holds. WriteStatsPages
// writes the whole set into g_settings.szLogDir after ComputeStats:
//
//   ComputeStats();
//   WriteStatsPages();   // pstats.htm, rockets.htm, railers.htm,
//                        // players.htm (+ players_N.htm), clans.htm
//
// Pages are one run of markup with no line ends, written byte for byte; the
// only line break is the CR LF that ends the date in the banner heading.
// Numbers are printed with a '.' whatever the process locale.
#pragma once

#include <cstdio>
#include <ctime>

#include "stats/PlayerStats.h"

inline constexpr int PLAYERS_PER_PAGE = 100;

// The page being written, or nullptr when none is open.
extern std::FILE* g_htmlOut;

void WriteHtmlHead(std::FILE* out, const char* title);
void WriteHtmlFooter(std::FILE* out);
void WriteClanTable(int n, int allMembers);
void WriteRailerTable(int n);
void WriteRocketTable(int n);
// Leaves the last page written open in g_htmlOut, or nullptr when a
// continuation page could not be created.
void WritePlayerTable(int n);
void OpenPlayersPage(int firstRow, bool moreRows);

WeaponClass FavoriteWeapon(const PlayerRecord& player);
void WriteServerBanner();
void WriteStatsPages();

// The clock of the banner's date: std::time by default. Tests install a
// fixed one; nullptr restores the default.
using StatsClock = std::time_t (*)();
void SetStatsClock(StatsClock clock);
