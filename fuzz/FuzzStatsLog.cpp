// The statistics pass over arbitrary log bytes, then the page writer. The
// input is split at each "#next-log#" into up to four files of a scratch
// log directory (0.log .. 3.log, the rest of the input in the last). Checks
// the tables' counts and texts after the pass, that pstats.htm was written,
// that a second pass gives the same tables, and that a config.dmc saved
// before is left byte for byte as it was.
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "framework/core/Text.h"
#include "fuzz/FuzzSupport.h"
#include "settings/Settings.h"
#include "stats/LogReader.h"
#include "stats/PlayerStats.h"
#include "stats/StatsHtml.h"
#include "tests/support/SettingsState.h"

namespace {

using brixfuzz::Check;
using brixfuzz::Terminated;
using brixfuzz::FixedClock;

void CheckTables() {
  Check(g_playerCount >= 0 && g_playerCount <= MAX_PLAYERS, "player count in range");
  std::set<std::string_view> names;
  for (int i = 0; i < g_playerCount; ++i) {
    const PlayerRecord& p = g_players[i];
    Check(names.insert(fw::FieldText(p.szName)).second, "every credited name is held once");
    Check(Terminated(p.szName) && p.szName[0] != '\0', "credited names terminated, not empty");
    Check(Terminated(p.szTag), "player tags terminated");
    Check(p.nSeconds >= 60, "credited players played a minute or more");
    Check(p.nRank >= 0 && p.nRank < g_playerCount, "ranks within the players");
  }
  for (int s = 0; s < MAX_SLOTS; ++s) Check(Terminated(g_gameSlots[s].szName), "slot names terminated");
  Check(g_clanCount >= 0 && g_clanCount <= MAX_CLANS, "clan count in range");
  for (int c = 0; c < g_clanCount; ++c) {
    const ClanRecord& clan = g_clans[c];
    Check(clan.nMembers >= 1 && clan.nMembers <= MAX_CLAN_MEMBERS, "clan sizes in range");
    Check(Terminated(clan.szTag) && clan.szTag[0] != '\0', "clan tags terminated, not empty");
    for (int m = 0; m < clan.nMembers; ++m)
      Check(clan.anMembers[m] >= 0 && clan.anMembers[m] < g_playerCount, "members are players");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string logDir = brixfuzz::ScratchDir().MakeDir("logs");
  static const std::string gameDir = brixfuzz::ScratchDir().MakeDir("game");
  static const std::string programDir = brixfuzz::ScratchDir().MakeDir("program");
  static const std::string config = [] {
    brix::test::ResetSettingsState(programDir);
    SaveSettings();
    return brix::test::ReadFile(programDir + "/config.dmc");
  }();
  SetStatsClock(FixedClock);

  brix::test::ClearDir(logDir);
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kSplit = "#next-log#";
  for (int file = 0; file < 4; ++file) {
    std::size_t cut = file < 3 ? rest.find(kSplit) : std::string_view::npos;
    std::string_view part = rest.substr(0, cut);
    Check(brix::test::WriteFile(logDir + "/" + std::to_string(file) + ".log", part),
          "writing the input file");
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + kSplit.size());
  }

  g_programDir = programDir;
  fw::CopyText(g_settings.szLogDir, logDir);
  fw::CopyText(g_settings.szGameDir, gameDir);
  RunPlayerStats();

  CheckTables();
  Check(!brix::test::ReadFile(logDir + "/pstats.htm").empty(), "pstats.htm written");

  // A second pass over the same logs credits the same players and forms the
  // same clans (checked on the smaller inputs, where it costs little).
  if (size <= 4096) {
    const std::string players(reinterpret_cast<const char*>(g_players),
                              sizeof(PlayerRecord) * static_cast<std::size_t>(g_playerCount));
    const std::string clans(reinterpret_cast<const char*>(g_clans),
                            sizeof(ClanRecord) * static_cast<std::size_t>(g_clanCount));
    RunPlayerStats();
    Check(std::string(reinterpret_cast<const char*>(g_players),
                      sizeof(PlayerRecord) * static_cast<std::size_t>(g_playerCount)) == players,
          "a second pass credits the same players");
    Check(std::string(reinterpret_cast<const char*>(g_clans),
                      sizeof(ClanRecord) * static_cast<std::size_t>(g_clanCount)) == clans,
          "a second pass forms the same clans");
  }
  Check(g_htmlOut == nullptr && g_currentLog == nullptr, "no page or log left open");
  Check(brix::test::ReadFile(programDir + "/config.dmc") == config, "config.dmc untouched");
  return 0;
}
