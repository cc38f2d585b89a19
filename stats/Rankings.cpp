// Rankings by frags, railgun and rocket-launcher kills per hour, and the
// awards of the statistics banner.

#include <cstdlib>
#include <ctime>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  // Rates are finite, so a placed player's rate turned into NaN (which
  // compares false with everything) drops it from the selection, and the
  // selection reads one small array instead of the records. Each selection
  // is the scan with a running best: its pick is the last unplaced player
  // whose rate equals the highest unplaced rate.
  alignas(16) static float rates[MAX_PLAYERS];
  const int count = g_playerCount < MAX_PLAYERS ? g_playerCount : MAX_PLAYERS;
  const int padded = (count + 3) & ~3;
  for (int i = 0; i < count; ++i) {
    g_players[i].fFragsPerHour = PerHour(g_players[i].nFrags, g_players[i].nSeconds);
    g_players[i].bPicked = 0;
    rates[i] = g_players[i].fFragsPerHour;
  }
  for (int i = count; i < padded; ++i) rates[i] = std::numeric_limits<float>::quiet_NaN();
  for (int r = 0; r < count; ++r) {
    int pick = -1;
#if defined(__SSE2__)
    // The highest rate, four at a time (a NaN lane keeps the best so far),
    // then the last player holding it.
    __m128 top = _mm_set1_ps(-std::numeric_limits<float>::infinity());
    for (int i = 0; i < padded; i += 4) top = _mm_max_ps(_mm_load_ps(rates + i), top);
    top = _mm_max_ps(top, _mm_shuffle_ps(top, top, _MM_SHUFFLE(1, 0, 3, 2)));
    top = _mm_max_ps(top, _mm_shuffle_ps(top, top, _MM_SHUFFLE(2, 3, 0, 1)));
    for (int i = padded - 4; i >= 0 && pick < 0; i -= 4) {
      const int mask = _mm_movemask_ps(_mm_cmpeq_ps(_mm_load_ps(rates + i), top));
      if (mask != 0) pick = i + 31 - __builtin_clz(static_cast<unsigned>(mask));
    }
#else
    float best = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
      if (rates[i] >= best) {
        pick = i;
        best = rates[i];
      }
    }
#endif
    rates[pick] = std::numeric_limits<float>::quiet_NaN();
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
