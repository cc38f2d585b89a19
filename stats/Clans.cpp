// Clans: tags taken from player names, members, rankings and the clan list.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "framework/core/NameResolver.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "stats/PlayerStats.h"

namespace {

bool IsTagChar(char c) {
  for (const char* t = g_clanTagChars; *t != static_cast<char>(0xFF); ++t) {
    if (*t == c) return true;
  }
  return false;
}

bool TagEquals(const char (&tag)[CLAN_TAG_LEN], const char* other) {
  return std::strncmp(tag, other, CLAN_TAG_LEN) == 0;
}

// Reads the white-space separated tokens of the clan list file in blocks;
// a token longer than its field is cut to the field.
class TokenReader {
 public:
  explicit TokenReader(std::FILE* file) : file_(file) {}

  // Copies the next token into dst[0..cap) (cut and terminated); false at
  // the end of the file.
  bool Next(char* dst, std::size_t cap) {
    int c;
    do {
      c = Get();
      if (c == EOF) return false;
    } while (IsSpace(c));
    std::size_t n = 0;
    do {
      if (n + 1 < cap) dst[n++] = static_cast<char>(c);
      c = Get();
    } while (c != EOF && !IsSpace(c));
    dst[n] = '\0';
    return true;
  }

 private:
  static bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

  int Get() {
    if (pos_ == len_) {
      len_ = std::fread(buf_, 1, sizeof buf_, file_);
      pos_ = 0;
      if (len_ == 0) return EOF;
    }
    return static_cast<unsigned char>(buf_[pos_++]);
  }

  std::FILE* file_;
  char buf_[65536];
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
};

// Names, home pages and e-mail addresses from <game dir>/vexmoor/clanlist.txt:
// records of four tokens (tag, name, home page, e-mail), in file order, a
// later record overwriting an earlier one; "none" leaves an address alone.
// An incomplete last record is ignored; a missing file changes nothing. The
// list is opened through the resolver, never waiting: a list that is there
// but refused (a pipe, a device, a directory, another user's link on its
// way, no permission) is read as no list, and named in *unread when given.
void ReadClanList(std::vector<FileFailure>* unread) {
  std::string path =
      fw::JoinPath(fw::JoinPath(fw::FieldText(g_settings.szGameDir), "vexmoor"), "clanlist.txt");
  std::string reason;
  int error = 0;
  const int fd = fw::OpenForReading(path, &reason, &error);
  if (fd < 0) {
    // ENOENT, ENOTDIR: no list there (its name or a directory on the way is
    // missing, or no directory).
    if (error != ENOENT && error != ENOTDIR && unread) unread->push_back({FileAccess::kRead, path, reason});
    return;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    if (unread) unread->push_back({FileAccess::kRead, path, fw::ErrorText(errno)});
    close(fd);
    return;
  }
  auto reader = std::make_unique<TokenReader>(file);
  // The tag keeps one byte more than a clan tag can hold, so a tag token
  // longer than 7 characters, cut, still equals no clan's tag.
  char tag[CLAN_TAG_LEN + 1], name[32], homePage[128], email[20];
  while (reader->Next(tag, sizeof tag) && reader->Next(name, sizeof name) &&
         reader->Next(homePage, sizeof homePage) && reader->Next(email, sizeof email)) {
    for (int c = 0; c < g_clanCount; ++c) {
      ClanRecord& clan = g_clans[c];
      if (!TagEquals(clan.szTag, tag)) continue;
      fw::CopyText(clan.szName, name);
      if (std::strcmp(homePage, "none") != 0) fw::CopyText(clan.szHomePage, homePage);
      if (std::strcmp(email, "none") != 0) fw::CopyText(clan.szEmail, email);
    }
  }
  std::fclose(file);
}

}  // namespace

