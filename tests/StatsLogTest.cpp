// The log reader and the statistics pass: field scanning, line splitting,
// keyword dispatch, the log directory, the progress window and the message.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/LogGen.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Modeless.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "stats/LogFields.h"
#include "stats/LogReader.h"
#include "stats/PlayerStats.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/ServerLog.h"
#include "tests/support/SettingsState.h"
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
    brix::test::ResetSettingsState(game.path());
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
}

// A log directory that cannot be listed is named with the reason after the
// message that no log was found: one that is missing, a file in its place,
// one without permission (for root too: the pass then runs as an ordinary
// user), the working directory (an empty setting) without permission,
// named ".", and another user's link, as the directory or on its way, to a
// private directory of root's that holds a log (followed, the pass would
// read it and write its pages there). No progress window, no page.
TEST_F(Pass, LogDirectoryThatCannotBeListedIsNamed) {
  struct Case {
    const char* what;
    const char* setting;  // $ stands for the directory made here
    const char* named;
    const char* reason;
    bool asNobody;  // run as an ordinary user, else as root
  } cases[] = {
      {"missing", "$/missing", "$/missing", "No such file or directory", true},
      {"a file", "$/file", "$/file", "Not a directory", true},
      {"no permission", "$/closed", "$/closed", "Permission denied", true},
      {"the working directory without permission", "", ".", "Permission denied", true},
      {"another user's link", "$/link", "$/link", "Link of another user", false},
      {"below another user's link", "$/link/logs", "$/link/logs", "Link of another user", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("file", "0:00 InitGame:\n");
    const std::string closed = dir.MakeDir("closed");
    const std::string privateDir = dir.MakeDir("private");
    const std::string bob = "0:00 InitGame: \\a\n" + Userinfo(1, "Bob") + "0:10 ClientBegin: 1\n5:10 Exit: x\n";
    dir.Write("private/a.log", bob);
    dir.Write("private/logs/a.log", bob);
    if (!c.asNobody) {
      if (geteuid() != 0) continue;  // giving a link to another user takes root, as CI runs
      ASSERT_EQ(chmod(privateDir.c_str(), 0700), 0);
      ASSERT_EQ(symlink(privateDir.c_str(), dir.Path("link").c_str()), 0);
      ASSERT_EQ(lchown(dir.Path("link").c_str(), 65534, 65534), 0);
    }
    auto expand = [&](std::string text) {
      if (!text.empty() && text[0] == '$') text.replace(0, 1, dir.path());
      return text;
    };
    fw::CopyText(g_settings.szLogDir, expand(c.setting));
    fw::ModelessRecorder windows;
    {
      brix::test::WorkingDir cwd(closed);
      ASSERT_EQ(chmod(closed.c_str(), 0), 0);
      std::optional<brix::test::OrdinaryUser> user;
      if (c.asNobody) {
        user.emplace(std::initializer_list<std::string>{dir.path()});
        ASSERT_TRUE(user->ok()) << user->why();
      }
      Run();
    }
    ASSERT_EQ(chmod(closed.c_str(), 0700), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"ERROR Cannot find any log files!\nCannot read " + expand(c.named) +
                                                 "\n" + c.reason});
    EXPECT_TRUE(windows.Windows().empty());
    EXPECT_EQ(g_playerCount, 0);
    for (const std::string& at : {dir.path(), closed, privateDir, privateDir + "/logs"})
      EXPECT_FALSE(brix::test::FileExists(at + "/pstats.htm")) << at;
  }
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

// One game of 3 MB moves the bar once, yet the window is kept drawn while
// the pass reads it: on the single-threaded path and the threaded one alike.
TEST_F(Pass, ProgressWindowKeptDrawnThroughALongGame) {
  std::string game = "0:00 InitGame: \\a\n" + Userinfo(1, "Bob") + "0:10 ClientBegin: 1\n";
  while (game.size() < 3u << 20) game += "1:00 Kill: 1 2 10: Bob killed Ann by MOD_RAILGUN\n";
  game += "5:10 Exit: x\n";
  for (const std::size_t size : {std::size_t{900} << 10, game.size()}) {
    SCOPED_TRACE(size);
    brix::test::TempDir dir;
    dir.Write("a.log", game.substr(0, size));
    fw::CopyText(g_settings.szLogDir, dir.path());
    fw::ModelessRecorder windows;
    Run();
    ASSERT_EQ(windows.Windows().size(), 1u);
    EXPECT_EQ(windows.Windows()[0]->positions, (std::vector<int>{5, 100}));
    // One call a block of 256 KiB read.
    EXPECT_GE(windows.Windows()[0]->keepDrawnCalls, static_cast<int>(size >> 18));
  }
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

// The six games of ServerLog.h; every figure below is counted by hand from
// the notes on each game in ServerLog.cpp.
TEST_F(Pass, ServerLogLfAndCrLfAndSecondPass) {
  const std::string log = brix::test::ServerLog();
  logs.Write("games.log", log);
  Run();
  EXPECT_EQ(messages, std::vector<std::string>{"pstats.htm written"});
  const std::string first = PlayerTable();

  struct Want {
    const char* name;
    int seconds, frags;
    std::array<int, WEAPON_CLASSES> kills;
  } wants[] = {
      // In the order of their first credit.         gau mg sho gre roc lig rai pla bfg tel sui unk
      {"Brannock", 593 + 900 + 60 + 465, 3 + 1 + 1 + 1, {1, 0, 1, 0, 2, 0, 4, 0, 0, 0, 2, 0}},
      {"Tilda", 586 + 205 + 301, 1 + 1 + 1,              {0, 0, 0, 1, 2, 0, 1, 0, 0, 0, 1, 0}},
      {"[VX]Morrow", 579 + 795 + 294, 0 + 1 + 2,         {0, 0, 0, 0, 2, 0, 2, 0, 0, 1, 1, 0}},
      {"Sable", 151, 1,                                  {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0}},
      {"Quill", 100, 1,                                  {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
      {"Rene", 420, 2,                                   {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0}},
  };
  ASSERT_EQ(g_playerCount, 6);
  for (int i = 0; i < 6; ++i) {
    const Want& w = wants[i];
    const PlayerRecord& p = g_players[i];
    EXPECT_STREQ(p.szName, w.name);
    EXPECT_EQ(p.nSeconds, w.seconds) << w.name;
    EXPECT_EQ(p.nFrags, w.frags) << w.name;
    EXPECT_EQ(std::vector<int>(p.anKills, p.anKills + WEAPON_CLASSES),
              std::vector<int>(w.kills.begin(), w.kills.end()))
        << w.name;
  }
  EXPECT_EQ(FindPlayer("[VX]Quill"), -1);

  // Frags per hour: Quill 36.0, Sable 23.8, Rene 17.1, Brannock 10.7,
  // Tilda 9.9, [VX]Morrow 6.5.
  EXPECT_FLOAT_EQ(g_players[4].fFragsPerHour, 36.0f);
  EXPECT_EQ(std::vector<int>(g_playerOrder, g_playerOrder + 6), (std::vector<int>{4, 3, 5, 0, 1, 2}));
  // Railgun kills per hour: Quill 36.0, Rene 8.6, Brannock 7.1,
  // [VX]Morrow 4.3, Tilda 3.3, Sable 0.
  EXPECT_EQ(std::vector<int>(g_railerOrder, g_railerOrder + 6), (std::vector<int>{4, 5, 0, 2, 1, 3}));
  // Rocket kills per hour: Tilda 6.6, [VX]Morrow 4.3, Brannock 3.6, then
  // the three without one, the later record first.
  EXPECT_EQ(std::vector<int>(g_rocketOrder, g_rocketOrder + 6), (std::vector<int>{1, 2, 0, 5, 4, 3}));
  // One clan, VX, of [VX]Morrow alone.
  ASSERT_EQ(g_clanCount, 1);
  EXPECT_STREQ(g_clans[0].szTag, "VX");
  EXPECT_EQ(g_clans[0].nMembers, 1);
  EXPECT_EQ(g_clans[0].anMembers[0], 2);

  // A second pass over the same logs gives the same tables.
  Run();
  EXPECT_EQ(PlayerTable(), first);

  // CR LF line ends give the same totals.
  logs.Write("games.log", ToCrLf(log));
  Run();
  EXPECT_EQ(PlayerTable(), first);
}

// A larger log from the project's generator with a fixed seed: 300 names
// with colour codes and clan tags, stamps past minute 999, InitGame lines cut
// at 1023 bytes, games ended without Exit or not at all. Every line reaches
// the pass, every credited record is sound, and a second pass and CR LF line
// ends give the same tables.
TEST_F(Pass, GeneratedLogLfAndCrLfAndSecondPass) {
  LogGenOptions options;
  options.bytes = 2u << 20;
  options.seed = 8;
  options.names = 300;
  options.clans = 30;
  std::string log;
  LogGen(options).Write([&](const char* data, std::size_t n) { log.append(data, n); });
  // What this test is about is in the log (seed 8 holds both; the generator
  // writes the same bytes from every compiler).
  bool pastMinute999 = false;
  std::size_t longest = 0;
  for (std::size_t at = 0, end; at < log.size(); at = end + 1) {
    end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    longest = std::max(longest, end - at);
    pastMinute999 = pastMinute999 || (end - at > 4 && std::isdigit(static_cast<unsigned char>(log[at + 3])));
  }
  ASSERT_TRUE(pastMinute999) << "no stamp of 1000 minutes or more: choose a seed whose log has one";
  ASSERT_GT(longest, 1023u) << "no line cut at 1023 bytes: choose a seed whose log has one";

  logs.Write("games.log", log);
  Run();
  EXPECT_EQ(messages, std::vector<std::string>{"pstats.htm written"});
  EXPECT_EQ(g_logLineCount, static_cast<std::uint64_t>(std::count(log.begin(), log.end(), '\n')));
  ASSERT_GT(g_playerCount, 100);
  ASSERT_LE(g_playerCount, 300);
  EXPECT_GT(g_clanCount, 0);
  for (int i = 0; i < g_playerCount; ++i) {
    const PlayerRecord& p = g_players[i];
    EXPECT_GE(p.nSeconds, 60) << p.szName;
    EXPECT_NE(p.szName[0], '\0');
    for (const char* c = p.szName; *c; ++c) {
      const unsigned char b = static_cast<unsigned char>(*c);
      EXPECT_TRUE(b >= 0x20 && b < 0x80 && b != '^' && b != '<' && b != '>' && b != '\\') << p.szName;
    }
  }
  const std::string first = PlayerTable();

  Run();
  EXPECT_EQ(PlayerTable(), first);

  logs.Write("games.log", ToCrLf(log));
  Run();
  EXPECT_EQ(PlayerTable(), first);
}

// Logs the pass cannot use, among logs it can: a log without read
// permission (for root too: the pass then runs as an ordinary user) and a
// log whose read fails at its first byte (a link to the process's own
// memory, whose first page is not mapped: "Input/output error"). Each is
// named in one box with the reason, together with a page that cannot be
// written, and the pages count the other logs; "pstats.htm written" follows
// only when every page was written. When no log can be read, the pages of
// an earlier pass stay as they were and the box says why.
TEST_F(Pass, LogsThatCannotBeReadAreNamed) {
  const std::string bob = "0:00 InitGame: \\a\n" + Userinfo(1, "Bob") + "0:10 ClientBegin: 1\n5:10 Exit: x\n";
  const std::string ann = "0:00 InitGame: \\a\n" + Userinfo(2, "Ann") + "0:10 ClientBegin: 2\n5:10 Exit: x\n";
  struct Case {
    const char* what;
    std::vector<std::string> logs;  // a.log, c.log: readable; b.log: no permission; m.log: read fails
    const char* blockedPage;        // a directory of that name, or ""
    std::vector<std::string> messages;  // $ stands for the log directory
    int players;
  } cases[] = {
      {"a log without permission", {"a.log", "b.log", "c.log"}, "",
       {"ERROR Cannot read $/b.log\nPermission denied", "pstats.htm written"}, 2},
      {"a log whose read fails", {"a.log", "c.log", "m.log"}, "",
       {"ERROR Cannot read $/m.log\nInput/output error", "pstats.htm written"}, 2},
      {"a log and a page", {"a.log", "b.log", "c.log"}, "rockets.htm",
       {"ERROR Cannot read $/b.log\nPermission denied\nCannot write $/rockets.htm\nIs a directory"}, 2},
      {"no log that can be read", {"b.log", "m.log"}, "",
       {"ERROR Cannot read $/b.log\nPermission denied\nCannot read $/m.log\nInput/output error\n"
        "No log file could be read: the pages were not written"},
       0},
      {"one log whose first read fails", {"m.log"}, "",
       {"ERROR Cannot read $/m.log\nInput/output error\nNo log file could be read: the pages were not written"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const std::string& name : c.logs) {
      if (name == "a.log") {
        dir.Write(name, bob);
      } else if (name == "c.log") {
        dir.Write(name, ann);
      } else if (name == "b.log") {
        ASSERT_EQ(chmod(dir.Write(name, bob).c_str(), 0), 0);
      } else {
        ASSERT_EQ(symlink("/proc/self/mem", dir.Path(name).c_str()), 0);
      }
    }
    for (const char* page : {"pstats.htm", "players.htm"}) dir.Write(page, "earlier run");
    if (*c.blockedPage) dir.MakeDir(c.blockedPage);
    fw::CopyText(g_settings.szLogDir, dir.path());
    {
      // The game directory too: a clan list the pass cannot reach is named.
      brix::test::OrdinaryUser user({dir.path(), game.path()});
      ASSERT_TRUE(user.ok()) << user.why();
      Run();
    }
    std::vector<std::string> want;
    for (std::string m : c.messages) {
      for (std::size_t at; (at = m.find('$')) != std::string::npos;) m.replace(at, 1, dir.path());
      want.push_back(m);
    }
    EXPECT_EQ(messages, want);
    EXPECT_EQ(g_playerCount, c.players);
    const std::string players = brix::test::ReadFile(dir.Path("players.htm"));
    if (c.players == 0) {
      EXPECT_EQ(brix::test::ReadFile(dir.Path("pstats.htm")), "earlier run");
      EXPECT_EQ(players, "earlier run");
    } else {
      EXPECT_NE(players.find(">Bob<"), std::string::npos);
      EXPECT_NE(players.find(">Ann<"), std::string::npos);
    }
  }
}

// The closing box names at most 20 files, then how many more there were,
// then its line about the whole pass, so that it fits on the screen; the
// pass keeps every file, in the order found, for the headless drivers
// (LastPassReport). Logs without read permission (the pass runs as an
// ordinary user, for root too) beside a readable a.log or alone:
//   unreadable logs   a.log   the box ends with
//   20                yes     the 20th log
//   21                yes     "and 1 more"
//   25                no      "and 5 more", "No log file could be read: ..."
TEST_F(Pass, ClosingBoxNamesTwentyFilesAndCountsTheRest) {
  const std::string bob = "0:00 InitGame: \\a\n" + Userinfo(1, "Bob") + "0:10 ClientBegin: 1\n5:10 Exit: x\n";
  struct Case {
    int unreadable;
    bool readable;
    const char* more;
    const char* closing;
  } cases[] = {
      {20, true, "", ""},
      {21, true, "\nand 1 more", ""},
      {25, false, "\nand 5 more", "No log file could be read: the pages were not written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unreadable);
    TempDir dir;
    if (c.readable) dir.Write("a.log", bob);
    std::vector<std::string> unreadable;
    std::string box = "ERROR";
    for (int i = 1; i <= c.unreadable; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "u%02d.log", i);
      ASSERT_EQ(chmod(dir.Write(name, bob).c_str(), 0), 0);
      unreadable.push_back(dir.Path(name));
      if (i <= 20) box += (i == 1 ? " Cannot read " : "\nCannot read ") + dir.Path(name) + "\nPermission denied";
    }
    box += c.more;
    if (*c.closing) box += std::string("\n") + c.closing;
    fw::CopyText(g_settings.szLogDir, dir.path());
    {
      brix::test::OrdinaryUser user({dir.path(), game.path()});
      ASSERT_TRUE(user.ok()) << user.why();
      Run();
    }
    std::vector<std::string> want = {box};
    if (c.readable) want.push_back("pstats.htm written");
    EXPECT_EQ(messages, want);
    const PassReport& report = LastPassReport();
    std::vector<std::string> named;
    for (const FileFailure& failure : report.failures) {
      named.push_back(failure.path);
      EXPECT_TRUE(failure.access == FileAccess::kRead && failure.reason == "Permission denied") << failure.path;
    }
    EXPECT_EQ(named, unreadable);
    EXPECT_EQ(report.closing, c.closing);
  }
}

// A log served by a stream whose reads fail at a given byte (with errno
// `error`, once or for good); up to there it hands on the bytes of `log`.
class FailingLog {
 public:
  FailingLog(std::string log, std::size_t failAt, int error, bool once)
      : log_(std::move(log)), failAt_(failAt), error_(error), once_(once) {}

  std::FILE* Open() {
    cookie_io_functions_t io{};
    io.read = [](void* self, char* buf, std::size_t size) -> ssize_t {
      return static_cast<FailingLog*>(self)->Read(buf, size);
    };
    return fopencookie(this, "rb", io);
  }

 private:
  ssize_t Read(char* buf, std::size_t size) {
    if (at_ == failAt_ && !(once_ && failed_)) {
      failed_ = true;
      errno = error_;
      return -1;
    }
    const std::size_t end = at_ < failAt_ && !(once_ && failed_) ? failAt_ : log_.size();
    const std::size_t n = std::min(size, end - at_);
    std::memcpy(buf, log_.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
  }

  std::string log_;
  std::size_t failAt_;
  int error_;
  bool once_;
  bool failed_ = false;
  std::size_t at_ = 0;
};

// A read that fails part way ends the log there and is reported, on the
// reader's own thread and with helper threads alike: the lines before it
// are handed on as from a log that ends there. An interrupted read is
// taken up again and loses nothing.
TEST_F(Pass, ReadThatFailsPartWayIsReported) {
  LogGenOptions options;
  options.bytes = 3u << 20;
  options.seed = 3;
  std::string log;
  LogGen(options).Write([&](const char* data, std::size_t n) { log.append(data, n); });
  const std::size_t cut = log.size() * 2 / 3 + 17;
  // What the reader gives for the log up to the cut, and for the whole log.
  auto tablesOf = [&](const std::string& text) {
    ResetStats();
    g_logLineCount = 0;
    logs.Write("ref.log", text);
    EXPECT_TRUE(ParseLogFile("ref.log"));
    ComputeStats();
    return std::make_pair(PlayerTable(), g_logLineCount);
  };
  const auto upToCut = tablesOf(log.substr(0, cut));
  const auto whole = tablesOf(log);
  ASSERT_NE(upToCut.second, whole.second);

  struct Case {
    std::size_t failAt;
    int error;
    bool once;
  } cases[] = {{cut, EIO, false}, {0, EIO, false}, {cut, EISDIR, false}, {cut, EINTR, true}, {0, EINTR, true}};
  for (const Case& c : cases) {
    for (const bool threaded : {false, true}) {
      SCOPED_TRACE(std::string(std::strerror(c.error)) + " at " + std::to_string(c.failAt) +
                   (threaded ? ", threaded" : ", in turn"));
      FailingLog source(log, c.failAt, c.error, c.once);
      std::FILE* stream = source.Open();
      ASSERT_NE(stream, nullptr);
      ResetStats();
      g_logLineCount = 0;
      const int error = ReadLogStream(stream, threaded);
      std::fclose(stream);
      ComputeStats();
      if (c.once) {
        EXPECT_EQ(error, 0);
        EXPECT_EQ(g_logLineCount, whole.second);
        EXPECT_TRUE(PlayerTable() == whole.first);
      } else {
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(g_logLineCount, c.failAt == 0 ? 0u : upToCut.second);
        if (c.failAt != 0) {
          EXPECT_TRUE(PlayerTable() == upToCut.first);
        }
      }
    }
  }
}

// The only log of the pass, whose read fails part way: what was read of it
// counts, it is named with the reason, and the pages are written from it
// ("pstats.htm written" follows, as every page was written). One whose
// first read fails gave nothing: no page is written. On the reader's own
// thread (a log under 1 MiB) and with helper threads alike.
FailingLog* g_failingLog = nullptr;

std::FILE* ServeFailingLog(std::FILE* opened) {
  std::fclose(opened);
  return g_failingLog->Open();
}

TEST_F(Pass, OnlyLogWhoseReadFailsPartWayGivesPages) {
  const std::string bob = "0:00 InitGame: \\a\n" + Userinfo(1, "Bob") + "0:10 ClientBegin: 1\n5:10 Exit: x\n";
  const std::string ann = "0:00 InitGame: \\a\n" + Userinfo(2, "Ann") + "0:10 ClientBegin: 2\n5:10 Exit: x\n";
  const std::string item = "0:20 Item: 3 weapon_railgun\n";
  struct Restore {
    ~Restore() {
      SetLogStreamHook(nullptr);
      g_failingLog = nullptr;
    }
  } restore;
  SetLogStreamHook(&ServeFailingLog);
  for (const std::size_t size : {std::size_t{900} << 10, std::size_t{3} << 20}) {
    // Bob's game, items up to two thirds of the log, the cut within an item
    // line, the rest of the items and Ann's game.
    std::string log = bob;
    while (log.size() < size * 2 / 3) log += item;
    const std::size_t cut = log.size() + item.size() / 2;
    while (log.size() < size) log += item;
    log += ann;
    const auto linesBefore = static_cast<std::uint64_t>(std::count(log.begin(), log.begin() + cut, '\n'));
    for (const std::size_t failAt : {cut, std::size_t{0}}) {
      SCOPED_TRACE(std::to_string(size) + " bytes, failing at " + std::to_string(failAt));
      TempDir dir;
      dir.Write("a.log", log);  // listed, and sized for the choice of reader
      for (const char* page : {"pstats.htm", "players.htm"}) dir.Write(page, "earlier run");
      fw::CopyText(g_settings.szLogDir, dir.path());
      FailingLog source(log, failAt, EIO, false);
      g_failingLog = &source;
      Run();
      const std::string named = "ERROR Cannot read " + dir.Path("a.log") + "\nInput/output error";
      const std::string players = brix::test::ReadFile(dir.Path("players.htm"));
      if (failAt == 0) {
        EXPECT_EQ(messages, std::vector<std::string>{named + "\nNo log file could be read: the pages were not written"});
        EXPECT_EQ(g_logLineCount, 0u);
        EXPECT_EQ(brix::test::ReadFile(dir.Path("pstats.htm")), "earlier run");
        EXPECT_EQ(players, "earlier run");
      } else {
        EXPECT_EQ(messages, (std::vector<std::string>{named, "pstats.htm written"}));
        EXPECT_EQ(g_logLineCount, linesBefore);
        ASSERT_EQ(g_playerCount, 1);
        EXPECT_STREQ(g_players[0].szName, "Bob");
        EXPECT_NE(players.find(">Bob<"), std::string::npos);
        EXPECT_EQ(players.find(">Ann<"), std::string::npos);
        EXPECT_NE(brix::test::ReadFile(dir.Path("pstats.htm")).find(">Bob<"), std::string::npos);
      }
    }
  }
}

// An empty log directory is the working directory: the logs are read from
// it and the pages written into it, never into the root.
TEST_F(Pass, EmptyLogDirectoryIsTheWorkingDirectory) {
  logs.Write("a.log", "0:00 InitGame: \\a\n" + Userinfo(1, "Bob") + "0:10 ClientBegin: 1\n5:10 Exit: x\n");
  const bool rootHadPages = brix::test::FileExists("/pstats.htm");
  fw::CopyText(g_settings.szLogDir, "");
  {
    brix::test::WorkingDir cwd(logs.path());
    Run();
  }
  EXPECT_EQ(messages, std::vector<std::string>{"pstats.htm written"});
  ASSERT_EQ(g_playerCount, 1);
  for (const char* page : {"pstats.htm", "rockets.htm", "railers.htm", "players.htm", "clans.htm"})
    EXPECT_TRUE(brix::test::FileExists(logs.Path(page))) << page;
  if (!rootHadPages) {
    EXPECT_FALSE(brix::test::FileExists("/pstats.htm"));
  }

  // Without a log there, the pass says so and writes nothing.
  TempDir empty;
  {
    brix::test::WorkingDir cwd(empty.path());
    Run();
  }
  EXPECT_EQ(messages, std::vector<std::string>{"ERROR Cannot find any log files!"});
  EXPECT_FALSE(brix::test::FileExists(empty.Path("pstats.htm")));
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
