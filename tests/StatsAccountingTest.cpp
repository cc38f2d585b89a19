// Game accounting: name cleaning, the slot table, kills, crediting and the
// player cap, fed line by line through the keyword dispatch.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <sstream>
#include <string>

#include "stats/LogReader.h"
#include "stats/PlayerStats.h"

namespace {

// Hands every '\n'-ended line of text to the dispatch, as the reader does.
void Feed(const std::string& text) {
  // std::getline drops the '\n' but keeps a '\r', so the CR LF cases reach the dispatch with the
  // CR still at the end of the line.
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) DispatchLogLine(line.c_str());
}

// Builds one userinfo line whose name field is closed by the backslash of the following "t" key,
// e.g. Userinfo(3, "Bob") gives "0:01 ClientUserinfoChanged: 3 n\Bob\t\0\model\sarge" and a
// newline.
std::string Userinfo(int client, const std::string& name, const char* stamp = "0:01") {
  return std::string(stamp) + " ClientUserinfoChanged: " + std::to_string(client) + " n\\" + name +
         "\\t\\0\\model\\sarge\n";
}

// Returns null when the name has no record in g_players, so a case can check that a name was never
// credited at all.
const PlayerRecord* Player(const char* name) {
  int i = FindPlayer(name);
  return i < 0 ? nullptr : &g_players[i];
}

class Accounting : public ::testing::Test {
 protected:
  // The stats live in globals that outlast each test, so every test starts from ResetStats, and
  // the loops reset again for each case.
  void SetUp() override { ResetStats(); }
};

TEST_F(Accounting, NameCleaning) {
  struct Case {
    std::string field;  // what stands after "n\" up to the next '\'
    std::string name;
  } cases[] = {
      {"^1B^2o^3b", "Bob"},
      {"<Bob>", "Bob"},
      {std::string(40, 'x'), std::string(31, 'x')},
      {"J\xC3\xA9r\xC3\xB4me", "Jrme"},
      {"Tab\tand\x7F", "Taband\x7F"},
      {"^^x", "x"},
      {"Bob^", "Bobt"},         // the '^' takes the closing '\' with it
      {"^7", ""},
      {"A B", "A B"},
  };
  // The cases show colour codes "^x" and the angle brackets dropped, 40 characters cut to 31,
  // bytes above 127 and the tab dropped while DEL (0x7F) stays, and a leading "^^" consuming both
  // carets.
  for (const Case& c : cases) {
    ResetStats();
    Feed(Userinfo(3, c.field));
    // The client number indexes g_gameSlots directly, so the cleaned name is read back from slot
    // 3.
    EXPECT_STREQ(g_gameSlots[3].szName, c.name.c_str()) << c.field;
  }
  // '^' as the last character of the line, and a line without '\'.
  ResetStats();
  // The '^' at the end of the line removes nothing after it, and a field without a backslash
  // leaves the slot name empty.
  Feed("0:01 ClientUserinfoChanged: 4 n\\Al^\n0:01 ClientUserinfoChanged: 5 nobackslash\n");
  EXPECT_STREQ(g_gameSlots[4].szName, "Al");
  EXPECT_STREQ(g_gameSlots[5].szName, "");
  // CR of a CR LF line end is dropped from a name that ends the line.
  ResetStats();
  Feed("0:01 ClientUserinfoChanged: 6 n\\Eve\r\n");
  EXPECT_STREQ(g_gameSlots[6].szName, "Eve");
}

