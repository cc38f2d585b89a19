// The log-directory dialog and "Players Stats" on real widgets (offscreen),
// through the layer's test seam; the pass with its real progress window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QLineEdit>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/brixutilDlg.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "framework/qt/ModalScript.h"
#include "res/resource.h"
#include "settings/Settings.h"
#include "stats/DlgLog.h"
#include "stats/LogReader.h"
#include "stats/StatsHtml.h"
#include "tests/support/ProgressWindows.h"
#include "tests/support/QtApp.h"
#include "tests/support/SettingsState.h"
#include "tests/support/TempDir.h"

namespace {

using brix::test::FileExists;
using brix::test::ReadFile;
using brix::test::TempDir;

// Exposes the protected OnPlayersStats handler so that the tests can call it the same way the main
// window does.
class MainDlg : public CBrixutilDlg {
 public:
  using CBrixutilDlg::OnPlayersStats;
};

class DlgLog : public ::testing::Test {
 protected:
  // Widgets need one application object for the whole process, so the suite makes sure it exists
  // once, before any test.
  static void SetUpTestSuite() {
    brix::test::EnsureQtApp();
  }
  // Each test starts from reset settings rooted in its own temporary home. Stored() later reads
  // config.dmc from that same directory.
  void SetUp() override {
    brix::test::ResetSettingsState(home_.path());
    fw::CopyText(g_settings.szGameDir, home_.path());
  }
  // Copies the settings file's leading bytes into a record. A file shorter than one record leaves
  // every field zeroed, so checks on a missing file compare against empty fields.
  SettingsRecord Stored() const {
    SettingsRecord r{};
    std::string bytes = ReadFile(home_.Path("config.dmc"));
    if (bytes.size() >= sizeof r) std::memcpy(&r, bytes.data(), sizeof r);
    return r;
  }
  TempDir home_;
};

// The same script runs twice, pressing OK the first time and Cancel the second. Only OK may change
// m_strDirectory.
TEST_F(DlgLog, OkTakesTheDirectoryCancelKeepsIt) {
  for (bool ok : {true, false}) {
    CDlgLog dlg;
    dlg.m_strDirectory = "/old/logs";
    fw::ModalScript script;
    QString shown, caption;
    // This callback runs when the dialog opens, before the typing. It therefore captures the
    // directory the dialog was given and the window's caption.
    script.Run([&](fw::ModalHost& host) {
      shown = qobject_cast<QLineEdit*>(host.Control(IDC_PATH))->text();
      caption = host.Window()->windowTitle();
    });
    script.Type(IDC_PATH, "/srv/q3/logs");
    if (ok)
      script.Ok();
    else
      script.Cancel();
    // DoModal returns the button pressed, and the loop's ok flag picks which one is expected.
    EXPECT_EQ(dlg.DoModal(), ok ? fw::kIdOk : fw::kIdCancel);
    EXPECT_EQ(shown, QStringLiteral("/old/logs"));
    EXPECT_EQ(caption, QStringLiteral("Player Stats"));
    EXPECT_EQ(dlg.m_strDirectory, ok ? "/srv/q3/logs" : "/old/logs");
    EXPECT_TRUE(script.Errors().empty());
  }
}

// The edit takes 127 bytes, what the settings field holds; a longer text set
// past the limit is refused at OK with the standard prompt.
TEST_F(DlgLog, AdmitsAtMost127Characters) {
  CDlgLog dlg;
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  int typed = 0;
  // Typing 130 characters into the edit leaves 127, because the edit's length limit drops the
  // rest.
  script.Type(IDC_PATH, std::string(130, 'd')).Run([&](fw::ModalHost& host) {
    typed = static_cast<int>(qobject_cast<QLineEdit*>(host.Control(IDC_PATH))->text().size());
  });
  // SetText places 128 characters past the edit's limit. OK then raises the prompt and the dialog
  // stays open, so the next OK sees 127 characters.
  script.SetText(IDC_PATH, std::string(128, 'd')).Ok();  // refused, stays open
  script.SetText(IDC_PATH, std::string(127, 'd')).Ok();
  EXPECT_EQ(dlg.DoModal(), fw::kIdOk);
  EXPECT_EQ(typed, 127);
  // Exactly one box appears: the refusal of 128 characters. Accepting 127 raises none.
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter no more than 127 characters."});
  EXPECT_EQ(dlg.m_strDirectory, std::string(127, 'd'));
}

// The log holds one game with two players and one railgun kill. That is enough for the pass to
// write all five pages.
TEST_F(DlgLog, PlayersStatsStoresTheDirectoryAndRunsThePass) {
  TempDir logs;
  logs.Write("a.log",
             "  0:00 InitGame: \\sv_hostname\\test\n"
             "  0:01 ClientUserinfoChanged: 0 n\\Alpha\\t\\1\n"
             "  0:01 ClientBegin: 0\n"
             "  0:02 ClientUserinfoChanged: 1 n\\Bravo\\t\\2\n"
             "  0:02 ClientBegin: 1\n"
             "  0:10 Kill: 0 1 10: Alpha killed Bravo by MOD_RAILGUN\n"
             "  5:00 Exit: Timelimit hit.\n");
  // The stale "/nowhere" is what the dialog must show before the new directory is typed.
  fw::CopyText(g_settings.szLogDir, "/nowhere");
  MainDlg main;
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  QString shown;
  script.Run([&](fw::ModalHost& host) {
    shown = qobject_cast<QLineEdit*>(host.Control(IDC_PATH))->text();
  });
  script.Type(IDC_PATH, logs.path()).Ok();
  // Runs the dialog, then stores the directory, then runs the pass, all in one call.
  main.OnPlayersStats();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(shown, QStringLiteral("/nowhere"));
  EXPECT_EQ(std::string(g_settings.szLogDir), logs.path());
  // Stored() checks that the directory reached the settings file on disk, not only the in-memory
  // settings.
  EXPECT_EQ(std::string(Stored().szLogDir), logs.path());
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"pstats.htm written"});
  for (const char* page : {"pstats.htm", "players.htm", "railers.htm", "rockets.htm", "clans.htm"})
    EXPECT_TRUE(FileExists(logs.Path(page))) << page;
}

