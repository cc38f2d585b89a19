// Game accounting: the slot and player tables and the log event handlers.

#include "stats/PlayerStats.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "framework/core/Text.h"
#include "progress/ReadingDataDlg.h"
#include "stats/LogFields.h"
#include "stats/LogReader.h"

const char* const g_weaponNames[WEAPON_CLASSES] = {
    "Gauntlet",   "Machinegun",    "Shotgun", "Grenade Launcher",
    "Rocket Launcher", "Lightning Gun", "Railgun", "Plasma Gun",
    "Bfg 10k",    "Telefrag",      "Suicide", "Unknown",
};

const WeaponClass g_meansOfDeathClass[MEANS_OF_DEATH] = {
    WEAPON_UNKNOWN,   // 0
    WEAPON_SHOTGUN,   // 1
    WEAPON_GAUNTLET,  // 2
    WEAPON_MACHINEGUN,
    WEAPON_GRENADE,   // 4
    WEAPON_GRENADE,
    WEAPON_ROCKET,    // 6
    WEAPON_ROCKET,
    WEAPON_PLASMA,    // 8
    WEAPON_PLASMA,
    WEAPON_RAILGUN,   // 10
    WEAPON_LIGHTNING,
    WEAPON_BFG,       // 12
    WEAPON_BFG,
    WEAPON_UNKNOWN,   // 14
    WEAPON_UNKNOWN,
    WEAPON_SUICIDE,   // 16
    WEAPON_UNKNOWN,
    WEAPON_TELEFRAG,  // 18
    WEAPON_SUICIDE,
    WEAPON_UNKNOWN,   // 20
    WEAPON_UNKNOWN,
    WEAPON_SUICIDE,   // 22
};

PlayerRecord g_gameSlots[MAX_SLOTS];
PlayerRecord g_players[MAX_PLAYERS];
int g_playerCount = 0;
int g_gameAccounted = 0;

ClanRecord g_clans[MAX_CLANS];
int g_clanCount = 0;
std::int16_t g_clanOrder[MAX_CLANS];
const char g_clanTagChars[6] = {'[', ']', '{', '}', '|', static_cast<char>(0xFF)};

std::int16_t g_playerOrder[MAX_PLAYERS];
std::int16_t g_railerOrder[TOP_LIST_LEN];
std::int16_t g_rocketOrder[TOP_LIST_LEN];
float g_playerRate[MAX_PLAYERS];

namespace {

// Adds to a counter, held at the int range: a hostile log may push times
// and counts as far as it likes without overflowing anything.
void AddSaturated(std::int32_t& counter, std::int64_t amount) {
  std::int64_t sum = static_cast<std::int64_t>(counter) + amount;
  if (sum > INT32_MAX) sum = INT32_MAX;
  if (sum < INT32_MIN) sum = INT32_MIN;
  counter = static_cast<std::int32_t>(sum);
}

// "%d:%d%s %d": time stamp, keyword and one client number.
bool ScanClientLine(const char* line, std::int32_t* time, std::int32_t* client) {
  const char* p = line;
  const char* keyword;
  std::size_t keywordLen;
  return logfields::ScanHead(p, time, &keyword, &keywordLen) && logfields::ScanInt(p, client);
}

bool IsSlot(std::int32_t client) { return client >= 0 && client < MAX_SLOTS; }

// The name of a "ClientUserinfoChanged:" line, cleaned: colour codes, control
// bytes, bytes of 0x80 and above and angle brackets dropped, at most
// PLAYER_NAME_LEN - 1 characters. Returns false when the line holds no '\'.
bool CleanUserinfoName(const char* line, char (&name)[PLAYER_NAME_LEN]) {
  const char* p = std::strchr(line, '\\');
  if (!p) return false;
  ++p;
  int n = 0;
  for (;;) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\0' || c == '\\') break;
    if (c == '^') {
      if (p[1] == '\0') break;
      p += 2;
      continue;
    }
    ++p;
    if (c < 0x20 || c >= 0x80 || c == '<' || c == '>') continue;
    if (n == PLAYER_NAME_LEN - 1) break;
    name[n++] = static_cast<char>(c);
  }
  name[n] = '\0';
  return true;
}

