// The log-directory dialog and "Players Stats" on real widgets (offscreen),
// through the layer's test seam.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <cstring>
#include <string>
#include <vector>

#include "app/brixutilDlg.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "framework/qt/ModalScript.h"
#include "res/resource.h"
#include "settings/Settings.h"
#include "stats/DlgLog.h"
#include "tests/support/QtApp.h"
#include "tests/support/SettingsState.h"
#include "tests/support/TempDir.h"

namespace {

using brix::test::FileExists;
using brix::test::ReadFile;
using brix::test::TempDir;

class MainDlg : public CBrixutilDlg {
 public:
  using CBrixutilDlg::OnPlayersStats;
};

class DlgLog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    brix::test::EnsureQtApp();
  }
  void SetUp() override {
    brix::test::ResetSettingsState(home_.path());
    fw::CopyText(g_settings.szGameDir, home_.path());
  }
  SettingsRecord Stored() const {
    SettingsRecord r{};
    std::string bytes = ReadFile(home_.Path("config.dmc"));
    if (bytes.size() >= sizeof r) std::memcpy(&r, bytes.data(), sizeof r);
    return r;
  }
  TempDir home_;
};

TEST_F(DlgLog, OkTakesTheDirectoryCancelKeepsIt) {
  for (bool ok : {true, false}) {
    CDlgLog dlg;
    dlg.m_strDirectory = "/old/logs";
    fw::ModalScript script;
    QString shown, caption;
    script.Run([&](fw::ModalHost& host) {
      shown = qobject_cast<QLineEdit*>(host.Control(IDC_PATH))->text();
      caption = host.Window()->windowTitle();
    });
    script.Type(IDC_PATH, "/srv/q3/logs");
    if (ok)
      script.Ok();
    else
      script.Cancel();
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
  script.Type(IDC_PATH, std::string(130, 'd')).Run([&](fw::ModalHost& host) {
    typed = static_cast<int>(qobject_cast<QLineEdit*>(host.Control(IDC_PATH))->text().size());
  });
  script.SetText(IDC_PATH, std::string(128, 'd')).Ok();  // refused, stays open
  script.SetText(IDC_PATH, std::string(127, 'd')).Ok();
  EXPECT_EQ(dlg.DoModal(), fw::kIdOk);
  EXPECT_EQ(typed, 127);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter no more than 127 characters."});
  EXPECT_EQ(dlg.m_strDirectory, std::string(127, 'd'));
}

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
  fw::CopyText(g_settings.szLogDir, "/nowhere");
  MainDlg main;
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  QString shown;
  script.Run([&](fw::ModalHost& host) {
    shown = qobject_cast<QLineEdit*>(host.Control(IDC_PATH))->text();
  });
  script.Type(IDC_PATH, logs.path()).Ok();
  main.OnPlayersStats();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(shown, QStringLiteral("/nowhere"));
  EXPECT_EQ(std::string(g_settings.szLogDir), logs.path());
  EXPECT_EQ(std::string(Stored().szLogDir), logs.path());
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"pstats.htm written"});
  for (const char* page : {"pstats.htm", "players.htm", "railers.htm", "rockets.htm", "clans.htm"})
    EXPECT_TRUE(FileExists(logs.Path(page))) << page;
}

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

}  // namespace
