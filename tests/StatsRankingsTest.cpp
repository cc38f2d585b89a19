// Rankings by frags, railgun and rocket kills per hour, and the awards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Text.h"
#include "stats/PlayerStats.h"

namespace {

// Kill counts per weapon for AddPlayer, all zero unless given.
struct Kills {
  int rail = 0, rocket = 0, suicide = 0, bfg = 0;
};

// Appends at index g_playerCount without a bound check, so it relies on ResetStats having emptied
// the table; names the player "p" plus that index.
int AddPlayer(int frags, int seconds, Kills k = {}) {
  int i = g_playerCount++;
  std::snprintf(g_players[i].szName, sizeof g_players[i].szName, "p%d", i);
  g_players[i].nFrags = frags;
  g_players[i].nSeconds = seconds;
  g_players[i].anKills[WEAPON_RAILGUN] = k.rail;
  g_players[i].anKills[WEAPON_ROCKET] = k.rocket;
  g_players[i].anKills[WEAPON_SUICIDE] = k.suicide;
  g_players[i].anKills[WEAPON_BFG] = k.bfg;
  return i;
}

std::vector<int> Order(const std::int16_t* order, int n) { return std::vector<int>(order, order + n); }

// RankRocketeers runs last, so afterwards g_playerRate holds rocket rates; the Awards and
// HundredFiftyPlayers checks rely on this.
void RankAll() {
  RankPlayers();
  RankRailers();
  RankRocketeers();
}

class Rankings : public ::testing::Test {
 protected:
  void SetUp() override { ResetStats(); }
};

TEST_F(Rankings, NoPlayers) {
  // The sentinel 7 shows that ranking an empty table writes nothing.
  g_playerOrder[0] = g_railerOrder[0] = g_rocketOrder[0] = 7;  // untouched
  RankAll();
  EXPECT_EQ(g_playerOrder[0], 7);
  EXPECT_EQ(g_railerOrder[0], 7);
  EXPECT_EQ(g_rocketOrder[0], 7);
  EXPECT_EQ(PickFeaturedPlayer(), -1);
}

TEST_F(Rankings, OnePlayer) {
  AddPlayer(5, 600);
  RankAll();
  EXPECT_EQ(g_playerOrder[0], 0);
  EXPECT_EQ(g_players[0].nRank, 0);
  // 5 frags in 600 seconds: 5 * 3600 / 600 = 30 per hour.
  EXPECT_FLOAT_EQ(g_players[0].fFragsPerHour, 30.0f);
  EXPECT_EQ(g_railerOrder[0], 0);
  EXPECT_EQ(g_rocketOrder[0], 0);
  float rate = -1;
  EXPECT_EQ(TopRailer(&rate), 0);
  EXPECT_EQ(rate, 0.0f);
  EXPECT_EQ(MostSuicides(&rate), 0);
  EXPECT_EQ(rate, 0.0f);
  EXPECT_EQ(MostBfgKills(&rate), 0);
  EXPECT_EQ(rate, 0.0f);
  EXPECT_EQ(PickFeaturedPlayer(), 0);
}

TEST_F(Rankings, PlayerOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> players;  // frags, seconds
    std::vector<int> order;
  } cases[] = {
      {"equal rates: later index first", {{10, 600}, {20, 1200}}, {1, 0}},
      {"negative after zero", {{-1, 60}, {0, 60}, {3, 3600}}, {2, 1, 0}},
      {"below -10000 per hour still placed", {{-1000, 60}, {-200, 60}, {1, 60}, {-1000, 60}},
       {2, 1, 3, 0}},
      {"exactly -10000 per hour", {{-1000, 360}, {-2000, 360}}, {0, 1}},
  };
  // Rates in the cases: 10/600 s and 20/1200 s are both 60 per hour; -1000 in 60 s is -60000 per
  // hour; -1000 in 360 s is exactly -10000 per hour, and -2000 in 360 s is -20000.
  for (const Case& c : cases) {
    // Resets for each case, since AddPlayer appends.
    ResetStats();
    for (auto [frags, seconds] : c.players) AddPlayer(frags, seconds);
    RankPlayers();
    int n = static_cast<int>(c.order.size());
    EXPECT_EQ(Order(g_playerOrder, n), c.order) << c.what;
    // Each player's nRank must equal its position in g_playerOrder.
    for (int r = 0; r < n; ++r) EXPECT_EQ(g_players[g_playerOrder[r]].nRank, r) << c.what;
  }
}

