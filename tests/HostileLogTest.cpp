// Server logs as players and crashes leave them: a 1 MB line, NUL bytes,
// client numbers out of range, absurd times, more players than the table
// holds, names made of colour marks, log names that are no files, and logs
// that are no regular file by the time they are opened or another user's
// link. Each case runs a whole pass with the page writer; its row states
// who is credited, and config.dmc saved before the pass stays byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "stats/LogReader.h"
#include "stats/PlayerStats.h"
#include "stats/StatsHtml.h"
#include "tests/support/SettingsState.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitingPipe.h"

namespace {

using brix::test::FileExists;
using brix::test::ReadFile;
using brix::test::TempDir;

std::string Line(const std::string& stamp, const std::string& rest) { return stamp + " " + rest + "\n"; }

std::string Joins(int client, const std::string& name, const char* stamp = "0:10") {
  return Line(stamp, "ClientUserinfoChanged: " + std::to_string(client) + " n\\" + name + "\\t\\0") +
         Line(stamp, "ClientBegin: " + std::to_string(client));
}

// Bob (client 0) joins at 0:10; `middle` follows; the game ends at 10:10.
std::string BobGame(const std::string& middle) {
  return Line("  0:00", "InitGame: \\sv_hostname\\x") + Joins(0, "Bob") + middle +
         Line(" 10:10", "Exit: Timelimit hit.");
}

struct Credit {
  std::string name;
  int frags;
  int seconds;
};

std::time_t FixedClock() { return 1000000000; }

class HostileLog : public ::testing::Test {
 protected:
  void SetUp() override {
    brix::test::ResetSettingsState(program_.path());
    fw::CopyText(g_settings.szLogDir, logs_.path());
    fw::CopyText(g_settings.szGameDir, game_.path());
    SaveSettings();
    config_ = ReadFile(program_.Path("config.dmc"));
    SetStatsClock(FixedClock);
  }
  void TearDown() override {
    SetStatsClock(nullptr);
    EXPECT_EQ(ReadFile(program_.Path("config.dmc")), config_) << "a pass never touches config.dmc";
  }

  void Run() {
    fw::MessageRecorder boxes;
    RunPlayerStats();
    messages_ = boxes.Texts();
  }

  std::vector<Credit> Credits() const {
    std::vector<Credit> out;
    for (int i = 0; i < g_playerCount; ++i)
      out.push_back({g_players[i].szName, g_players[i].nFrags, g_players[i].nSeconds});
    return out;
  }

  TempDir logs_, game_, program_;
  std::string config_;
  std::vector<std::string> messages_;
};

void ExpectCredits(const std::vector<Credit>& got, const std::vector<Credit>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].name, want[i].name) << i;
    EXPECT_EQ(got[i].frags, want[i].frags) << i;
    EXPECT_EQ(got[i].seconds, want[i].seconds) << i;
  }
}

}  // namespace

