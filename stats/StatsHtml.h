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
// A page of the set is built in memory and replaces its file only once it
// is whole (fw::ReplaceFile), so a page that cannot be written leaves the
// file as it was; the set goes on with the next page, and the closing
// message names every page that could not be written.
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
#include <vector>

#include "stats/PassReport.h"
#include "stats/PlayerStats.h"

inline constexpr int PLAYERS_PER_PAGE = 100;

// The page being written, or nullptr when none is open (a page of the set
// is a stream in memory).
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
// Past PLAYERS_PER_PAGE rows the table ends the page open in g_htmlOut and
// goes on in continuation pages (players_100.htm, ...); the last page is left
// open in g_htmlOut (nullptr when its memory could not be had).
void WritePlayerTable(int n);
void OpenPlayersPage(int firstRow, bool moreRows);

WeaponClass FavoriteWeapon(const PlayerRecord& player);
void WriteServerBanner();
// Writes the page set, then tells the operator in at most two boxes: the
// pass's closing box (ShowPassReport) naming each file of unread (the logs
// and the clan list the pass could not read) and each page that could not
// be written, with the reason; then "pstats.htm written" when every page
// was.
void WriteStatsPages(const std::vector<FileFailure>& unread = {});

// The clock of the banner's date: std::time by default. Tests install a
// fixed one; nullptr restores the default.
using StatsClock = std::time_t (*)();
void SetStatsClock(StatsClock clock);