void ClearSlotKeepingName(PlayerRecord& slot) {
  char name[PLAYER_NAME_LEN];
  std::memcpy(name, slot.szName, sizeof name);
  std::memset(&slot, 0, sizeof slot);
  std::memcpy(slot.szName, name, sizeof name);
}

// Name index of the player table, so that FindPlayer costs a hash and a
// compare instead of a walk over up to 4096 names: open addressing over
// the first g_indexedCount records, each slot holding a player index + 1
// (0 = empty). It is rebuilt whenever g_playerCount differs from the count
// it was built for (a new pass, records filled in by hand); OnGameEnd adds
// each record it creates. Every candidate is compared in full, and a name
// that several records share is indexed at its first record only.
constexpr std::uint32_t kNameIndexSize = 2 * MAX_PLAYERS;  // a power of two
std::int16_t g_nameIndex[kNameIndexSize];
int g_indexedCount = -1;

std::uint32_t NameHash(const char* name, std::size_t cap) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < cap && name[i] != '\0'; ++i) {
    h = (h ^ static_cast<unsigned char>(name[i])) * 16777619u;
  }
  return h;
}

// The index slot of name: the slot of its record, or the empty slot that
// ends its probe.
std::uint32_t NameSlot(const char* name, std::size_t cap) {
  std::uint32_t slot = NameHash(name, cap) & (kNameIndexSize - 1);
  while (g_nameIndex[slot] != 0 &&
         std::strncmp(g_players[g_nameIndex[slot] - 1].szName, name, cap) != 0) {
    slot = (slot + 1) & (kNameIndexSize - 1);
  }
  return slot;
}

void IndexPlayer(int player) {
  std::uint32_t slot = NameSlot(g_players[player].szName, PLAYER_NAME_LEN);
  if (g_nameIndex[slot] == 0) g_nameIndex[slot] = static_cast<std::int16_t>(player + 1);
}

void RebuildNameIndex() {
  std::memset(g_nameIndex, 0, sizeof g_nameIndex);
  int count = g_playerCount < 0 ? 0 : (g_playerCount > MAX_PLAYERS ? MAX_PLAYERS : g_playerCount);
  for (int i = 0; i < count; ++i) IndexPlayer(i);
  g_indexedCount = g_playerCount;
}

}  // namespace

void ResetStats() {
  std::memset(g_players, 0, sizeof g_players);
  std::memset(g_gameSlots, 0, sizeof g_gameSlots);
  std::memset(g_playerOrder, 0, sizeof g_playerOrder);
  std::memset(g_railerOrder, 0, sizeof g_railerOrder);
  std::memset(g_rocketOrder, 0, sizeof g_rocketOrder);
  std::memset(g_clans, 0, sizeof g_clans);
  std::memset(g_clanOrder, 0, sizeof g_clanOrder);
  g_playerCount = 0;
  g_clanCount = 0;
  g_gameAccounted = 0;
  g_indexedCount = -1;
}

int FindPlayer(const char* name) {
  if (g_indexedCount != g_playerCount) RebuildNameIndex();
  if (std::strlen(name) >= PLAYER_NAME_LEN) {
    // Longer than any record holds: only an unterminated record could match.
    for (int i = 0; i < g_playerCount; ++i) {
      if (std::strcmp(g_players[i].szName, name) == 0) return i;
    }
    return -1;
  }
  int entry = g_nameIndex[NameSlot(name, PLAYER_NAME_LEN)];
  return entry == 0 ? -1 : entry - 1;
}

