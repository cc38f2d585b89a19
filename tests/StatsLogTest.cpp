// The log reader and the statistics pass: field scanning, line splitting,
// keyword dispatch, the log directory, the progress window and the message.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/MessageBox.h"
#include "framework/core/Modeless.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "stats/LogFields.h"
#include "stats/LogReader.h"
#include "stats/PlayerStats.h"
#include "tests/support/TempDir.h"

namespace {

using brix::test::TempDir;

std::string Userinfo(int client, const std::string& name, const char* stamp = "0:01") {
  return std::string(stamp) + " ClientUserinfoChanged: " + std::to_string(client) + " n\\" + name +
         "\\t\\0\\model\\sarge\n";
}

std::string ToCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string ReadRealLog() {
  return brix::test::ReadFile(std::string(BRIX_SHARED_DIR) + "/data/logs/qgames.log");
}

// The players of the last pass, as comparable text.
std::string PlayerTable() {
  std::string out;
  for (int i = 0; i < g_playerCount; ++i) {
    const PlayerRecord& p = g_players[i];
    char row[256];
    std::snprintf(row, sizeof row, "%s|%s|%d|%d|%d|%.3f|", p.szName, p.szTag, p.nFrags, p.nSeconds,
                  p.nRank, p.fFragsPerHour);
    out += row;
    for (int k : p.anKills) out += std::to_string(k) + ",";
    out += "\n";
  }
  for (int c = 0; c < g_clanCount; ++c) {
    out += std::string("clan ") + g_clans[c].szTag + " " + g_clans[c].szName + " " +
           std::to_string(g_clans[c].nMembers) + "\n";
  }
  for (int r = 0; r < g_playerCount; ++r) out += std::to_string(g_playerOrder[r]) + " ";
  return out;
}

class Pass : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::CopyText(g_settings.szLogDir, logs.path());
    fw::CopyText(g_settings.szGameDir, game.path());
  }
  void Run() {
    fw::MessageRecorder boxes;
    RunPlayerStats();
    messages = boxes.Texts();
  }
  bool SaidNoLogs() const {
    for (const std::string& m : messages) {
      if (m == "ERROR Cannot find any log files!") return true;
    }
    return false;
  }
  TempDir logs, game;
  std::vector<std::string> messages;
};

// The hand-made scanner must take a line exactly as the C library's scanf
// would: same fields read, same values.
TEST(LogFields, AgreeWithScanf) {
  const char* lines[] = {
      "  1:23 Kill: 2 3 10: a killed b",
      "1:23Kill: 2 3 10",
      "1000:00Kill: 1 2 3",
      "12 :00 Kill: 1 2 3",
      "12: 00 Kill: 1 2 3",
      "-5:-07 Kill: +1 -2 +3",
      "\t\v\f\r 7:08\r\nKill:\r 1\r 2\r 3\r",
      "5:+ Kill: 1 2 3",
      "5:00 Kill: - 2 3",
      "5:00 Kill: 1 2",
      "5:00 Kill:",
      "5:00    ",
      "5:00",
      "Kill: 1 2 3",
      "",
      "x5:00 Kill: 1 2 3",
      "5:00 Kill: 1x 2 3",
      "5:00 Kill: 1 2 3x",
      "5:00 Kill: 0001 002 0",
  };
  for (const char* line : lines) {
    int sm = 0, ss = 0, sa = 0, sb = 0, sc = 0;
    char skw[128] = "";
    int scanned = std::sscanf(line, "%d:%d%127s %d %d %d", &sm, &ss, skw, &sa, &sb, &sc);
    if (scanned == EOF) scanned = 0;

    const char* p = line;
    std::int32_t m = 0, s = 0, a = 0, b = 0, c = 0;
    const char* kw = nullptr;
    std::size_t kwLen = 0;
    int read = 0;
    if (logfields::ScanInt(p, &m)) {
      ++read;
      if (logfields::ScanChar(p, ':') && logfields::ScanInt(p, &s)) {
        ++read;
        if (logfields::ScanToken(p, &kw, &kwLen)) {
          ++read;
          if (logfields::ScanInt(p, &a)) {
            ++read;
            if (logfields::ScanInt(p, &b)) {
              ++read;
              if (logfields::ScanInt(p, &c)) ++read;
            }
          }
        }
      }
    }
    EXPECT_EQ(read, scanned) << line;
    if (read >= 1) { EXPECT_EQ(m, sm) << line; }
    if (read >= 2) { EXPECT_EQ(s, ss) << line; }
    if (read >= 3) { EXPECT_EQ(std::string(kw, kwLen), skw) << line; }
    if (read >= 4) { EXPECT_EQ(a, sa) << line; }
    if (read >= 5) { EXPECT_EQ(b, sb) << line; }
    if (read >= 6) { EXPECT_EQ(c, sc) << line; }
  }
}

