// Rankings by frags, railgun and rocket-launcher kills per hour, and the
// awards of the statistics banner.

#include <cstdlib>
#include <ctime>

#include "stats/PlayerStats.h"

namespace {

// count * 3600 / seconds in double precision, stored as a float. Every
// credited player has 60 seconds or more; an empty record rates 0.
float PerHour(std::int32_t count, std::int32_t seconds) {
  if (seconds <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(count) * 3600.0 / seconds);
}

// Fills order with the best `length` players by rate, highest first; among
// equal rates the later index goes first.
void RankTopList(int weapon, std::int16_t* order) {
  for (int i = 0; i < g_playerCount; ++i) {
    g_playerRate[i] = PerHour(g_players[i].anKills[weapon], g_players[i].nSeconds);
    g_players[i].bPicked = 0;
  }
  int length = g_playerCount < TOP_LIST_LEN ? g_playerCount : TOP_LIST_LEN;
  for (int r = 0; r < length; ++r) {
    float best = -1.0f;
    int pick = -1;
    for (int i = 0; i < g_playerCount; ++i) {
      if (g_players[i].bPicked == 0 && (pick < 0 || g_playerRate[i] >= best)) {
        pick = i;
        best = g_playerRate[i];
      }
    }
    order[r] = static_cast<std::int16_t>(pick);
    g_players[pick].bPicked = 1;
  }
}

int MostPerHour(int weapon, float* rate) {
  *rate = -100.0f;
  int holder = 0;
  for (int i = 0; i < g_playerCount; ++i) {
    float r = PerHour(g_players[i].anKills[weapon], g_players[i].nSeconds);
    if (r > *rate) {
      holder = i;
      *rate = r;
    }
  }
  return holder;
}

}  // namespace

void RankPlayers() {
  for (int i = 0; i < g_playerCount; ++i) {
    g_players[i].fFragsPerHour = PerHour(g_players[i].nFrags, g_players[i].nSeconds);
    g_players[i].bPicked = 0;
  }
  for (int r = 0; r < g_playerCount; ++r) {
    // The first unplaced player opens the scan, so a rate however low is
    // placed; among equal rates the later index wins.
    float best = 0.0f;
    int pick = -1;
    for (int i = 0; i < g_playerCount; ++i) {
      if (g_players[i].bPicked == 0 && (pick < 0 || g_players[i].fFragsPerHour >= best)) {
        pick = i;
        best = g_players[i].fFragsPerHour;
      }
    }
    g_playerOrder[r] = static_cast<std::int16_t>(pick);
    g_players[pick].bPicked = 1;
    g_players[pick].nRank = static_cast<std::int16_t>(r);
  }
}

void RankRailers() { RankTopList(WEAPON_RAILGUN, g_railerOrder); }

void RankRocketeers() { RankTopList(WEAPON_ROCKET, g_rocketOrder); }

int TopRailer(float* rate) {
  int player = g_railerOrder[0];
  *rate = PerHour(g_players[player].anKills[WEAPON_RAILGUN], g_players[player].nSeconds);
  return player;
}

int MostSuicides(float* rate) { return MostPerHour(WEAPON_SUICIDE, rate); }

int MostBfgKills(float* rate) { return MostPerHour(WEAPON_BFG, rate); }

int PickFeaturedPlayer() {
  bool any = false;
  for (int i = 0; i < g_playerCount && !any; ++i) any = g_players[i].fFragsPerHour > 0.0f;
  if (!any) return -1;
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  for (;;) {
    int i = std::rand() % MAX_PLAYERS;
    if (i < g_playerCount && g_players[i].fFragsPerHour > 0.0f) return i;
  }
}
