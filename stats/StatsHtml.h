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
// Numbers are printed with a '.' whatever the process locale. Every text
// that comes from outside (player names, clan tags, names and home pages,
// the message of the day) goes through WriteHtmlText, so it shows as text
// and never becomes markup.
#pragma once

#include <cstdio>
#include <ctime>
#include <string_view>

#include "stats/PlayerStats.h"

inline constexpr int PLAYERS_PER_PAGE = 100;

// The page being written, or nullptr when none is open.
extern std::FILE* g_htmlOut;

// Writes text into a page as element text or an attribute value: '&', '<',
// '>' and '"' become &amp; &lt; &gt; &quot;, every other byte goes out as it
// stands, so a text without those four is written unchanged.
void WriteHtmlText(std::FILE* out, std::string_view text);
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