TEST_F(Accounting, SlotTable) {
  struct Case {
    const char* what;
    std::string log;
    const char* player;
    int seconds;  // -1: not credited
    int frags;
  } cases[] = {
      {"plain game", Userinfo(1, "Bob") + "1:00 ClientBegin: 1\n3:00 Kill: 1 2 10: x\n5:00 Exit: x\n",
       "Bob", 240, 1},
      {"same name again keeps the slot",
       Userinfo(1, "Bob") + "1:00 ClientBegin: 1\n1:30 Kill: 1 2 10: x\n" + Userinfo(1, "Bob", "2:00") +
           "5:00 Exit: x\n",
       "Bob", 240, 1},
      {"rename mid-game clears and un-begins",
       Userinfo(1, "Bob") + "1:00 ClientBegin: 1\n" + Userinfo(1, "Rob", "2:00") + "5:00 Exit: x\n",
       "Rob", -1, 0},
      {"rename then begin again credits the new name",
       Userinfo(1, "Bob") + "1:00 ClientBegin: 1\n1:10 Kill: 1 2 10: x\n" + Userinfo(1, "Rob", "2:00") +
           "2:00 ClientBegin: 1\n5:00 Exit: x\n",
       "Rob", 180, 0},
      {"re-begin clears time and frags",
       Userinfo(1, "Bob") + "1:00 ClientBegin: 1\n1:10 Kill: 1 2 10: x\n1:20 ClientDisconnect: 1\n"
                            "2:00 ClientBegin: 1\n5:00 Exit: x\n",
       "Bob", 180, 0},
      {"begin at 0:00 is not begun", Userinfo(1, "Bob") + "0:00 ClientBegin: 1\n5:00 Exit: x\n", "Bob",
       -1, 0},
      {"later begin after 0:00 counts",
       Userinfo(1, "Bob") + "0:00 ClientBegin: 1\n2:00 ClientBegin: 1\n5:00 Exit: x\n", "Bob", 180, 0},
      {"disconnect at 0:00 uses the end of the game",
       Userinfo(1, "Bob") + "1:00 ClientBegin: 1\n0:00 ClientDisconnect: 1\n5:00 Exit: x\n", "Bob", 240,
       0},
      {"59 seconds are not credited",
       Userinfo(1, "Bob") + "1:00 ClientBegin: 1\n1:59 ClientDisconnect: 1\n5:00 Exit: x\n", "Bob", -1,
       0},
      {"60 seconds are credited",
       Userinfo(1, "Bob") + "1:00 ClientBegin: 1\n2:00 ClientDisconnect: 1\n5:00 Exit: x\n", "Bob", 60,
       0},
      {"Exit then ShutdownGame credits once",
       Userinfo(1, "Bob") + "1:00 ClientBegin: 1\n5:00 Exit: x\n9:00 ShutdownGame:\n", "Bob", 240, 0},
      {"ShutdownGame alone ends the game", Userinfo(1, "Bob") + "1:00 ClientBegin: 1\n5:00 ShutdownGame:\n",
       "Bob", 240, 0},
      {"game without an end is never credited",
       Userinfo(1, "Bob") + "1:00 ClientBegin: 1\n5:00 InitGame: \\x\\y\n", "Bob", -1, 0},
      {"another player takes the number",
       Userinfo(1, "Bob") + "1:00 ClientBegin: 1\n2:00 ClientDisconnect: 1\n" + Userinfo(1, "Ann", "2:10") +
           "2:10 ClientBegin: 1\n5:00 Exit: x\n",
       "Bob", -1, 0},
      {"minutes of 1000 and more run into the keyword",
       Userinfo(1, "Bob") + "1000:00ClientBegin: 1\n1234:56Exit: x\n", "Bob", 234 * 60 + 56, 0},
      {"CR LF line ends", "0:01 ClientUserinfoChanged: 1 n\\Bob\\t\\0\r\n1:00 ClientBegin: 1\r\n"
                          "3:00 Kill: 1 2 10: x\r\n5:00 Exit: x\r\n",
       "Bob", 240, 1},
  };
  // Seconds run from ClientBegin to the disconnect or game end, e.g. 1:00 to 5:00 gives 240, and
  // "1000:00" to "1234:56" gives 74096 - 60000 = 14096 = 234*60+56; a span of 59 seconds is not
  // credited, 60 is.
  for (const Case& c : cases) {
    ResetStats();
    Feed(c.log);
    const PlayerRecord* p = Player(c.player);
    // A seconds value of -1 demands that no record exists, not a record holding zero seconds.
    if (c.seconds < 0) {
      EXPECT_EQ(p, nullptr) << c.what;
      continue;
    }
    // ASSERT returns from the test on failure, so p is dereferenced below only when it is
    // non-null.
    ASSERT_NE(p, nullptr) << c.what;
    EXPECT_EQ(p->nSeconds, c.seconds) << c.what;
    EXPECT_EQ(p->nFrags, c.frags) << c.what;
  }
}

