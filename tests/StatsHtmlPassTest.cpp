// Whole statistics passes end to end: every relative link of every page
// written names a page that was written, and texts from the logs, the clan
// list and the settings show as text.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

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

// The text a browser shows for an attribute value or element text written
// with the four entities of the page writer.
std::string Unescape(std::string text) {
  const std::pair<std::string, char> entities[] = {
      {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    bool replaced = false;
    for (const auto& [entity, c] : entities) {
      if (text.compare(at, entity.size(), entity) == 0) {
        out += c;
        at += entity.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[at++];
  }
  return out;
}

// Every '<' of a page opens one of the page writer's own tags.
void ExpectOnlyOwnTags(const std::string& page, const std::string& name) {
  static const std::set<std::string> own = {"html", "head", "title", "body", "table", "tr",
                                            "td",   "h2",   "h3",    "h5",   "h6",    "font",
                                            "br",   "p",    "a",     "u",    "center"};
  for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    std::size_t from = at + 1;
    if (from < page.size() && page[from] == '/') ++from;
    const std::size_t to = page.find_first_of(" >", from);
    const std::string tag = page.substr(from, to == std::string::npos ? std::string::npos : to - from);
    EXPECT_TRUE(own.count(tag)) << name << ": tag <" << tag << "> at " << at;
  }
}

// The absolute addresses that the pages link to, as a browser reads them.
std::vector<std::string> AbsoluteLinks(const std::string& page) {
  std::vector<std::string> links;
  const std::string href = "href=\"";
  for (std::size_t at = page.find(href); at != std::string::npos; at = page.find(href, at + 1)) {
    const std::size_t from = at + href.size();
    const std::size_t to = page.find('"', from);
    if (to == std::string::npos) break;
    const std::string target = page.substr(from, to - from);
    if (target.find("://") != std::string::npos) links.push_back(Unescape(target));
  }
  return links;
}

// Markup in a clan list line, in player names and in the message of the day
// shows in the pages as the text it is: no tag from outside, and the clan's
// link is the whole address the list gives.
TEST(StatsHtmlPassTest, TextsFromOutsideShowAsText) {
  TempDir logs;
  TempDir game;
  logs.Write("a.log",
             "  0:00 InitGame: \\sv_hostname\\test\n"
             "  0:01 ClientUserinfoChanged: 0 n\\[ABC]Bob\\t\\0\n"
             "  0:01 ClientBegin: 0\n"
             "  0:01 ClientUserinfoChanged: 1 n\\Tom&\"Jerry\"<b>\\t\\0\n"
             "  0:01 ClientBegin: 1\n"
             "  0:01 ClientUserinfoChanged: 2 n\\[A&B]Al\\t\\0\n"
             "  0:01 ClientBegin: 2\n"
             "  0:30 Kill: 0 1 10: [ABC]Bob killed Tom by MOD_RAILGUN\n"
             " 10:00 Exit: Timelimit hit.\n");
  // Tag, clan name, home page, e-mail address ("none": no address).
  const std::string homePage = "http://a.example/\"><script>alert(1)</script>";
  game.Write("vexmoor/clanlist.txt", "ABC A&B<i>x</i> " + homePage + " none\n");
  brix::test::ResetSettingsState(game.path());
  fw::CopyText(g_settings.szLogDir, logs.path());
  fw::CopyText(g_settings.szGameDir, game.path());
  fw::CopyText(g_settings.szMotd, "Say \"hi\" <b>&</b>");
  fw::MessageRecorder boxes;

  RunPlayerStats();

  ASSERT_EQ(g_playerCount, 3);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"pstats.htm written"});
  // The reader drops angle brackets from a logged name; '&' and '"' stay.
  EXPECT_STREQ(g_players[1].szName, "Tom&\"Jerry\"b");
  const std::string clanLink =
      "<a href=\"http://a.example/&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\">"
      "A&amp;B&lt;i&gt;x&lt;/i&gt;</a>";
  const std::string tom = "Tom&amp;&quot;Jerry&quot;b</td>";
  struct Expected {
    const char* page;
    std::vector<std::string> shown;
    std::size_t links;
  } pages[] = {
      {"pstats.htm",
       {"<h2 align=center>Say &quot;hi&quot; &lt;b&gt;&amp;&lt;/b&gt; - ",
        "Clan Home - " + clanLink + "<br>", "<td width=\"29%\" align=\"center\">" + clanLink,
        tom},
       2},
      {"clans.htm",
       {"<td width=\"29%\" align=\"center\">" + clanLink + "</td>",
        "<td width=\"29%\" align=\"center\">A&amp;B</td>", "[A&amp;B]Al</td>"},
       1},
      {"players.htm", {tom, "[A&amp;B]Al</td>"}, 0},
      {"railers.htm", {tom}, 0},
      {"rockets.htm", {tom}, 0},
  };
  for (const Expected& e : pages) {
    SCOPED_TRACE(e.page);
    const std::string page = ReadFile(logs.Path(e.page));
    for (const std::string& text : e.shown) EXPECT_NE(page.find(text), std::string::npos) << text;
    ExpectOnlyOwnTags(page, e.page);
    EXPECT_EQ(AbsoluteLinks(page), std::vector<std::string>(e.links, homePage));
  }
}

}  // namespace