TEST_F(Rankings, HundredFiftyPlayers) {
  // Player i has i % 13 frags in 60 + i seconds, with i % 7 rail kills and i % 5 rocket kills.
  for (int i = 0; i < 150; ++i) AddPlayer(i % 13, 60 + i, {i % 7, i % 5, 0, 0});
  RankAll();
  std::vector<bool> seen(150);
  for (int r = 0; r < 150; ++r) {
    int p = g_playerOrder[r];
    // Each index appearing once proves the order is a permutation.
    EXPECT_FALSE(seen[p]);
    seen[p] = true;
    EXPECT_EQ(g_players[p].nRank, r);
    if (r) {
      EXPECT_GE(g_players[g_playerOrder[r - 1]].fFragsPerHour, g_players[p].fFragsPerHour);
    }
  }
  EXPECT_EQ(g_players[g_playerOrder[149]].nRank, 149);
  // Top lists hold 100, by descending rate, and nothing past them.
  for (int r = 1; r < TOP_LIST_LEN; ++r) {
    // Only the first TOP_LIST_LEN entries are checked.
    EXPECT_GE(g_playerRate[g_rocketOrder[r - 1]], g_playerRate[g_rocketOrder[r]]);
  }
  // 6 * 3600 / 66 is about 327 per hour; later players with 6 rail kills played longer, and player
  // 5 manages only about 277.
  EXPECT_EQ(g_railerOrder[0], 6);  // 6 rail kills in 66 seconds
}

TEST_F(Rankings, NobodyUsedTheRailgun) {
  for (int i = 0; i < 3; ++i) AddPlayer(1, 60);
  RankAll();
  // All rates are zero, so the tie rule puts the later index first.
  EXPECT_EQ(Order(g_railerOrder, 3), (std::vector<int>{2, 1, 0}));
  float rate = -1;
  EXPECT_EQ(TopRailer(&rate), 2);
  EXPECT_EQ(rate, 0.0f);
}

TEST_F(Rankings, Awards) {
  AddPlayer(1, 3600, {1, 9, 2, 0});  // 2 suicides/h
  AddPlayer(1, 1800, {2, 0, 1, 3});  // 2 suicides/h, 6 bfg/h, 4 rails/h
  AddPlayer(1, 7200, {4, 0, 0, 12}); // 6 bfg/h, 2 rails/h
  RankAll();
  float rate = 0;
  // Rail rates are 1, 4 and 2 per hour: player 1 made 2 kills in half an hour.
  EXPECT_EQ(TopRailer(&rate), 1);  // read afresh, though g_playerRate holds rockets
  EXPECT_FLOAT_EQ(rate, 4.0f);
  // Players 0 and 1 both make 2 per hour, yet the award goes to the earlier one, unlike the
  // ranking order.
  EXPECT_EQ(MostSuicides(&rate), 0);  // ties keep the lowest index
  EXPECT_FLOAT_EQ(rate, 2.0f);
  // 3 kills in 1800 s and 12 in 7200 s are both 6 per hour, so the tie goes to index 1.
  EXPECT_EQ(MostBfgKills(&rate), 1);
  EXPECT_FLOAT_EQ(rate, 6.0f);
  // Only player 0 has rocket kills.
  EXPECT_EQ(g_rocketOrder[0], 0);
}

TEST_F(Rankings, FeaturedPlayer) {
  // Players 0 to 4 get 0 down to -4 frags, so player 5 is the only one with positive frags, and
  // every one of the five draws must pick it.
  for (int i = 0; i < 6; ++i) AddPlayer(i == 5 ? 3 : -i, 60);
  RankPlayers();
  for (int k = 0; k < 5; ++k) EXPECT_EQ(PickFeaturedPlayer(), 5);
  // Nobody with positive frags: no featured player, and no endless draw.
  ResetStats();
  AddPlayer(-3, 60, {0, 0, 3, 0});
  AddPlayer(0, 60);
  RankPlayers();
  EXPECT_EQ(PickFeaturedPlayer(), -1);
}

}  // namespace