void ExtractClanTag(int player) {
  PlayerRecord& p = g_players[player];
  const char* name = p.szName;
  int len = static_cast<int>(fw::FieldLength(name, PLAYER_NAME_LEN));
  int last = len - 1;
  while (last >= 0 && !IsTagChar(name[last])) --last;
  if (last < 0) return;
  int first = 0;
  while (!IsTagChar(name[first])) ++first;
  if (last - first + 1 >= 8) return;

  int tagStart, tagLen;
  if (first == last) {
    int before = first, after = len - first - 1;
    if (before <= after) {
      tagStart = 0;
      tagLen = before;
    } else {
      tagStart = first + 1;
      tagLen = after;
    }
  } else {
    tagStart = first + 1;
    tagLen = last - first - 1;
  }
  if (tagLen == 0 || tagLen > CLAN_TAG_LEN - 1) return;

  fw::CopyText(p.szTag, std::string_view(name + tagStart, static_cast<std::size_t>(tagLen)));
  if (AddClanMember(player, p.szTag)) return;
  if (g_clanCount >= MAX_CLANS) return;
  ClanRecord& clan = g_clans[g_clanCount];
  fw::CopyText(clan.szTag, fw::FieldText(p.szTag));
  clan.anMembers[0] = player;
  clan.anMembers[1] = -1;
  clan.nMembers = 1;
  ++g_clanCount;
}

int AddClanMember(int player, const char* tag) {
  for (int c = 0; c < g_clanCount; ++c) {
    ClanRecord& clan = g_clans[c];
    if (!TagEquals(clan.szTag, tag)) continue;
    if (clan.nMembers < MAX_CLAN_MEMBERS) {
      clan.anMembers[clan.nMembers] = player;
      clan.anMembers[clan.nMembers + 1] = -1;
      ++clan.nMembers;
    }
    return 1;
  }
  return 0;
}

void RankClanMembers(std::vector<FileFailure>* unread) {
  for (int c = 0; c < g_clanCount; ++c) {
    ClanRecord& clan = g_clans[c];
    int k = clan.nMembers < 3 ? clan.nMembers : 3;
    if (k <= 0) {
      clan.fAverageRank = 0.0f;
      continue;
    }
    int ranks[3] = {9999, 9999, 9999};
    for (int m = 0; m < clan.nMembers && m < MAX_CLAN_MEMBERS && clan.anMembers[m] != -1; ++m) {
      int member = clan.anMembers[m];
      int rank = g_players[member].nRank;
      int slot = 0;
      while (slot < k && ranks[slot] < rank) ++slot;
      if (slot == k) continue;
      for (int j = k - 1; j > slot; --j) {
        ranks[j] = ranks[j - 1];
        clan.anTopMembers[j] = clan.anTopMembers[j - 1];
      }
      ranks[slot] = rank;
      clan.anTopMembers[slot] = member;
    }
    float sum = 0.0f;
    for (int j = 0; j < k; ++j) sum += static_cast<float>(ranks[j]);
    clan.fAverageRank = sum / static_cast<float>(k);
  }
  ReadClanList(unread);
}

void OrderClans() {
  int next = 0;
  for (int group = 0; group < 3; ++group) {
    for (int c = 0; c < g_clanCount; ++c) {
      int n = g_clans[c].nMembers;
      bool inGroup = group == 0 ? n >= 3 : (group == 1 ? n == 2 : n == 1);
      g_clans[c].bOrdered = inGroup ? 0 : 1;
    }
    for (int round = 0; round < g_clanCount; ++round) {
      float best = 10000.0f;
      int pick = -1;
      for (int c = 0; c < g_clanCount; ++c) {
        if (g_clans[c].bOrdered == 0 && g_clans[c].fAverageRank <= best) {
          pick = c;
          best = g_clans[c].fAverageRank;
        }
      }
      if (pick < 0 || next >= MAX_CLANS) break;
      g_clanOrder[next++] = static_cast<std::int16_t>(pick);
      g_clans[pick].bOrdered = 1;
    }
  }
}

int FindPlayerClan(const PlayerRecord& player) {
  for (int c = 0; c < g_clanCount; ++c) {
    if (TagEquals(g_clans[c].szTag, player.szTag)) return c;
  }
  return -1;
}
