// Clans: tags from names, membership, member ranking, the clan list file
// and the display order.

#include <gtest/gtest.h>

#include <string>

#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "stats/PlayerStats.h"
#include "tests/support/SettingsState.h"
#include "tests/support/TempDir.h"

namespace {

// Creates a player record as crediting does: name, then its clan tag.
int Credit(const std::string& name, int rank = 0) {
  // Takes the next free index and fills the name, 60 seconds and the rank before ExtractClanTag,
  // since the tag is derived from the stored name.
  int i = g_playerCount++;
  fw::CopyText(g_players[i].szName, name);
  g_players[i].nSeconds = 60;
  g_players[i].nRank = static_cast<std::int16_t>(rank);
  ExtractClanTag(i);
  return i;
}

class Clans : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStats();
    // Points the settings state and the game directory at the temporary folder, so the clan list
    // file is looked up there.
    brix::test::ResetSettingsState(game.path());
    fw::CopyText(g_settings.szGameDir, game.path());
  }
  brix::test::TempDir game;
};

TEST_F(Clans, TagsFromNames) {
  struct Case {
    const char* name;
    const char* tag;  // "" for no clan
  } cases[] = {
      {"[ABC]Bob", "ABC"},    {"ABC|Bob", "ABC"},        {"Bob|ABC", "Bob"},
      {"Bobby|ABC", "ABC"},   {"[ABCDE]Bob", "ABCDE"},   {"[ABCDEF]Bob", ""},
      {"[A]B[C]x", "A]B[C"},  {"{ABC]x", "ABC"},         {"[]Bob", ""},
      {"Bob|", ""},           {"|Bob", ""},              {"ABCDEFGH|IJKLMNOPQ", ""},
      {"Bob", ""},            {"ABCDEFG|IJKLMNOPQ", "ABCDEFG"}, {"x}", ""},
      {"|", ""},              {"a{b", "a"},              {"Bo b[x] ", "x"},
  };
  // From the cases: a bracketed tag of five letters is kept but six gives none, "ABCDEFG|" keeps
  // seven letters while "ABCDEFGH|" gives none, and "Bob|ABC" keeps "Bob" but "Bobby|ABC" keeps
  // "ABC".
  for (const Case& c : cases) {
    ResetStats();
    int p = Credit(c.name);
    EXPECT_STREQ(g_players[p].szTag, c.tag) << c.name;
    // A non-empty tag founds clan 0 on a fresh table; an empty tag founds none, and FindPlayerClan
    // answers -1.
    EXPECT_EQ(g_clanCount, c.tag[0] ? 1 : 0) << c.name;
    EXPECT_EQ(FindPlayerClan(g_players[p]), c.tag[0] ? 0 : -1) << c.name;
  }
}

TEST_F(Clans, MembersJoinUpToSixteen) {
  int bob = Credit("[ABC]Bob");
  int tom = Credit("ABC|Tom");
  ASSERT_EQ(g_clanCount, 1);
  EXPECT_EQ(g_clans[0].nMembers, 2);
  EXPECT_EQ(g_clans[0].anMembers[0], bob);
  EXPECT_EQ(g_clans[0].anMembers[1], tom);
  EXPECT_EQ(g_clans[0].anMembers[2], -1);
  // Fifteen more members make 16. The 16th member is player index 15, the second to last credited,
  // and the last one credited is left out of the list.
  for (int i = 0; i < 15; ++i) Credit("[ABC]p" + std::to_string(i));
  EXPECT_EQ(g_clans[0].nMembers, 16);
  EXPECT_EQ(g_clans[0].anMembers[15], g_playerCount - 2);
  EXPECT_EQ(g_clans[0].anMembers[16], -1);
  // The 17th bears the tag and finds the clan, but is in no member list.
  EXPECT_STREQ(g_players[g_playerCount - 1].szTag, "ABC");
  EXPECT_EQ(FindPlayerClan(g_players[g_playerCount - 1]), 0);
  // AddClanMember answers 1 for the clan's own tag even with the list full, and 0 for "abc", so
  // tags compare case-sensitively; the count stays 16.
  EXPECT_EQ(AddClanMember(0, "ABC"), 1);
  EXPECT_EQ(AddClanMember(0, "abc"), 0);
  EXPECT_EQ(g_clans[0].nMembers, 16);
}