// A stored log directory whose name is not UTF-8 (Linux allows any byte)
// comes back whole from the dialog left untouched, and the pages go there.
TEST_F(DlgLog, PlayersStatsWritesIntoADirectoryWhoseNameIsNotUtf8) {
  TempDir root;
  // The name contains bytes that are not valid UTF-8. The assertion keeps the full path within the
  // 127 bytes the settings field holds.
  const std::string logs = root.MakeDir("logs \xE9t\xE9 \x80\xFF");
  ASSERT_LE(logs.size(), 127u);
  brix::test::WriteFile(logs + "/a.log",
                        "  0:00 InitGame: \\sv_hostname\\test\n"
                        "  0:01 ClientUserinfoChanged: 0 n\\Alpha\\t\\1\n"
                        "  0:01 ClientBegin: 0\n"
                        "  5:00 Exit: Timelimit hit.\n");
  fw::CopyText(g_settings.szLogDir, logs);
  MainDlg main;
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  // The script presses OK without typing. The stored bytes therefore pass through the edit and
  // back, and must come out identical.
  script.Ok();
  main.OnPlayersStats();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(std::string(g_settings.szLogDir), logs);
  EXPECT_EQ(std::string(Stored().szLogDir), logs);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"pstats.htm written"});
  for (const char* page : {"pstats.htm", "players.htm", "railers.htm", "rockets.htm", "clans.htm"})
    EXPECT_TRUE(FileExists(logs + "/" + page)) << page;
}

// On Cancel nothing changes: no settings file appears under the home, no box is shown and no page
// is written.
TEST_F(DlgLog, PlayersStatsCancelStoresNothingAndRunsNoPass) {
  TempDir logs;
  logs.Write("a.log", "  0:00 InitGame: \\x\\y\n  1:00 Exit: Fraglimit hit.\n");
  fw::CopyText(g_settings.szLogDir, "/nowhere");
  MainDlg main;
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  script.Type(IDC_PATH, logs.path()).Cancel();
  main.OnPlayersStats();
  EXPECT_STREQ(g_settings.szLogDir, "/nowhere");
  EXPECT_FALSE(FileExists(home_.Path("config.dmc")));
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_FALSE(FileExists(logs.Path("pstats.htm")));
}

// The directory holds no log file. The pass reports an error and writes no page, yet the directory
// chosen at OK is stored anyway.
TEST_F(DlgLog, PlayersStatsOverADirectoryWithoutLogs) {
  TempDir logs;
  logs.Write("notes.txt", "nothing\n");
  MainDlg main;
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  script.Type(IDC_PATH, logs.path()).Ok();
  main.OnPlayersStats();
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"ERROR Cannot find any log files!"});
  EXPECT_EQ(std::string(Stored().szLogDir), logs.path());  // stored all the same
  EXPECT_FALSE(FileExists(logs.Path("pstats.htm")));
}

