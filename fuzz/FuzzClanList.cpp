// The clan list file from arbitrary bytes. Players are made whose clan tags
// are the input's first tokens (plus two fixed ones), so that records can
// name real clans; then the rankings and the clan list reader run and the
// pages are written. Checks that every clan text stays inside its field.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "framework/core/Text.h"
#include "fuzz/FuzzSupport.h"
#include "settings/Settings.h"
#include "stats/LogReader.h"
#include "stats/PlayerStats.h"
#include "stats/StatsHtml.h"

namespace {

using brixfuzz::Check;

template <std::size_t N>
bool Terminated(const char (&field)[N]) {
  return fw::FieldLength(field, N) < N;
}

std::time_t FixedClock() { return 1000000000; }

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Credits a player "<tag>|xxxxxxxx": one separator and a longer right side,
// so the tag is the text before it.
void AddPlayer(std::string_view tag) {
  const int i = g_playerCount;
  std::string name = std::string(tag.substr(0, CLAN_TAG_LEN - 1)) + "|xxxxxxxx" + std::to_string(i);
  fw::CopyText(g_players[i].szName, name);
  g_players[i].nSeconds = 3600;
  g_players[i].nFrags = i;
  g_players[i].anKills[WEAPON_RAILGUN] = i % 3;
  ExtractClanTag(i);
  ++g_playerCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string gameDir = brixfuzz::MakeDir("game");
  static const std::string listPath = brixfuzz::MakeDir("game/vexmoor") + "/clanlist.txt";
  static const std::string pageDir = brixfuzz::MakeDir("pages");
  SetStatsClock(FixedClock);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  brixfuzz::WriteFile(listPath, bytes);

  ResetStats();
  AddPlayer("ABC");
  AddPlayer("none");
  // Every fourth token starts a record: its tag becomes a clan.
  std::size_t p = 0;
  for (int token = 0; token < 32 && p < bytes.size(); ++token) {
    while (p < bytes.size() && IsSpace(bytes[p])) ++p;
    std::size_t start = p;
    while (p < bytes.size() && !IsSpace(bytes[p])) ++p;
    if (p > start && token % 4 == 0) AddPlayer(bytes.substr(start, p - start));
  }

  fw::CopyText(g_settings.szGameDir, gameDir);
  fw::CopyText(g_settings.szLogDir, pageDir);
  ComputeStats();
  for (int c = 0; c < g_clanCount; ++c) {
    const ClanRecord& clan = g_clans[c];
    Check(Terminated(clan.szName) && Terminated(clan.szTag) && Terminated(clan.szHomePage) &&
              Terminated(clan.szEmail),
          "clan texts terminated inside their fields");
  }
  WriteStatsPages();
  Check(g_htmlOut == nullptr, "no page left open");
  Check(brixfuzz::ReadFile(listPath) == bytes, "the clan list is only read");
  return 0;
}