TEST_F(Accounting, KillsByMeansOfDeath) {
  struct Case {
    const char* kill;  // killer victim means
    int slot;          // the slot that changes
    int frags;
    WeaponClass weapon;
  } cases[] = {
      {"1 2 10", 1, 1, WEAPON_RAILGUN},
      {"1 2 6", 1, 1, WEAPON_ROCKET},
      {"1 2 13", 1, 1, WEAPON_BFG},
      {"1022 2 22", 2, -1, WEAPON_SUICIDE},  // the world
      {"64 2 6", 2, -1, WEAPON_SUICIDE},
      {"2 2 6", 2, -1, WEAPON_SUICIDE},      // own rocket
      {"1 2 18", 1, 0, WEAPON_TELEFRAG},
      {"1 2 16", 1, -1, WEAPON_SUICIDE},     // suicide means by another client
      {"1 2 19", 1, -1, WEAPON_SUICIDE},
      {"1 2 22", 1, -1, WEAPON_SUICIDE},
      {"1 2 23", 1, 1, WEAPON_UNKNOWN},
      {"1 2 -1", 1, 1, WEAPON_UNKNOWN},
      {"1 2 99999999999999999999", 1, 1, WEAPON_UNKNOWN},
      {"2147483648 2 6", 2, -1, WEAPON_SUICIDE},  // a huge killer is the world
  };
  // The cases credit the killer +1 under the weapon class for means 10, 6, 13 and for unknown
  // means (23, -1, or a number too large for an int). Killers 1022, 64, 2147483648 or the victim
  // itself give the victim -1 as suicide. Means 16, 19 and 22 by another client cost the killer 1,
  // and means 18 counts a telefrag with no frag.
  for (const Case& c : cases) {
    ResetStats();
    Feed(std::string("1:00 Kill: ") + c.kill + ": x killed y\n");
    EXPECT_EQ(g_gameSlots[c.slot].nFrags, c.frags) << c.kill;
    EXPECT_EQ(g_gameSlots[c.slot].anKills[c.weapon], 1) << c.kill;
    // The other of the two slots must keep zero frags, so each kill changes exactly one slot.
    int other = c.slot == 1 ? 2 : 1;
    EXPECT_EQ(g_gameSlots[other].nFrags, 0) << c.kill;
  }
  // Lines that change nothing.
  const char* ignored[] = {
      "1:00 Kill: 1 64 10: x",   "1:00 Kill: 1 -1 10: x",  "1:00 Kill: -1 2 10: x",
      "1:00 Kill: 1 2",          "1:00 Kill: 1 2 x",       "Kill: 1 2 10",
      "1:00 kill: 1 2 10: x",    "1:00 Kill 1 2 10: x",    "1:00 Kill: -2147483649 2 10",
  };
  // These lines carry a victim or killer outside the slots, a missing or non-numeric means, no
  // time stamp, a lower-case keyword, a keyword without its colon, or a killer below the int
  // range; every frag and weapon counter of every slot must stay zero.
  for (const char* line : ignored) {
    ResetStats();
    DispatchLogLine(line);
    for (const PlayerRecord& s : g_gameSlots) {
      EXPECT_EQ(s.nFrags, 0) << line;
      for (int k : s.anKills) EXPECT_EQ(k, 0) << line;
    }
  }
}

TEST_F(Accounting, ClientNumbersOutsideTheSlotsAreIgnored) {
  // Client numbers 64, -1, 2147483648 and -5 change no slot, while 63 is accepted, so exactly one
  // record, "Last", is credited at the Exit.
  Feed(Userinfo(64, "Far") + Userinfo(-1, "Neg") + "1:00 ClientBegin: 64\n1:00 ClientBegin: 2147483648\n"
       "1:00 ClientDisconnect: -5\n" + Userinfo(63, "Last") + "1:00 ClientBegin: 63\n5:00 Exit:\n");
  EXPECT_EQ(g_playerCount, 1);
  EXPECT_STREQ(g_players[0].szName, "Last");
}

TEST_F(Accounting, PlayersAreKeyedByExactName) {
  // "bob" and "Bob" get separate records. "Bob" is credited twice: slot 2 from 1:00 to 5:00 (240
  // s), then slot 7 from 6:00 to the 8:00 shutdown (120 s). Only the killer's frags change, so
  // being railed in the first game costs "Bob" nothing.
  Feed(Userinfo(1, "bob") + Userinfo(2, "Bob") + "1:00 ClientBegin: 1\n1:00 ClientBegin: 2\n"
       "2:00 Kill: 1 2 10: x\n5:00 Exit:\n"
       "5:00 InitGame: \\a\\b\n" + Userinfo(7, "Bob") + "6:00 ClientBegin: 7\n6:30 Kill: 7 3 3: x\n"
       "7:00 Kill: 7 3 8: x\n8:00 ShutdownGame:\n");
  // Slot 1 is expected to be credited before slot 2, so "bob" holds index 0.
  ASSERT_EQ(g_playerCount, 2);
  EXPECT_STREQ(g_players[0].szName, "bob");
  EXPECT_STREQ(g_players[1].szName, "Bob");
  EXPECT_EQ(g_players[1].nSeconds, 240 + 120);
  EXPECT_EQ(g_players[1].nFrags, 2);
  EXPECT_EQ(g_players[1].anKills[WEAPON_MACHINEGUN], 1);
  EXPECT_EQ(g_players[1].anKills[WEAPON_PLASMA], 1);
  EXPECT_EQ(g_players[0].anKills[WEAPON_RAILGUN], 1);
}