void MergeSlotIntoPlayer(int player, int slot) {
  PlayerRecord& p = g_players[player];
  const PlayerRecord& s = g_gameSlots[slot];
  AddSaturated(p.nFrags, s.nFrags);
  AddSaturated(p.nSeconds, static_cast<std::int64_t>(s.nEndTime) - s.nBeginTime);
  for (int c = 0; c < WEAPON_CLASSES; ++c) AddSaturated(p.anKills[c], s.anKills[c]);
}

void OnInitGame(const char*) {
  std::memset(g_gameSlots, 0, sizeof g_gameSlots);
  g_gameAccounted = 0;
  g_progressPos += 5;
  if (g_progressPos > 100) g_progressPos = 0;
  if (g_progressDlg) g_progressDlg->m_progress.SetPos(g_progressPos);
}

void OnGameEnd(const char* line) {
  if (g_gameAccounted == 1) return;
  const char* p = line;
  std::int32_t t = 0;
  if (!logfields::ScanTime(p, &t)) return;
  for (int s = 0; s < MAX_SLOTS; ++s) {
    PlayerRecord& slot = g_gameSlots[s];
    if (slot.szName[0] == '\0' || slot.nBeginTime == 0) continue;
    if (slot.nEndTime == 0) slot.nEndTime = t;
    if (static_cast<std::int64_t>(slot.nEndTime) - slot.nBeginTime < 60) continue;
    int player = FindPlayer(slot.szName);
    if (player >= 0) {
      MergeSlotIntoPlayer(player, s);
    } else if (g_playerCount < MAX_PLAYERS) {
      player = g_playerCount;
      fw::CopyText(g_players[player].szName, fw::FieldText(slot.szName));
      ExtractClanTag(player);
      MergeSlotIntoPlayer(player, s);
      ++g_playerCount;
      if (g_indexedCount == player) {
        IndexPlayer(player);
        g_indexedCount = g_playerCount;
      }
    }
  }
  g_gameAccounted = 1;
}

void OnClientBegin(const char* line) {
  std::int32_t t, n;
  if (!ScanClientLine(line, &t, &n) || !IsSlot(n)) return;
  ClearSlotKeepingName(g_gameSlots[n]);
  g_gameSlots[n].nBeginTime = t;
}

void OnClientDisconnect(const char* line) {
  std::int32_t t, n;
  if (!ScanClientLine(line, &t, &n) || !IsSlot(n)) return;
  g_gameSlots[n].nEndTime = t;
}

void OnClientUserinfoChanged(const char* line) {
  std::int32_t t, n;
  if (!ScanClientLine(line, &t, &n) || !IsSlot(n)) return;
  char name[PLAYER_NAME_LEN];
  if (!CleanUserinfoName(line, name)) return;
  PlayerRecord& slot = g_gameSlots[n];
  if (std::strncmp(slot.szName, name, PLAYER_NAME_LEN) == 0) return;
  std::memset(&slot, 0, sizeof slot);
  fw::CopyText(slot.szName, name);
}

void OnKill(const char* line) {
  const char* p = line;
  std::int32_t t;
  const char* keyword;
  std::size_t keywordLen;
  std::int32_t killer, victim, means;
  if (!logfields::ScanHead(p, &t, &keyword, &keywordLen) || !logfields::ScanInt(p, &killer) ||
      !logfields::ScanInt(p, &victim) || !logfields::ScanInt(p, &means)) {
    return;
  }
  if (!IsSlot(victim) || killer < 0) return;
  if (killer >= MAX_SLOTS) killer = victim;
  WeaponClass c = (means >= 0 && means < MEANS_OF_DEATH) ? g_meansOfDeathClass[means]
                                                         : WEAPON_UNKNOWN;
  if (killer == victim) c = WEAPON_SUICIDE;
  PlayerRecord& slot = g_gameSlots[killer];
  if (c == WEAPON_SUICIDE) {
    AddSaturated(slot.nFrags, -1);
  } else if (c != WEAPON_TELEFRAG) {
    AddSaturated(slot.nFrags, 1);
  }
  AddSaturated(slot.anKills[c], 1);
}

void OnIgnoredEvent(const char*) {}