TEST_F(Clans, ClanTableFull) {
  // The table is filled with the tags "0" up to MAX_CLANS-1. The new tag "new" is stored on the
  // player but founds no clan, while "77" still finds clan 77.
  g_clanCount = MAX_CLANS;
  for (int c = 0; c < MAX_CLANS; ++c) std::snprintf(g_clans[c].szTag, CLAN_TAG_LEN, "%d", c);
  int p = Credit("[new]One");
  EXPECT_EQ(g_clanCount, MAX_CLANS);
  EXPECT_STREQ(g_players[p].szTag, "new");
  EXPECT_EQ(FindPlayerClan(g_players[p]), -1);
  int q = Credit("[77]Two");
  EXPECT_EQ(FindPlayerClan(g_players[q]), 77);
}

TEST_F(Clans, TopMembersAndAverage) {
  const int ranks[] = {10, 3, 7, 1, 20};
  int members[5];
  // With ranks 10, 3, 7, 1 and 20, the three lowest ranks lead: m3 (1), m1 (3), m2 (7). The
  // average is taken over these three: (1+3+7)/3 = 11/3.
  for (int i = 0; i < 5; ++i) members[i] = Credit("[C]m" + std::to_string(i), ranks[i]);
  RankClanMembers();
  EXPECT_EQ(g_clans[0].anTopMembers[0], members[3]);
  EXPECT_EQ(g_clans[0].anTopMembers[1], members[1]);
  EXPECT_EQ(g_clans[0].anTopMembers[2], members[2]);
  EXPECT_FLOAT_EQ(g_clans[0].fAverageRank, 11.0f / 3.0f);
}

TEST_F(Clans, Order) {
  // Founded in this order: A (3, avg 100), B (2, avg 0.5), C (1, rank 0),
  // D (3, avg 100), E (2, avg 7).
  Credit("[A]1", 99); Credit("[A]2", 100); Credit("[A]3", 101);
  Credit("[B]1", 0); Credit("[B]2", 1);
  Credit("[C]1", 0);
  Credit("[D]1", 100); Credit("[D]2", 99); Credit("[D]3", 101);
  Credit("[E]1", 6); Credit("[E]2", 8);
  RankClanMembers();
  OrderClans();
  ASSERT_EQ(g_clanCount, 5);
  // Clan C has one member of rank 0, so its average is 0.
  EXPECT_FLOAT_EQ(g_clans[2].fAverageRank, 0.0f);
  // The expected order puts more members first (3, 3, 2, 2, 1). Between B and E the lower average
  // comes first, and between D and A, whose averages are equal, the later-founded clan comes
  // first.
  const std::int16_t want[] = {3, 0, 1, 4, 2};  // D before A: equal averages, later first
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g_clanOrder[i], want[i]) << i;
}

TEST_F(Clans, ClanListFile) {
  Credit("[ABC]Bob");
  Credit("[XY]Ann");
  Credit("[none]Zed");
  // Records are read as whitespace-separated tag, name, homepage and email, so spaces, tabs and
  // line ends all separate them; QQ matches no clan and changes nothing.
  game.Write("vexmoor/clanlist.txt",
             "ABC Alpha_Squad\n  http://alpha.example\talpha@example.org\n"
             "QQ Nobody http://q.example q@q\n"
             "ABC Alpha_Two none none\r\n"
             "none none None NONE\n"
             "XY " + std::string(40, 'n') + " " + std::string(200, 'h') + " " + std::string(30, 'e') +
             "\nXY Late");
  RankClanMembers();
  // The second ABC record replaces the name, but its lower-case "none" fields leave the first
  // record's homepage and email in place.
  EXPECT_STREQ(g_clans[0].szName, "Alpha_Two");
  EXPECT_STREQ(g_clans[0].szHomePage, "http://alpha.example");
  EXPECT_STREQ(g_clans[0].szEmail, "alpha@example.org");
  // Long tokens are cut to their fields; the incomplete last record is ignored.
  EXPECT_EQ(std::string(g_clans[1].szName), std::string(31, 'n'));
  EXPECT_EQ(std::string(g_clans[1].szHomePage), std::string(127, 'h'));
  EXPECT_EQ(std::string(g_clans[1].szEmail), std::string(19, 'e'));
  // "none" is a name, and only in lower case no address.
  EXPECT_STREQ(g_clans[2].szName, "none");
  EXPECT_STREQ(g_clans[2].szHomePage, "None");
  EXPECT_STREQ(g_clans[2].szEmail, "NONE");
}

TEST_F(Clans, NoClanListFile) {
  Credit("[ABC]Bob");
  RankClanMembers();
  EXPECT_STREQ(g_clans[0].szName, "");
  EXPECT_STREQ(g_clans[0].szHomePage, "");
}

}  // namespace
