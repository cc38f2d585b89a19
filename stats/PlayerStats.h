// Player, slot and clan tables of the statistics pass, with the rankings.
//
// A pass runs ResetStats, feeds every log line to the handlers of the event
// table (LogReader.h), then ComputeStats (RankPlayers, RankRailers,
// RankRocketeers, RankClanMembers, OrderClans) and at last the page writer
// (StatsHtml.h), which reads these tables.
//
// Times and counts taken from a log are held within the int range: a hostile
// line (a time of 99999999:99, a client number of 2^31) can neither overflow
// a sum nor reach outside a table.
#pragma once

#include <cstdint>
#include <vector>

#include "stats/PassReport.h"

enum WeaponClass : std::int32_t {
  WEAPON_GAUNTLET = 0,
  WEAPON_MACHINEGUN,
  WEAPON_SHOTGUN,
  WEAPON_GRENADE,
  WEAPON_ROCKET,
  WEAPON_LIGHTNING,
  WEAPON_RAILGUN,
  WEAPON_PLASMA,
  WEAPON_BFG,
  WEAPON_TELEFRAG,
  WEAPON_SUICIDE,
  WEAPON_UNKNOWN,
};
inline constexpr int WEAPON_CLASSES = 12;
inline constexpr int MEANS_OF_DEATH = 23;

inline constexpr int MAX_SLOTS = 64;
inline constexpr int MAX_PLAYERS = 4096;
inline constexpr int MAX_CLANS = 4096;
inline constexpr int MAX_CLAN_MEMBERS = 16;
inline constexpr int TOP_LIST_LEN = 100;
inline constexpr int PLAYER_NAME_LEN = 32;
inline constexpr int CLAN_TAG_LEN = 8;

// One record type for the per-game slots and the cumulative players.
struct PlayerRecord {
  char szName[PLAYER_NAME_LEN];
  char szTag[CLAN_TAG_LEN];
  std::int16_t bPicked;
  std::int16_t nRank;
  float fFragsPerHour;
  std::int32_t nFrags;
  std::int32_t nSeconds;
  std::int32_t nBeginTime;
  std::int32_t nEndTime;
  std::int32_t anKills[WEAPON_CLASSES];
};

struct ClanRecord {
  char szName[32];
  char szTag[CLAN_TAG_LEN];
  char szHomePage[128];
  char szEmail[20];
  std::int32_t nMembers;
  std::int32_t anTopMembers[3];
  std::int32_t anMembers[MAX_CLAN_MEMBERS + 1];
  std::int32_t bOrdered;
  float fAverageRank;
};

extern const char* const g_weaponNames[WEAPON_CLASSES];
extern const WeaponClass g_meansOfDeathClass[MEANS_OF_DEATH];

extern PlayerRecord g_gameSlots[MAX_SLOTS];
extern PlayerRecord g_players[MAX_PLAYERS];
extern int g_playerCount;
extern int g_gameAccounted;

extern ClanRecord g_clans[MAX_CLANS];
extern int g_clanCount;
extern std::int16_t g_clanOrder[MAX_CLANS];
extern const char g_clanTagChars[6];  // [ ] { } | then the end mark 0xFF

extern std::int16_t g_playerOrder[MAX_PLAYERS];
extern std::int16_t g_railerOrder[TOP_LIST_LEN];
extern std::int16_t g_rocketOrder[TOP_LIST_LEN];
extern float g_playerRate[MAX_PLAYERS];

// Game accounting.
void ResetStats();
// The first of the g_playerCount records named exactly name, or -1. Looks
// names up in an index that follows g_playerCount and ResetStats: code that
// renames records in use by hand, outside a pass, calls ResetStats first or
// changes g_playerCount after.
int FindPlayer(const char* name);
void MergeSlotIntoPlayer(int player, int slot);

// Log event handlers; each takes the whole line without its '\n'.
void OnInitGame(const char* line);
void OnGameEnd(const char* line);
void OnClientBegin(const char* line);
void OnClientDisconnect(const char* line);
void OnClientUserinfoChanged(const char* line);
void OnKill(const char* line);
void OnIgnoredEvent(const char* line);

// Clans.
void ExtractClanTag(int player);
int AddClanMember(int player, const char* tag);
// Ranks the clans' members, then takes the clans' names, home pages and
// e-mail addresses from <game dir>/vexmoor/clanlist.txt. A missing list
// changes nothing. One that is there but cannot be read (no regular file,
// another user's link on its way, no permission) is not read either: the
// clans keep empty names, and it is added to *unread (when given) with the
// reason, for the pass's closing box. The list is opened without waiting.
void RankClanMembers(std::vector<FileFailure>* unread = nullptr);
void OrderClans();
int FindPlayerClan(const PlayerRecord& player);

// Rankings and awards. RankPlayers places every credited player exactly
// once, however low its rate; the awards expect at least one credited player.
void RankPlayers();
void RankRailers();
void RankRocketeers();
int TopRailer(float* rate);
int MostSuicides(float* rate);
int MostBfgKills(float* rate);
// A random credited player with positive frags per hour, or -1 when there
// is none.
int PickFeaturedPlayer();