//   log                                                 credited (name frags seconds)
TEST_F(HostileLog, MalformedLinesCreditExactlyWhatTheirHeadsSay) {
  const std::string mb(1 << 20, 'x');
  const std::string nul(1, '\0');
  const std::string carets(31, '^');
  struct Case {
    const char* what;
    std::string log;
    std::vector<Credit> credited;
  } cases[] = {
      {"1 MB say: line inside a game", BobGame(Line("  1:00", "say: " + mb) + Line("  1:01", "Kill: 0 1 10: x")),
       {{"Bob", 1, 600}}},
      {"1 MB Kill: line counts by its head", BobGame(Line("  1:00", "Kill: 0 1 10: " + mb)), {{"Bob", 1, 600}}},
      {"1 MB without any line end at the end", BobGame("") + "  11:00 Kill: 0 1 10: " + mb, {{"Bob", 0, 600}}},
      {"NUL ends a line's text", BobGame(Line("  1:00", "Kill: 0 1 10" + nul + " 2 3") + nul + nul + "\n"),
       {{"Bob", 1, 600}}},
      {"NUL inside a name cuts it",
       Line("  0:00", "InitGame:") + Joins(1, "Bo" + nul + "b") + Line(" 10:10", "Exit:"), {{"Bo", 0, 600}}},
      {"client numbers -1, 64 and 2^31 are no slots",
       Line("  0:00", "InitGame:") + Joins(-1, "Neg") + Joins(64, "Big") + Joins(2147483647, "Max") +
           Line("  0:10", "ClientUserinfoChanged: 2147483648 n\\Huge\\t\\0") +
           Line("  0:10", "ClientBegin: 2147483648") + Line("  1:00", "Kill: 0 -1 10: x") +
           Line("  1:00", "Kill: 0 64 10: x") + Line("  1:00", "Kill: -1 0 10: x") + Line(" 10:10", "Exit:"),
       {}},
      {"killer 2^31 is the world: the victim loses a frag",
       BobGame(Line("  1:00", "Kill: 2147483648 0 10: x")), {{"Bob", -1, 600}}},
      {"times of 99999:99", Line("  0:00", "InitGame:") + Joins(0, "Bob") + Line("99999:99", "Exit:"),
       {{"Bob", 0, 99999 * 60 + 99 - 10}}},
      {"a time past the int range is held at its top",
       Line("  0:00", "InitGame:") + Joins(0, "Bob") + Line("99999999999:00", "Exit:"),
       {{"Bob", 0, 2147483647 - 10}}},
      {"a name of 31 '^' eats the following '\\'",
       Line("  0:00", "InitGame:") + Joins(0, carets) + Line(" 10:10", "Exit:"), {{"t", 0, 600}}},
      {"a name of 31 '^' at the line's end is empty",
       Line("  0:00", "InitGame:") + Line("  0:10", "ClientUserinfoChanged: 0 n\\" + carets) +
           Line("  0:10", "ClientBegin: 0") + Line(" 10:10", "Exit:"),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    logs_.Write("games.log", c.log);
    Run();
    ExpectCredits(Credits(), c.credited);
    EXPECT_EQ(messages_, std::vector<std::string>{"pstats.htm written"});
    EXPECT_FALSE(ReadFile(logs_.Path("pstats.htm")).empty());
  }
}

// 5,000 players in 79 games of 64: the first 4,096 names are credited, the
// rest dropped without a message; a held name goes on gaining time. Pages
// players_100.htm .. players_4000.htm chain the whole table.
TEST_F(HostileLog, FiveThousandPlayersFillTheTableAndNoMore) {
  std::string log;
  char name[32];
  for (int p = 0; p < 5000; p += 64) {
    log += Line("  0:00", "InitGame:");
    for (int k = 0; k < 64 && p + k < 5000; ++k) {
      std::snprintf(name, sizeof name, "P%04d", p + k);
      log += Joins(k, name, "0:01");
    }
    log += Line("  2:01", "Exit:");
  }
  log += Line("  0:00", "InitGame:") + Joins(0, "P0000", "0:01") + Joins(1, "P4999", "0:01") + Line("  2:01", "Exit:");
  logs_.Write("crowd.log", log);
  Run();

  ASSERT_EQ(g_playerCount, MAX_PLAYERS);
  EXPECT_STREQ(g_players[4095].szName, "P4095");
  EXPECT_EQ(g_players[0].nSeconds, 240) << "a held name is still credited";
  EXPECT_EQ(messages_, std::vector<std::string>{"pstats.htm written"});
  EXPECT_TRUE(FileExists(logs_.Path("players_4000.htm")));
  EXPECT_FALSE(FileExists(logs_.Path("players_4100.htm")));
}

// Names matching *.log that are no regular files when listed are passed
// over without a word (a link counts by what it names); the pass does not
// wait on a pipe.
//   name    is                    outcome
//   a.log   a directory           skipped, b.log credited
//   p.log   a named pipe          skipped, b.log credited
//   z.log   a link to /dev/zero   skipped, b.log credited
TEST_F(HostileLog, LogNamesThatAreNoFilesAreSkipped) {
  logs_.MakeDir("a.log");
  ASSERT_EQ(mkfifo(logs_.Path("p.log").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", logs_.Path("z.log").c_str()), 0);
  logs_.Write("b.log", BobGame(""));
  Run();
  ExpectCredits(Credits(), {{"Bob", 0, 600}});
  EXPECT_EQ(messages_, std::vector<std::string>{"pstats.htm written"});
}

namespace {

// Runs once, when the pass opens its first log (after the listing).
std::function<void()> g_afterListing;

// Every log the pass reads passes here: one that is no regular file is a
// fault, and is served as a log that cannot be opened, so that a pass that
// took a device is caught instead of reading it forever.
std::FILE* WatchOpenedLog(std::FILE* opened) {
  struct stat st {};
  if (fstat(fileno(opened), &st) != 0 || !S_ISREG(st.st_mode)) {
    ADD_FAILURE() << "the pass opened a log that is no regular file";
    std::fclose(opened);
    errno = EIO;
    return nullptr;
  }
  if (g_afterListing) {
    const std::function<void()> change = std::move(g_afterListing);
    g_afterListing = nullptr;
    change();
  }
  return opened;
}

}  // namespace

// b.log, between a.log (Bob) and c.log (Ann), listed as a regular file, is
// no regular file by the time it is opened, or another user's link to a
// private log of root's: it is passed over and named in the closing box
// with the reason, the pass ends, and Mallory's game in the pipe or the
// private log reaches neither the tables nor the pages. Root's own link to
// that log is followed.
//   b.log                                              named with
//   turned into a pipe after the listing               Not a regular file
//   turned into a link to /dev/zero after the listing  Not a regular file
//   turned into a directory after the listing          Is a directory
//   another user's link to root's private log          Link of another user
//   root's own link to that log                        (read: Mallory credited)
TEST_F(HostileLog, LogThatIsNoRegularFileWhenOpenedOrAnotherUsersLinkIsNamed) {
  enum class B { kPipe, kDevZero, kDirectory, kOtherUsersLink, kOwnLink };
  struct Case {
    const char* what;
    B b;
    const char* reason;  // "" when b.log is read
  } cases[] = {
      {"turned into a pipe after the listing", B::kPipe, "Not a regular file"},
      {"turned into a link to /dev/zero after the listing", B::kDevZero, "Not a regular file"},
      {"turned into a directory after the listing", B::kDirectory, "Is a directory"},
      {"another user's link to a private log of root's", B::kOtherUsersLink, "Link of another user"},
      {"root's own link to that log", B::kOwnLink, ""},
  };
  const std::string mallory = Line("  0:00", "InitGame:") + Joins(0, "Mallory") + Line(" 10:10", "Exit:");
  TempDir privateDir;  // root's, 0700
  const std::string secret = privateDir.Write("secret.log", mallory);
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  SetLogStreamHook(&WatchOpenedLog);
  struct Restore {
    ~Restore() {
      SetLogStreamHook(nullptr);
      g_afterListing = nullptr;
    }
  } restore;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.b == B::kOtherUsersLink && geteuid() != 0) continue;  // giving a link away takes root, as CI runs
    brix::test::ClearDir(logs_.path());
    logs_.Write("a.log", BobGame(""));
    logs_.Write("c.log", Line("  0:00", "InitGame:") + Joins(1, "Ann") + Line(" 10:10", "Exit:"));
    const std::string b = logs_.Write("b.log", "");
    std::unique_ptr<brix::test::WaitingPipe> pipe;
    switch (c.b) {
      case B::kPipe:
        g_afterListing = [&] {
          ASSERT_EQ(unlink(b.c_str()), 0);
          pipe = std::make_unique<brix::test::WaitingPipe>(b, mallory);
          ASSERT_TRUE(pipe->made());
        };
        break;
      case B::kDevZero:
        g_afterListing = [&] {
          ASSERT_EQ(unlink(b.c_str()), 0);
          ASSERT_EQ(symlink("/dev/zero", b.c_str()), 0);
        };
        break;
      case B::kDirectory:
        g_afterListing = [&] {
          ASSERT_EQ(unlink(b.c_str()), 0);
          ASSERT_EQ(mkdir(b.c_str(), 0700), 0);
        };
        break;
      case B::kOtherUsersLink:
      case B::kOwnLink:
        ASSERT_EQ(unlink(b.c_str()), 0);
        ASSERT_EQ(symlink(secret.c_str(), b.c_str()), 0);
        if (c.b == B::kOtherUsersLink) {
          ASSERT_EQ(lchown(b.c_str(), 65534, 65534), 0);
        }
        break;
    }
    Run();
    pipe.reset();
    const std::string players = ReadFile(logs_.Path("players.htm"));
    if (*c.reason) {
      EXPECT_EQ(messages_, (std::vector<std::string>{"ERROR Cannot read " + b + "\n" + c.reason, "pstats.htm written"}));
      ExpectCredits(Credits(), {{"Bob", 0, 600}, {"Ann", 0, 600}});
      EXPECT_EQ(players.find("Mallory"), std::string::npos);
    } else {
      EXPECT_EQ(messages_, std::vector<std::string>{"pstats.htm written"});
      ExpectCredits(Credits(), {{"Bob", 0, 600}, {"Mallory", 0, 600}, {"Ann", 0, 600}});
      EXPECT_NE(players.find(">Mallory<"), std::string::npos);
    }
    EXPECT_NE(players.find(">Ann<"), std::string::npos);
  }
}