// The layer's real "Reading Data" windows for one test, with boxes answered
// OK without blocking; at each box it notes what the bar holds and what was
// last painted of it.
class RealProgressWindows : public brix::test::ProgressWindowWatch {
 public:
  // One record per message box, taken at the moment the box appears.
  struct Box {
    std::string text;
    int value = -1;    // the bar's value, -1 without a window
    int painted = -1;  // its value at its last paint
  };

  RealProgressWindows() {
    // Installing this handler answers every box with OK at once. Each box's text is recorded
    // together with the bar's state at that moment.
    fw::SetMessageHandler([this](const fw::MessageRequest& r) {
      Box box{r.text};
      // Bar() and Watch() are null when no progress window is open, which leaves both fields at
      // -1.
      if (Bar()) box.value = Bar()->value();
      if (Watch()) box.painted = Watch()->lastPainted;
      boxes.push_back(box);
      return static_cast<int>(fw::kIdOk);
    });
  }

  std::vector<Box> boxes;
};

// 23 games move the bar to 5, 10, ..., 100, 0, 5, 10; the pass then sets 100
// before it writes the pages, and the box saying so stands over a full bar
// however seldom the window drew the moves.
TEST_F(DlgLog, PlayersStatsShowsAFullBarWhenThePagesAreWritten) {
  TempDir logs;
  std::string log;
  for (int game = 0; game < 23; ++game)
    log += "  0:00 InitGame: \\sv_hostname\\test\n"
           "  0:01 ClientUserinfoChanged: 0 n\\Alpha\\t\\1\n"
           "  0:01 ClientBegin: 0\n"
           "  2:00 Exit: Timelimit hit.\n";
  logs.Write("a.log", log);
  MainDlg main;
  RealProgressWindows real;
  fw::ModalScript script;
  script.Type(IDC_PATH, logs.path()).Ok();
  main.OnPlayersStats();
  EXPECT_TRUE(script.Errors().empty());
  // Exactly one progress window is opened for the whole pass.
  EXPECT_EQ(real.windows, 1);
  ASSERT_EQ(real.boxes.size(), 1u);
  EXPECT_EQ(real.boxes[0].text, "pstats.htm written");
  // Both the bar's value and its last drawn value are 100, so the full bar had been painted before
  // the box appeared.
  EXPECT_EQ(real.boxes[0].value, 100);
  EXPECT_EQ(real.boxes[0].painted, 100);
}

// Sets LC_ALL and LOCPATH, then takes the process locale from the
// environment the way the toolkit does when it starts (setlocale(LC_ALL,
// "")); puts everything back when it goes.
class EnvironmentLocale {
 public:
  // Saves the current locale and whichever of the two variables are set. The destructor then
  // unsets any variable that was absent rather than restoring it to empty. LOCPATH must be set
  // before setlocale so the C library can find the locale generated in the temporary directory.
  EnvironmentLocale(const std::string& name, const std::string& path) {
    saved_ = std::setlocale(LC_ALL, nullptr);
    for (const char* var : {"LC_ALL", "LOCPATH"})
      if (const char* v = std::getenv(var)) env_[var] = v;
    setenv("LOCPATH", path.c_str(), 1);
    setenv("LC_ALL", name.c_str(), 1);
    // ok_ is false when the named locale cannot be loaded from LOCPATH.
    ok_ = std::setlocale(LC_ALL, "") != nullptr;
  }
  // Restores the environment first, then the locale saved at construction.
  ~EnvironmentLocale() {
    for (const char* var : {"LC_ALL", "LOCPATH"}) {
      if (env_.count(var))
        setenv(var, env_[var].c_str(), 1);
      else
        unsetenv(var);
    }
    std::setlocale(LC_ALL, saved_.c_str());
  }
  // Copying is disabled because a copy would restore the locale and environment a second time.
  EnvironmentLocale(const EnvironmentLocale&) = delete;
  EnvironmentLocale& operator=(const EnvironmentLocale&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string saved_;
  std::map<std::string, std::string> env_;
  bool ok_ = false;
};

// Maps the name of each .htm file directly in dir to its bytes. Subdirectories are not searched.
std::map<std::string, std::string> Pages(const std::string& dir) {
  std::map<std::string, std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".htm")
      pages[entry.path().filename().string()] = ReadFile(entry.path().string());
  return pages;
}