TEST(LogFields, HugeNumbersSaturate) {
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"2147483647", INT32_MAX},  {"2147483648", INT32_MAX},   {"99999999999999999999999", INT32_MAX},
      {"-2147483648", INT32_MIN}, {"-2147483649", INT32_MIN},  {"-000000000000000000000042", -42},
  };
  for (const Case& c : cases) {
    const char* p = c.text;
    std::int32_t v = 0;
    ASSERT_TRUE(logfields::ScanInt(p, &v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(*p, '\0') << c.text;
  }
  const char* p = "99999999:99";
  std::int32_t t = 0;
  ASSERT_TRUE(logfields::ScanTime(p, &t));
  EXPECT_EQ(t, INT32_MAX);
}

TEST(ReadLogLine, SplitsAtLineFeedOnly) {
  TempDir dir;
  std::string longLine(600, 'a');
  longLine[510] = 'b';
  longLine[511] = 'c';
  std::string path = dir.Write("x.log", "one\r\n\ntwo\n" + longLine + "\nafter\nlast");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char line[MAX_LOG_LINE + 1];
  std::vector<std::string> got;
  while (ReadLogLine(f, line) == 1) got.push_back(line);
  std::fclose(f);
  std::vector<std::string> want = {"one\r", "", "two", longLine.substr(0, 511), "after"};
  EXPECT_EQ(got, want);
  EXPECT_EQ(got[3].back(), 'b');
}

// The block reader of ParseLogFile must hand on exactly the lines that
// ReadLogLine gives, also around the block boundaries and for lines
// longer than a whole block.
TEST_F(Pass, BlockReaderMatchesLineReader) {
  std::string text;
  auto game = [&](int n) {
    text += "0:00 InitGame: \\a\\b\n" + Userinfo(1, "P" + std::to_string(n % 7)) +
            Userinfo(2, "Q" + std::to_string(n % 5)) + "0:10 ClientBegin: 1\n0:10 ClientBegin: 2\n";
    for (int k = 0; k < n % 9; ++k) text += "0:20 Kill: 1 2 " + std::to_string(k * 3 % 23) + ": x\r\n";
    text += "0:30 Item: 1 " + std::string(n % 700, 'i') + "\n";
    // A name that starts just before the 511th character is cut there.
    std::string head = "0:40 ClientUserinfoChanged: 3 ";
    text += head + std::string(500 - head.size(), 'x') + "\\LongNameIsCut" + std::to_string(n % 3) +
            "\\t\\0\n0:40 ClientBegin: 3\n";
    text += "2:" + std::to_string(n % 60) + " Exit: x\n";
  };
  for (int n = 0; text.size() < (3u << 20); ++n) {
    game(n);
    if (n == 4000) text += "0:00 Item: " + std::string(1500000, 'z') + " 0:00 InitGame:\n";
  }
  text += "9:00 Kill: 1 2 10";  // no '\n': not handled
  logs.Write("big.log", text);

  // Reference: ReadLogLine and the dispatch.
  ResetStats();
  std::FILE* f = std::fopen(logs.Path("big.log").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char line[MAX_LOG_LINE + 1];
  while (ReadLogLine(f, line) == 1) DispatchLogLine(line);
  std::fclose(f);
  std::string want = PlayerTable();
  EXPECT_NE(FindPlayer("LongNameIs"), -1);
  EXPECT_EQ(FindPlayer("LongNameIsCut0"), -1);

  ResetStats();
  ParseLogFile("big.log");
  EXPECT_EQ(g_currentLog, nullptr);
  EXPECT_EQ(PlayerTable(), want);
  EXPECT_GT(g_playerCount, 10);
}

TEST_F(Pass, NoLogFiles) {
  logs.Write("notes.txt", "0:00 InitGame:\n");
  logs.Write("log", "");
  logs.MakeDir("dir.log");
  fw::ModelessRecorder windows;
  Run();
  EXPECT_EQ(messages, std::vector<std::string>{"ERROR Cannot find any log files!"});
  EXPECT_TRUE(windows.Windows().empty());
  EXPECT_FALSE(brix::test::FileExists(logs.Path("pstats.htm")));

  // A directory that does not exist says the same.
  fw::CopyText(g_settings.szLogDir, logs.Path("missing"));
  Run();
  EXPECT_EQ(messages, std::vector<std::string>{"ERROR Cannot find any log files!"});
}

TEST_F(Pass, ProgressWindowAndFileOrder) {
  // One game runs from a.log into B.LOG; c.Log ends it. Read in name order
  // the game is credited; "z.txt" and "dir.log" are not logs.
  logs.Write("a.log", "0:00 InitGame: \\a\n" + Userinfo(1, "Bob") + "0:10 ClientBegin: 1\n");
  logs.Write("B.LOG", "1:00 Kill: 1 2 10: x\n0:00 InitGame: \\b\n");
  logs.Write("c.Log", Userinfo(1, "Ann") + "0:10 ClientBegin: 1\n5:10 Exit: x\n");
  logs.Write("Ab.log", "1:00 Kill: 1 2 10: x\n2:10 ShutdownGame:\n");
  logs.Write("z.txt", "0:00 InitGame:\n");
  logs.MakeDir("dir.log");
  fw::ModelessRecorder windows;
  Run();
  EXPECT_FALSE(SaidNoLogs());
  // Sorted by bytes: "Ab.log", "B.LOG", "a.log", "c.Log".
  ASSERT_EQ(g_playerCount, 1);
  EXPECT_STREQ(g_players[0].szName, "Ann");
  EXPECT_EQ(g_players[0].nSeconds, 300);
  ASSERT_EQ(windows.Windows().size(), 1u);
  EXPECT_EQ(windows.Windows()[0]->templateId, 138);
  EXPECT_EQ(windows.Windows()[0]->positions, (std::vector<int>{5, 10, 100}));
  EXPECT_TRUE(windows.AllDestroyed());
  EXPECT_EQ(g_progressDlg, nullptr);
}

TEST_F(Pass, GameSpanningTwoFiles) {
  logs.Write("1.log", "0:00 InitGame: \\a\n" + Userinfo(1, "Bob") + "0:10 ClientBegin: 1\n"
                      "1:00 Kill: 1 2 6: x\n");
  logs.Write("2.log", "2:00 Kill: 1 2 10: x\n3:10 Exit: x\n");
  Run();
  ASSERT_EQ(g_playerCount, 1);
  EXPECT_EQ(g_players[0].nSeconds, 180);
  EXPECT_EQ(g_players[0].nFrags, 2);
}

TEST_F(Pass, LastLineWithoutLineFeed) {
  std::string game = "0:00 InitGame: \\a\n" + Userinfo(1, "Bob") + "0:10 ClientBegin: 1\n5:10 Exit: x";
  logs.Write("a.log", game);
  Run();
  EXPECT_EQ(g_playerCount, 0);
  logs.Write("a.log", game + "\n");
  Run();
  EXPECT_EQ(g_playerCount, 1);
}

TEST_F(Pass, BadLinesAfterAKillCountNothingTwice) {
  logs.Write("a.log", Userinfo(1, "Bob") + "0:10 ClientBegin: 1\n1:00 Kill: 1 2 10: x\n\n"
                      "Kill: 1 2 10\n1:00 kill: 1 2 10\n1:00 Kill 1 2 10\n" +
                      "1:00 " + std::string(200, 'K') + " 1 2 10\n5:10 Exit:\n");
  Run();
  ASSERT_EQ(g_playerCount, 1);
  EXPECT_EQ(g_players[0].nFrags, 1);
  EXPECT_EQ(g_players[0].anKills[WEAPON_RAILGUN], 1);
}

TEST_F(Pass, RealLogLfAndCrLfAndSecondPass) {
  std::string log = ReadRealLog();
  ASSERT_FALSE(log.empty());
  logs.Write("qgames.log", log);
  Run();
  ASSERT_FALSE(SaidNoLogs());
  std::string first = PlayerTable();

  // Figures counted by hand from the log.
  struct Want {
    const char* name;
    int seconds, frags, suicides, rails;
  } wants[] = {
      {"Chessus", 1281, 25, 10, 28},
      {"Isgalamido", 3455, 129, 37, 47},
      {"Mal", 2782, -19, 64, 5},
      {"Oootsimo", 3116, 100, 29, 3},
  };
  EXPECT_EQ(g_playerCount, 7);
  for (const Want& w : wants) {
    int i = FindPlayer(w.name);
    ASSERT_GE(i, 0) << w.name;
    EXPECT_EQ(g_players[i].nSeconds, w.seconds) << w.name;
    EXPECT_EQ(g_players[i].nFrags, w.frags) << w.name;
    EXPECT_EQ(g_players[i].anKills[WEAPON_SUICIDE], w.suicides) << w.name;
    EXPECT_EQ(g_players[i].anKills[WEAPON_RAILGUN], w.rails) << w.name;
  }
  EXPECT_STREQ(g_players[g_playerOrder[0]].szName, "Isgalamido");
  EXPECT_STREQ(g_players[g_playerOrder[g_playerCount - 1]].szName, "Mal");

  // A second pass over the same logs gives the same tables.
  Run();
  EXPECT_EQ(PlayerTable(), first);

  // CR LF line ends give the same totals.
  logs.Write("qgames.log", ToCrLf(log));
  Run();
  EXPECT_EQ(PlayerTable(), first);
}

TEST_F(Pass, SecondPassFormsTheSameClans) {
  logs.Write("a.log", Userinfo(1, "[ABC]Bob") + Userinfo(2, "ABC|Tom") + Userinfo(3, "{XY}Ann") +
                          "0:10 ClientBegin: 1\n0:10 ClientBegin: 2\n0:10 ClientBegin: 3\n"
                          "1:00 Kill: 3 1 10: x\n5:10 Exit:\n");
  game.Write("vexmoor/clanlist.txt", "ABC Alpha http://alpha.example a@example.org\nXY Xylo none none\n");
  Run();
  std::string first = PlayerTable();
  ASSERT_EQ(g_clanCount, 2);
  EXPECT_STREQ(g_clans[0].szName, "Alpha");
  EXPECT_STREQ(g_clans[0].szHomePage, "http://alpha.example");
  EXPECT_EQ(g_clanOrder[0], 0);
  EXPECT_EQ(g_clanOrder[1], 1);
  Run();
  EXPECT_EQ(PlayerTable(), first);
  EXPECT_STREQ(g_clans[0].szHomePage, "http://alpha.example");
  EXPECT_STREQ(g_clans[1].szName, "Xylo");
}

}  // namespace