TEST_F(Accounting, InitGameClearsSlotsAndMovesTheProgressBar) {
  // Each InitGame moves the bar by 5 and it wraps after 100: 90 becomes 95, then 100, then 0.
  g_progressPos = 90;
  Feed(Userinfo(1, "Bob") + "1:00 ClientBegin: 1\n5:00 Exit:\n0:00 InitGame: \\a\n");
  EXPECT_EQ(g_progressPos, 95);
  EXPECT_STREQ(g_gameSlots[1].szName, "");
  // InitGame also clears g_gameAccounted, so the end of the next game credits again.
  EXPECT_EQ(g_gameAccounted, 0);
  Feed("0:00 InitGame:\n");
  EXPECT_EQ(g_progressPos, 100);
  Feed("0:00 InitGame:\n");
  EXPECT_EQ(g_progressPos, 0);
  g_progressPos = 0;
}

TEST_F(Accounting, HostileTimesSaturate) {
  // A begin far in the past and an end far in the future: the seconds are
  // held at the int range, in the slot and in the sum of two games.
  std::string game = Userinfo(1, "Bob") + "-99999999:99 ClientBegin: 1\n99999999:99 Exit:\n";
  // Each game spans far more seconds than an int holds; the slot and the two-game sum are both
  // expected to stop at INT_MAX rather than wrap.
  Feed(game + "0:00 InitGame:\n" + game);
  ASSERT_EQ(g_playerCount, 1);
  EXPECT_EQ(g_players[0].nSeconds, INT_MAX);
  // An end before the begin credits nothing.
  ResetStats();
  // An end before the begin gives a negative span, which creates no record at all.
  Feed(Userinfo(1, "Ann") + "99999999:99 ClientBegin: 1\n-5:00 Exit:\n");
  EXPECT_EQ(g_playerCount, 0);
}

TEST_F(Accounting, PlayerCapKeepsCreditingKnownNames) {
  // Fill the table directly, then play a game with one known and one new name.
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    // Names p0 up to p(MAX_PLAYERS-1) are written straight into the table, each with 60 seconds,
    // so the table is full before any line is fed.
    std::snprintf(g_players[i].szName, sizeof g_players[i].szName, "p%d", i);
    g_players[i].nSeconds = 60;
  }
  g_playerCount = MAX_PLAYERS;
  // Once the cap is reached, the known name still gains 240 seconds and a railgun kill, while
  // "newcomer" gets no record.
  Feed(Userinfo(1, "p4095") + Userinfo(2, "newcomer") + "1:00 ClientBegin: 1\n1:00 ClientBegin: 2\n"
       "2:00 Kill: 1 2 10: x\n5:00 Exit:\n");
  EXPECT_EQ(g_playerCount, MAX_PLAYERS);
  EXPECT_EQ(FindPlayer("newcomer"), -1);
  EXPECT_EQ(g_players[4095].nSeconds, 60 + 240);
  EXPECT_EQ(g_players[4095].anKills[WEAPON_RAILGUN], 1);
}

TEST_F(Accounting, NewPlayersAreFiledInClans) {
  // Both tag forms, "[ABC]" and "ABC|", resolve to the same clan. Members are listed in crediting
  // order, and -1 marks the first unused entry.
  Feed(Userinfo(1, "[ABC]Bob") + Userinfo(2, "ABC|Tom") + "1:00 ClientBegin: 1\n1:00 ClientBegin: 2\n"
       "5:00 Exit:\n");
  ASSERT_EQ(g_clanCount, 1);
  EXPECT_STREQ(g_clans[0].szTag, "ABC");
  EXPECT_EQ(g_clans[0].nMembers, 2);
  EXPECT_EQ(g_clans[0].anMembers[0], FindPlayer("[ABC]Bob"));
  EXPECT_EQ(g_clans[0].anMembers[1], FindPlayer("ABC|Tom"));
  EXPECT_EQ(g_clans[0].anMembers[2], -1);
}

}  // namespace
