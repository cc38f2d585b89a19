// The fast paths of the statistics pass give what the plain algorithms give:
// the player name index against a walk of the table, the player ranking
// against the selection scan with a running best, and the log reader's
// word-wise keyword compare against lines cut anywhere, across its blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "stats/LogReader.h"
#include "stats/PlayerStats.h"
#include "tests/support/SettingsState.h"
#include "tests/support/TempDir.h"

namespace {

using brix::test::TempDir;

int WalkFind(const char* name) {
  for (int i = 0; i < g_playerCount; ++i) {
    if (std::strcmp(g_players[i].szName, name) == 0) return i;
  }
  return -1;
}

void ExpectFindMatchesWalk(const std::vector<std::string>& names) {
  for (const std::string& name : names) EXPECT_EQ(FindPlayer(name.c_str()), WalkFind(name.c_str())) << name;
}

TEST(BenchEquivalenceTest, FindPlayerMatchesWalkOfTable) {
  ResetStats();
  std::vector<std::string> probes = {"", "absent", std::string(31, 'x'), std::string(40, 'x')};
  // A full table written by hand, with a repeated name and an empty one.
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    char name[PLAYER_NAME_LEN];
    std::snprintf(name, sizeof name, i % 1000 == 7 ? "dup" : "p%d", i);
    if (i == 4000) name[0] = '\0';
    if (i == 4001) std::memset(name, 'x', PLAYER_NAME_LEN - 1), name[PLAYER_NAME_LEN - 1] = '\0';
    fw::CopyText(g_players[i].szName, name);
    probes.push_back(name);
  }
  g_playerCount = MAX_PLAYERS;
  ExpectFindMatchesWalk(probes);
  EXPECT_EQ(FindPlayer("dup"), 7);

  // Fewer records in use: names past the count are not found.
  g_playerCount = 100;
  ExpectFindMatchesWalk(probes);

  // A new pass over hand-written records of the same count.
  ResetStats();
  for (int i = 0; i < 100; ++i) std::snprintf(g_players[i].szName, PLAYER_NAME_LEN, "q%d", i);
  g_playerCount = 100;
  EXPECT_EQ(FindPlayer("q99"), 99);
  EXPECT_EQ(FindPlayer("p99"), -1);
}

TEST(BenchEquivalenceTest, PlayersCreatedAtGameEndAreFound) {
  ResetStats();
  std::vector<std::string> names;
  for (int game = 0; game < 80; ++game) {
    OnInitGame("  0:00 InitGame: \\sv_hostname\\test");
    for (int s = 0; s < MAX_SLOTS; ++s) {
      char line[160];
      std::snprintf(line, sizeof line, "  0:01 ClientUserinfoChanged: %d n\\Name%d_%d\\t\\0", s,
                    (game * 37 + s * 11) % 3000, s % 3);
      OnClientUserinfoChanged(line);
      std::snprintf(line, sizeof line, "  0:02 ClientBegin: %d", s);
      OnClientBegin(line);
      names.push_back(g_gameSlots[s].szName);
    }
    OnGameEnd(" 10:00 Exit: Timelimit hit.");
    // Between games the table is looked up as the next game end will.
    if (game % 20 == 0) ExpectFindMatchesWalk(names);
  }
  ExpectFindMatchesWalk(names);
  for (int i = 0; i < g_playerCount; ++i) EXPECT_EQ(FindPlayer(g_players[i].szName), i);
}

// The selection as the ranking is defined: a running best from the first
// unplaced player, greater or equal taking over.
std::vector<int> SelectionOrder() {
  std::vector<char> placed(static_cast<std::size_t>(g_playerCount), 0);
  std::vector<int> order;
  for (int r = 0; r < g_playerCount; ++r) {
    int pick = -1;
    float best = 0.0f;
    for (int i = 0; i < g_playerCount; ++i) {
      if (!placed[i] && (pick < 0 || g_players[i].fFragsPerHour >= best)) {
        pick = i;
        best = g_players[i].fFragsPerHour;
      }
    }
    placed[pick] = 1;
    order.push_back(pick);
  }
  return order;
}

TEST(BenchEquivalenceTest, RankPlayersMatchesSelectionScan) {
  std::uint32_t x = 99;
  auto next = [&x] { return (x = x * 1103515245u + 12345u) >> 8; };
  // Counts that are and are not multiples of four, many ties, negative and
  // zero rates, and a rate far below -10000 per hour.
  for (int count : {1, 2, 3, 5, 8, 13, 100, 257, 1023, MAX_PLAYERS}) {
    ResetStats();
    for (int i = 0; i < count; ++i) {
      PlayerRecord& p = g_players[i];
      std::snprintf(p.szName, PLAYER_NAME_LEN, "p%d", i);
      p.nSeconds = 60 * (1 + static_cast<int>(next() % 4));
      p.nFrags = static_cast<int>(next() % 7) - 2;
    }
    if (count > 3) g_players[3].nFrags = -1000;
    g_playerCount = count;
    RankPlayers();
    const std::vector<int> expected = SelectionOrder();
    for (int r = 0; r < count; ++r) {
      ASSERT_EQ(g_playerOrder[r], expected[r]) << "count " << count << " position " << r;
      EXPECT_EQ(g_players[expected[r]].nRank, r);
      EXPECT_EQ(g_players[expected[r]].bPicked, 1);
    }
  }
}

// Kill lines of many lengths, so that block boundaries of the reader fall
// at every byte of some line, and lines cut inside or right after their
// keyword. Every whole "Kill:" line credits one railgun kill to client 1.
TEST(BenchEquivalenceTest, KeywordsReadAcrossBlocksAndCutLines) {
  TempDir dir;
  std::string log = "  0:00 InitGame: \\sv_hostname\\test\n";
  int kills = 0;
  int lines = 1;
  for (int i = 0; log.size() < (3u << 20); ++i) {
    const int pad = i % 61;
    log += "  1:00 Kill: 1 2 10: " + std::string(static_cast<std::size_t>(pad), 'k') + "\n";
    ++kills;
    ++lines;
    static const char* const kCut[] = {"  1:00 K",     "  1:00 Kill",  "  1:00 Kill:x 1 2 10",
                                       "  1:00 Kill:", "1000:00Kill: 1 2 10", "  1:00 Kill:\t1 2 10",
                                       "  1:00 Kill:\r"};
    const std::string cut = kCut[i % 7];
    log += cut + "\n";
    ++lines;
    if (i % 7 == 4 || i % 7 == 5) ++kills;  // a whole keyword, then white space
  }
  dir.Write("games.log", log);
  brix::test::ResetSettingsState(dir.path());
  fw::CopyText(g_settings.szLogDir, dir.path());
  ResetStats();
  g_logLineCount = 0;
  ParseLogFile("games.log");
  EXPECT_EQ(g_logLineCount, static_cast<std::uint64_t>(lines));
  EXPECT_EQ(g_gameSlots[1].anKills[WEAPON_RAILGUN], kills);
  EXPECT_EQ(g_gameSlots[1].nFrags, kills);

  // The same lines one by one through DispatchLogLine.
  ResetStats();
  std::size_t at = 0;
  for (std::size_t nl; (nl = log.find('\n', at)) != std::string::npos; at = nl + 1) {
    DispatchLogLine(log.substr(at, nl - at).c_str());
  }
  EXPECT_EQ(g_gameSlots[1].anKills[WEAPON_RAILGUN], kills);
}

}  // namespace
