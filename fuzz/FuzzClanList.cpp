// The clan list file from arbitrary bytes. Players are made whose clan tags
// are the input's first tokens (plus two fixed ones), so that records can
// name real clans; then the rankings and the clan list reader run and the
// pages are written. Checks that every clan text stays inside its field.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/Text.h"
#include "fuzz/FuzzSupport.h"
#include "settings/Settings.h"
#include "stats/LogReader.h"
#include "stats/PlayerStats.h"
#include "stats/StatsHtml.h"

namespace {

using brixfuzz::Check;
using brixfuzz::Terminated;
using brixfuzz::FixedClock;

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

// The tags of the complete four-token records of the list, each up to its
// first NUL (where a C string comparison stops).
std::vector<std::string> RecordTags(std::string_view bytes) {
  std::vector<std::string> tokens;
  std::size_t p = 0;
  while (p < bytes.size()) {
    while (p < bytes.size() && IsSpace(bytes[p])) ++p;
    std::size_t start = p;
    while (p < bytes.size() && !IsSpace(bytes[p])) ++p;
    if (p > start) tokens.emplace_back(bytes.substr(start, p - start));
  }
  std::vector<std::string> tags;
  for (std::size_t r = 0; r + 4 <= tokens.size(); r += 4) tags.push_back(tokens[r].c_str());
  return tags;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string gameDir = brixfuzz::ScratchDir().MakeDir("game");
  static const std::string listPath =
      brixfuzz::ScratchDir().MakeDir("game/vexmoor") + "/clanlist.txt";
  static const std::string pageDir = brixfuzz::ScratchDir().MakeDir("pages");
  SetStatsClock(FixedClock);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(brix::test::WriteFile(listPath, bytes), "writing the input file");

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
  // Only a record whose tag is exactly a clan's tag names that clan.
  const std::vector<std::string> tags = RecordTags(bytes);
  for (int c = 0; c < g_clanCount; ++c) {
    const ClanRecord& clan = g_clans[c];
    if (clan.szName[0] == '\0' && clan.szHomePage[0] == '\0' && clan.szEmail[0] == '\0') continue;
    bool named = false;
    for (const std::string& tag : tags) named = named || tag == clan.szTag;
    Check(named, "a clan is named only by a record with its exact tag");
  }
  WriteStatsPages();
  Check(g_htmlOut == nullptr, "no page left open");
  Check(brix::test::ReadFile(listPath) == bytes, "the clan list is only read");
  return 0;
}