// Under a comma-decimal locale (de_DE, generated for the test) the pass as
// the window runs it writes the very pages of the headless pass in the C
// locale, numbers with a '.'. Alpha rails Bravo 7 times in 1234 seconds:
// 20.42 per hour.
TEST_F(DlgLog, PlayersStatsUnderACommaDecimalLocaleWritesTheHeadlessPages) {
  // The 1234 seconds run from 0:01 to 20:35. Seven kills give 7 × 3600 / 1234 = 20.4214 per hour.
  const std::string log =
      "  0:00 InitGame: \\sv_hostname\\test\n"
      "  0:01 ClientUserinfoChanged: 0 n\\Alpha\\t\\1\n"
      "  0:01 ClientBegin: 0\n"
      "  0:01 ClientUserinfoChanged: 1 n\\Bravo\\t\\2\n"
      "  0:01 ClientBegin: 1\n"
      "  1:00 Kill: 0 1 10: Alpha killed Bravo by MOD_RAILGUN\n"
      "  2:00 Kill: 0 1 10: Alpha killed Bravo by MOD_RAILGUN\n"
      "  3:00 Kill: 0 1 10: Alpha killed Bravo by MOD_RAILGUN\n"
      "  4:00 Kill: 0 1 10: Alpha killed Bravo by MOD_RAILGUN\n"
      "  5:00 Kill: 0 1 10: Alpha killed Bravo by MOD_RAILGUN\n"
      "  6:00 Kill: 0 1 10: Alpha killed Bravo by MOD_RAILGUN\n"
      "  7:00 Kill: 0 1 10: Alpha killed Bravo by MOD_RAILGUN\n"
      " 20:35 Exit: Timelimit hit.\n";
  // A fixed clock makes any time printed in the pages identical between the two passes, so they
  // can be compared byte for byte.
  SetStatsClock([]() -> std::time_t { return 1700000000; });
  TempDir headless, windowed, locales;
  headless.Write("a.log", log);
  windowed.Write("a.log", log);
  {
    fw::MessageRecorder boxes;
    fw::CopyText(g_settings.szLogDir, headless.path());
    RunPlayerStats();
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"pstats.htm written"});
  }

  const std::string out = locales.Path("localedef.out");
  // Builds the German locale into the temporary directory and sends localedef's output to a file,
  // which the failure message quotes.
  const std::string command = "localedef -i de_DE -f UTF-8 '" + locales.Path("de_DE.UTF-8") +
                              "' >'" + out + "' 2>&1";
  const int status = std::system(command.c_str());
  // The exit code is -1 when localedef did not exit normally, for example when a signal killed it.
  const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  EnvironmentLocale german("de_DE.UTF-8", locales.path());
  ASSERT_TRUE(german.ok())
      << "cannot make the de_DE.UTF-8 locale: `" << command << "` exited with " << exitCode << ": "
      << ReadFile(out) << "(the locales package, installed by scripts/setup.sh, provides "
      << "/usr/share/i18n/locales/de_DE)";
  // Confirms that printf now writes a decimal comma. Without that, matching pages would prove
  // nothing.
  char sample[16];
  std::snprintf(sample, sizeof sample, "%.2f", 20.42);
  ASSERT_STREQ(sample, "20,42") << "the process locale prints no decimal comma";

  {
    // The windowed pass writes into its own directory, so the two sets of pages can be compared
    // file by file.
    MainDlg main;
    RealProgressWindows real;
    fw::ModalScript script;
    script.Type(IDC_PATH, windowed.path()).Ok();
    main.OnPlayersStats();
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(real.windows, 1);
    ASSERT_EQ(real.boxes.size(), 1u);
    EXPECT_EQ(real.boxes[0].text, "pstats.htm written");
  }
  // Restores the default clock once both passes are done.
  SetStatsClock(nullptr);

  const auto want = Pages(headless.path());
  const auto got = Pages(windowed.path());
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(got.size(), want.size());
  for (const auto& [name, bytes] : want) {
    ASSERT_TRUE(got.count(name)) << name;
    const std::string& page = got.at(name);
    std::size_t at = 0;
    while (at < bytes.size() && at < page.size() && bytes[at] == page[at]) ++at;
    EXPECT_TRUE(page == bytes) << name << " differs from byte " << at << ": \""
                               << page.substr(at, 40) << "\" instead of \"" << bytes.substr(at, 40)
                               << "\"";
    // A digit, a comma and a digit in a row would mean a number was printed with a decimal comma.
    EXPECT_FALSE(std::regex_search(bytes, std::regex("[0-9],[0-9]"))) << name;
  }
  // The same rate appears on pstats.htm with two decimals and on railers.htm with four.
  EXPECT_NE(want.at("pstats.htm").find(">20.42<"), std::string::npos);
  EXPECT_NE(want.at("railers.htm").find(">20.4214<"), std::string::npos);
}

}  // namespace
