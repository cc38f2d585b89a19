// Whole statistics passes end to end: every relative link of every page
// written names a page that was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "stats/LogReader.h"
#include "stats/StatsHtml.h"
#include "tests/support/ServerLog.h"
#include "tests/support/SettingsState.h"
#include "tests/support/TempDir.h"

namespace {

using brix::test::ReadFile;
using brix::test::TempDir;

std::set<std::string> Pages(const std::string& dir) {
  std::set<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".htm") == 0) pages.insert(name);
  }
  return pages;
}

// Every href of every page that is not an absolute address must name a page
// of the set. Returns the number of relative links seen.
int ExpectRelativeLinksResolve(const std::string& dir, const std::set<std::string>& pages) {
  int links = 0;
  for (const std::string& page : pages) {
    const std::string text = ReadFile(dir + "/" + page);
    const std::string href = "href=\"";
    for (std::size_t at = text.find(href); at != std::string::npos; at = text.find(href, at + 1)) {
      const std::size_t from = at + href.size();
      const std::size_t to = text.find('"', from);
      if (to == std::string::npos) {
        ADD_FAILURE() << page << ": unterminated href";
        break;
      }
      const std::string target = text.substr(from, to - from);
      if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) continue;
      ++links;
      EXPECT_TRUE(pages.count(target)) << page << " links to " << target;
    }
  }
  return links;
}

// The six games of ServerLog.h: six players, one clan.
TEST(StatsHtmlPassTest, ServerLogGivesLinkedPages) {
  TempDir logs;
  TempDir game;  // no clan list: clans show their tags
  logs.Write("games.log", brix::test::ServerLog());
  brix::test::ResetSettingsState(game.path());
  fw::CopyText(g_settings.szLogDir, logs.path());
  fw::CopyText(g_settings.szGameDir, game.path());
  fw::MessageRecorder boxes;

  RunPlayerStats();

  ASSERT_EQ(g_playerCount, 6);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"pstats.htm written"});
  const std::set<std::string> pages = Pages(logs.path());
  const std::set<std::string> expected = {"pstats.htm", "rockets.htm", "railers.htm",
                                          "players.htm", "clans.htm"};
  EXPECT_EQ(pages, expected);
  EXPECT_GE(ExpectRelativeLinksResolve(logs.path(), pages), 8);
  EXPECT_EQ(g_htmlOut, nullptr);
  const std::string players = ReadFile(logs.Path("players.htm"));
  for (const char* name : {"Brannock", "Tilda", "[VX]Morrow", "Sable", "Quill", "Rene"}) {
    EXPECT_NE(players.find(name), std::string::npos) << name;
  }
}

// A pass of 250 players over a log written here: the players chain reaches
// players_200.htm and every Home, Back and Next link lands.
TEST(StatsHtmlPassTest, LongPlayersChainLinksResolve) {
  TempDir logs;
  TempDir game;
  std::string log = "  0:00 InitGame: \\sv_hostname\\test\n";
  for (int i = 0; i < 250; ++i) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "  0:01 ClientUserinfoChanged: %d n\\P%03d\\t\\0\n  0:01 ClientBegin: %d\n", i % 64,
                  i, i % 64);
    if (i % 64 == 0 && i > 0) log += "  2:00 Exit: Timelimit hit.\n  2:00 InitGame: \\x\\y\n";
    log += line;
  }
  log += "  2:00 Exit: Timelimit hit.\n";
  logs.Write("a.log", log);
  brix::test::ResetSettingsState(game.path());
  fw::CopyText(g_settings.szLogDir, logs.path());
  fw::CopyText(g_settings.szGameDir, game.path());
  fw::MessageRecorder boxes;

  RunPlayerStats();

  ASSERT_EQ(g_playerCount, 250);
  const std::set<std::string> pages = Pages(logs.path());
  EXPECT_TRUE(pages.count("players_100.htm"));
  EXPECT_TRUE(pages.count("players_200.htm"));
  EXPECT_FALSE(pages.count("players_300.htm"));
  EXPECT_GE(ExpectRelativeLinksResolve(logs.path(), pages), 14);
}

}  // namespace
