// The "Server Settings" sheet through "Setup Server", on real widgets
// (offscreen) driven by the layer's test seam: tabs per game type, OK and
// Cancel with what they write or reload, the pages' prompts at their bounds,
// the page keys and a refused page change, the Maps page's caps and its
// file dialog, the Death Match display, the bot skill slider, and what the
// General page's edits take and give back: line breaks, double quotes,
// stored bytes of any kind, pastes past a limit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/brixutilDlg.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "framework/qt/ModalScript.h"
#include "pages/Properties.h"
#include "res/resource.h"
#include "settings/Settings.h"
#include "tests/support/QtApp.h"
#include "tests/support/ScriptText.h"
#include "tests/support/SettingsState.h"
#include "tests/support/TabBar.h"
#include "tests/support/TempDir.h"

namespace {

using brix::test::FileExists;
using brix::test::ReadFile;
using brix::test::ScriptLines;
using brix::test::TempDir;

// The main dialog with its two handlers in reach; it needs no window.
class MainDlg : public CBrixutilDlg {
 public:
  using CBrixutilDlg::OnGamePath;
  using CBrixutilDlg::OnPlayersStats;
  using CBrixutilDlg::OnSetupServer;
};

constexpr int kGeneral = 0, kMaps = 1, kDeathMatch = 2, kCtf = 3;
// The lines of the mod CTF script with the three maps the fixture stores.
constexpr int kModScriptLines = 36;

class Sheet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    brix::test::EnsureQtApp();
  }
  void SetUp() override {
    brix::test::ResetSettingsState(dir_.path());
    fw::CopyText(g_settings.szGameDir, dir_.path());
    dir_.MakeDir("vexmoor");
    dir_.MakeDir("baseq3");
    g_settings.nGameType = GAME_MOD_CTF;
    SetMaps({"a", "b", "c"});
  }
  // Stores the current settings as config.dmc, as the last save did.
  void Store() { SaveSettings(); }
  void SetMaps(const std::vector<std::string>& maps) {
    g_settings.nMapCount = static_cast<int>(maps.size());
    for (std::size_t i = 0; i < maps.size(); ++i) fw::CopyText(g_mapList[i], maps[i]);
  }
  std::vector<std::string> Maps() const {
    std::vector<std::string> out;
    for (int i = 0; i < g_settings.nMapCount; ++i) out.emplace_back(fw::FieldText(g_mapList[i]));
    return out;
  }
  std::string Dmc() const { return dir_.Path("config.dmc"); }
  std::string Bat() const { return dir_.Path("vexmoor.bat"); }
  std::string Cfg() const { return dir_.Path("vexmoor/vexmoor.cfg"); }

  TempDir dir_;
  MainDlg main_;
};

template <class Page>
Page* PageOf(fw::ModalHost& host, int index) {
  return dynamic_cast<Page*>(host.AsSheet()->GetPage(index));
}

QString Text(fw::ModalHost& host, int id) {
  auto* edit = qobject_cast<QLineEdit*>(host.Control(id));
  return edit ? edit->text() : QStringLiteral("<none>");
}

bool Checked(fw::ModalHost& host, int id) {
  auto* b = qobject_cast<QAbstractButton*>(host.Control(id));
  return b && b->isChecked();
}

QTabBar* Tabs(fw::ModalHost& host) { return host.Window()->findChild<QTabBar*>(); }

// A key pressed in a widget, as the operator presses it.
void PressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  ASSERT_NE(w, nullptr);
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(w, &release);
  QApplication::processEvents();
}

// Answers every message box with OK, noting its text and which tab the
// sheet's tab bar shows while it is up.
class PromptWatch {
 public:
  PromptWatch() {
    previous_ = fw::SetMessageHandler([this](const fw::MessageRequest& r) {
      texts.push_back(r.text);
      tabWhileShown.push_back(tabs ? tabs->currentIndex() : -1);
      return static_cast<int>(fw::kIdOk);
    });
  }
  ~PromptWatch() { fw::SetMessageHandler(std::move(previous_)); }
  PromptWatch(const PromptWatch&) = delete;
  PromptWatch& operator=(const PromptWatch&) = delete;

  QTabBar* tabs = nullptr;
  std::vector<std::string> texts;
  std::vector<int> tabWhileShown;

 private:
  fw::MessageHandler previous_;
};

TEST_F(Sheet, TabsFollowTheGameType) {
  const std::vector<std::string> four = {"General", "Maps", "Death Match", "Bot Setup"};
  const std::vector<std::string> five = {"General", "Maps", "Death Match", "BRIX", "Bot Setup"};
  struct Row {
    GameType type;
    const std::vector<std::string>& tabs;
  } rows[] = {{GAME_MOD_CTF, five},    {GAME_Q3_CTF, five},       {GAME_Q3_TEAM_DM, four},
              {GAME_Q3_DM, four},      {GAME_Q3_TOURNAMENT, four}};
  for (const Row& r : rows) {
    g_settings.nGameType = r.type;
    Store();
    fw::ModalScript script;
    std::vector<std::string> tabs;
    std::string caption;
    int active = -1;
    script.Run([&](fw::ModalHost& host) {
      tabs = brix::test::TabTexts(host.Window());
      caption = host.AsSheet()->Caption();
      active = host.AsSheet()->GetActiveIndex();
    });
    script.Cancel();
    main_.OnSetupServer();
    EXPECT_EQ(tabs, r.tabs) << r.type;
    EXPECT_EQ(caption, "Server Settings");
    EXPECT_EQ(active, kGeneral);
    EXPECT_TRUE(script.Errors().empty());
  }
  // The caption from the string table: all five pages, whatever the type.
  g_settings.nGameType = GAME_Q3_DM;
  CProperties byId(static_cast<unsigned>(IDS_ABOUTBOX), nullptr, 0);
  EXPECT_EQ(byId.GetPageCount(), 5);
  EXPECT_EQ(byId.Caption(), "&About brixutil...");
  EXPECT_EQ(byId.GetPage(3), &byId.m_ctfflags);
}

// OK straight away, and OK after a look at every tab: nothing changes, and
// both server files and config.dmc are written all the same.
TEST_F(Sheet, OkReturnsEveryValueUnchangedAndWritesTheFiles) {
  fw::CopyText(g_settings.szHostName, std::string(31, 'h'));
  fw::CopyText(g_settings.szMotd, std::string(127, 'm'));
  fw::CopyText(g_settings.szLogName, std::string(24, 'l'));
  g_settings.nPort = 99999;
  g_settings.nDmFlags = 12;
  g_settings.nCaptureLimit = 99;
  g_settings.nGrappleType = 2;
  g_settings.bInstaGib = 1;
  g_settings.nBotMinPlayers = 128;
  g_settings.nBotSkill = 3;
  g_settings.bFriendlyFire = 1;
  for (bool visitAll : {false, true}) {
    Store();
    const SettingsRecord before = g_settings;
    const std::vector<std::string> maps = Maps();
    std::filesystem::remove(Dmc());
    std::filesystem::remove(Bat());
    std::filesystem::remove(Cfg());
    fw::MessageRecorder boxes;
    fw::ModalScript script;
    if (visitAll) script.SelectTab(1).SelectTab(2).SelectTab(3).SelectTab(4).SelectTab(0);
    script.Ok();
    main_.OnSetupServer();
    EXPECT_TRUE(script.Errors().empty()) << script.Errors().front();
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(std::memcmp(&before, &g_settings, sizeof before), 0) << visitAll;
    EXPECT_EQ(Maps(), maps);
    EXPECT_TRUE(FileExists(Bat()));
    const std::string cfg = ReadFile(Cfg());
    EXPECT_NE(cfg.find("dmflags \"12\"\r\n"), std::string::npos);
    EXPECT_NE(cfg.find("g_spSkill \"3\"\r\n"), std::string::npos);
    const std::string dmc = ReadFile(Dmc());
    ASSERT_GE(dmc.size(), sizeof before);
    EXPECT_EQ(std::memcmp(dmc.data(), &before, sizeof before), 0);
  }
}

TEST_F(Sheet, OkStoresWhatThePagesHold) {
  Store();
  fw::ModalScript script;
  script.Type(IDC_HOSTNAME, "My Server")
      .SetText(IDC_PORT, " 27961 ")
      .Click(IDC_CHEATS)
      .SelectTab(kCtf)
      .Click(IDC_GRAPPLE_OFFHAND)
      .Type(IDC_CAPTURE_LIMIT, "5")
      .Click(IDC_INSTAGIB)
      .SelectTab(4)
      .Type(IDC_MIN_PLAYERS, "4")
      .Ok();
  main_.OnSetupServer();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_STREQ(g_settings.szHostName, "My Server");
  EXPECT_EQ(g_settings.nPort, 27961);
  EXPECT_EQ(g_settings.bCheats, 1);
  EXPECT_EQ(g_settings.nGrappleType, 2);
  EXPECT_EQ(g_settings.nCaptureLimit, 5);
  EXPECT_EQ(g_settings.bInstaGib, 1);
  EXPECT_EQ(g_settings.nBotMinPlayers, 4);
  SettingsRecord stored{};
  std::memcpy(&stored, ReadFile(Dmc()).data(), sizeof stored);
  EXPECT_STREQ(stored.szHostName, "My Server");
  EXPECT_EQ(stored.nBotMinPlayers, 4);
}

// Add, Delete and a dmflags toggle land in the globals at once; Cancel
// reloads config.dmc and with it the stored rotation and flags.
TEST_F(Sheet, CancelRestoresTheStoredRotationAndFlags) {
  g_settings.nDmFlags = 12;
  Store();
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  std::vector<std::string> whileOpen;
  int flagsWhileOpen = 0;
  script.SelectTab(kMaps).Run([&](fw::ModalHost& host) {
    mapflags* maps = PageOf<mapflags>(host, kMaps);
    maps->m_listCurrentMaps.SetSel(1, true);
    maps->OnDeleteMaps();
    maps->m_listAvailableMaps.AddString("q3dm17");
    maps->m_listAvailableMaps.SetSel(0, true);
    maps->OnAddMaps();
    whileOpen = Maps();
  });
  script.SelectTab(kDeathMatch).Run([&](fw::ModalHost& host) {
    PageOf<dmflags>(host, kDeathMatch)->SendCommand(fw::kClicked, IDC_INSTANT_POWERUPS);
    flagsWhileOpen = g_settings.nDmFlags;
  });
  script.SelectTab(kGeneral).SetText(IDC_QUAD_FACTOR, "0").Cancel();
  main_.OnSetupServer();
  EXPECT_EQ(whileOpen, (std::vector<std::string>{"a", "c", "q3dm17"}));
  EXPECT_EQ(flagsWhileOpen, 8);
  EXPECT_EQ(Maps(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(g_settings.nDmFlags, 12);
  EXPECT_EQ(g_settings.nQuadFactor, 3);
  EXPECT_TRUE(boxes.Texts().empty());  // Cancel validates nothing
  EXPECT_FALSE(FileExists(Bat()));     // and writes no server file
}

// The reload also returns the game type to its stored value (the main
// dialog selects Vexmoor CTF in memory when it opens).
TEST_F(Sheet, CancelReturnsTheStoredGameType) {
  g_settings.nGameType = GAME_Q3_CTF;
  Store();
  g_settings.nGameType = GAME_MOD_CTF;
  fw::ModalScript script;
  script.Cancel();
  main_.OnSetupServer();
  EXPECT_EQ(g_settings.nGameType, GAME_Q3_CTF);
}

// A server file that cannot be created: its message, and config.dmc is saved
// with the new values all the same.
TEST_F(Sheet, OkSavesTheSettingsWhenAServerFileCannotBeMade) {
  fw::CopyText(g_settings.szGameDir, dir_.Path("missing/game"));
  Store();
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  script.Type(IDC_HOSTNAME, "New Name").Ok();
  main_.OnSetupServer();
  EXPECT_EQ(boxes.Texts(),
            std::vector<std::string>{"Cannot create server bat file\nMake sure game path exists"});
  SettingsRecord stored{};
  std::memcpy(&stored, ReadFile(Dmc()).data(), sizeof stored);
  EXPECT_STREQ(stored.szHostName, "New Name");
}

TEST_F(Sheet, CancelWhileConfigIsMissingInstallsTheDefaults) {
  fw::CopyText(g_settings.szHostName, "changed");
  g_settings.nDmFlags = 5;
  std::filesystem::remove(Dmc());
  fw::ModalScript script;
  script.Cancel();
  main_.OnSetupServer();
  EXPECT_EQ(std::memcmp(&g_settings, &g_defaultSettings, sizeof g_settings), 0);
  EXPECT_EQ(g_settings.nMapCount, 0);
  const std::string dmc = ReadFile(Dmc());
  ASSERT_EQ(dmc.size(), sizeof g_settings);
  EXPECT_EQ(std::memcmp(dmc.data(), &g_defaultSettings, sizeof g_settings), 0);
}

// A bad value on a page: the prompt, the page stays (OK refused), and the
// value accepted afterwards is what OK stores.
TEST_F(Sheet, PagePromptsAtTheirBounds) {
  const std::string kInteger = "Please enter an integer.";
  auto range = [](int lo, int hi) {
    return "Please enter an integer between " + std::to_string(lo) + " and " + std::to_string(hi) + ".";
  };
  auto chars = [](int n) { return "Please enter no more than " + std::to_string(n) + " characters."; };
  struct Row {
    int tab, id;
    std::string bad, prompt, good;
    std::int32_t SettingsRecord::*field;  // numeric field, or null for a text
    long long stored;
  } rows[] = {
      {kGeneral, IDC_MAX_CLIENTS, "", kInteger, "999", &SettingsRecord::nMaxClients, 999},
      {kGeneral, IDC_MAX_CLIENTS, "1000", range(0, 999), "0", &SettingsRecord::nMaxClients, 0},
      {kGeneral, IDC_TIME_LIMIT, "1000", range(0, 999), "999", &SettingsRecord::nTimeLimit, 999},
      {kGeneral, IDC_MAX_RATE, "100001", range(0, 100000), "100000", &SettingsRecord::nMaxRate, 100000},
      {kGeneral, IDC_MAX_RATE, "-1", range(0, 100000), "0", &SettingsRecord::nMaxRate, 0},
      {kGeneral, IDC_FRAG_LIMIT, "10001", range(0, 10000), "10000", &SettingsRecord::nFragLimit, 10000},
      {kGeneral, IDC_QUAD_FACTOR, "0", range(1, 99), "1", &SettingsRecord::nQuadFactor, 1},
      {kGeneral, IDC_QUAD_FACTOR, "100", range(1, 99), "99", &SettingsRecord::nQuadFactor, 99},
      {kGeneral, IDC_WEAPON_RESPAWN, "1000", range(0, 999), "007", &SettingsRecord::nWeaponRespawn, 7},
      {kGeneral, IDC_INACTIVITY, "100", range(0, 99), "99", &SettingsRecord::nInactivity, 99},
      {kGeneral, IDC_PORT, "12a", kInteger, " -1 ", &SettingsRecord::nPort, -1},
      {kGeneral, IDC_PORT, "", kInteger, "99999", &SettingsRecord::nPort, 99999},
      {kGeneral, IDC_PORT, "0x10", kInteger, "99999999999999999999", &SettingsRecord::nPort, INT_MAX},
      {kGeneral, IDC_HOSTNAME, std::string(32, 'h'), chars(31), std::string(31, 'h'), nullptr, 0},
      {kGeneral, IDC_LOG_NAME, std::string(25, 'l'), chars(24), std::string(24, 'l'), nullptr, 0},
      {kGeneral, IDC_MOTD, std::string(128, 'm'), chars(127), std::string(127, 'm'), nullptr, 0},
      {kGeneral, IDC_RCON_PASSWORD, std::string(16, 'r'), chars(15), std::string(15, 'r'), nullptr, 0},
      {kGeneral, IDC_PRIVATE_PASSWORD, std::string(16, 'p'), chars(15), std::string(15, 'p'), nullptr, 0},
      {kCtf, IDC_CAPTURE_LIMIT, "100", range(0, 99), "99", &SettingsRecord::nCaptureLimit, 99},
      {kCtf, IDC_CAPTURE_LIMIT, "", kInteger, "0", &SettingsRecord::nCaptureLimit, 0},
      {4, IDC_MIN_PLAYERS, "129", range(0, 128), "128", &SettingsRecord::nBotMinPlayers, 128},
      {4, IDC_MIN_PLAYERS, "", kInteger, "0", &SettingsRecord::nBotMinPlayers, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.id) + " \"" + r.bad + "\"");
    g_settings.nGameType = GAME_MOD_CTF;
    Store();
    fw::MessageRecorder boxes;
    fw::ModalScript script;
    int activeAfter = -1;
    if (r.tab != kGeneral) script.SelectTab(r.tab);
    script.SetText(r.id, r.bad).Ok();  // refused
    if (r.tab == kGeneral) script.SelectTab(1);  // refused as well
    script.Run([&](fw::ModalHost& host) { activeAfter = host.AsSheet()->GetActiveIndex(); });
    script.SetText(r.id, r.good).Ok();
    main_.OnSetupServer();
    EXPECT_TRUE(script.Errors().empty());
    std::vector<std::string> expected(r.tab == kGeneral ? 2 : 1, r.prompt);
    EXPECT_EQ(boxes.Texts(), expected);
    EXPECT_EQ(activeAfter, r.tab);
    if (r.field) {
      EXPECT_EQ(g_settings.*r.field, r.stored);
    } else {
      std::string all = std::string(g_settings.szHostName) + "|" + g_settings.szLogName + "|" +
                        g_settings.szMotd + "|" + g_settings.szRconPassword + "|" +
                        g_settings.szPrivatePassword;
      EXPECT_NE(all.find(r.good), std::string::npos);
    }
    g_settings = g_defaultSettings;
    fw::CopyText(g_settings.szGameDir, dir_.path());
  }
}

// Ctrl+Tab and Ctrl+PgDn turn one page on, Ctrl+Shift+Tab and Ctrl+PgUp
// one back, round the tabs both ways, from whatever has the focus: a
// one-line edit, the multi-line edit, a list box, a check box, a radio
// button, a read-only edit, the slider, the tab bar. The control itself
// takes nothing of the key.
TEST_F(Sheet, PageKeysTurnOnePageFromAnyControl) {
  struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int step;
  } keys[] = {
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
      {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier, 1},
      {"Ctrl+PgDn (keypad)", Qt::Key_PageDown, Qt::ControlModifier | Qt::KeypadModifier, 1},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
      {"Ctrl+Shift+Tab (as Tab)", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, -1},
      {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier, -1},
  };
  // Where the key is pressed on each page: first round, second round (0:
  // the tab bar).
  const int from[2][5] = {{IDC_MOTD, IDC_CURRENT_MAPS, IDC_NO_HEALTH, IDC_CAPTURE_LIMIT, IDC_BOT_SKILL},
                          {IDC_HOSTNAME, 0, IDC_DMFLAGS_DISPLAY, IDC_GRAPPLE_NONE, IDC_MIN_PLAYERS}};
  Store();
  for (const Key& k : keys) {
    SCOPED_TRACE(k.name);
    fw::MessageRecorder boxes;
    fw::ModalScript script;
    std::vector<int> pages, tabs;
    QString motd;
    int thumb = -1, currentMap = -2;
    script.SelectTab(kMaps).Run([&](fw::ModalHost& host) {
      auto* list = qobject_cast<QListWidget*>(host.Control(IDC_CURRENT_MAPS));
      list->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    });
    script.SelectTab(kGeneral).Run([&](fw::ModalHost& host) {
      fw::PropertySheet* sheet = host.AsSheet();
      for (int press = 0; press < 10; ++press) {
        const int page = sheet->GetActiveIndex();
        const int id = from[press / 5][page];
        QWidget* w = id ? host.Control(id) : Tabs(host);
        w->setFocus();
        PressKey(w, k.key, k.mods);
        pages.push_back(sheet->GetActiveIndex());
        tabs.push_back(Tabs(host)->currentIndex());
      }
      motd = qobject_cast<QPlainTextEdit*>(PageOf<genflags>(host, kGeneral)->ControlWidget(IDC_MOTD))->toPlainText();
      auto* slider = qobject_cast<QSlider*>(PageOf<botflags>(host, 4)->ControlWidget(IDC_BOT_SKILL));
      thumb = slider ? slider->value() : -1;  // no slider: the page was never shown
      currentMap = qobject_cast<QListWidget*>(PageOf<mapflags>(host, kMaps)->ControlWidget(IDC_CURRENT_MAPS))->currentRow();
    });
    script.Ok();
    main_.OnSetupServer();
    const std::vector<int> on = {1, 2, 3, 4, 0, 1, 2, 3, 4, 0}, back = {4, 3, 2, 1, 0, 4, 3, 2, 1, 0};
    EXPECT_EQ(pages, k.step > 0 ? on : back);
    EXPECT_EQ(tabs, pages);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(motd.toStdString(), fw::FieldText(g_defaultSettings.szMotd));  // no tab typed in
    EXPECT_EQ(thumb, 2);       // the slider did not take the PgUp / PgDn
    EXPECT_EQ(currentMap, 1);  // nor the list
    EXPECT_EQ(g_settings.nBotSkill, 2);
  }
}

// With the Time Limit emptied, neither a page key nor a click on a tab
// leaves the General page: each shows the prompt, and the General tab stays
// the one drawn selected, while the prompt is up and after. Once the value
// is valid, the same key turns the page.
TEST_F(Sheet, ARefusedPageChangeKeepsThePageAndItsTab) {
  Store();
  PromptWatch prompts;
  fw::ModalScript script;
  std::vector<int> pagesAfter, tabsAfter;
  auto note = [&](fw::ModalHost& host) {
    pagesAfter.push_back(host.AsSheet()->GetActiveIndex());
    tabsAfter.push_back(Tabs(host)->currentIndex());
  };
  script.Run([&](fw::ModalHost& host) { prompts.tabs = Tabs(host); }).SetText(IDC_TIME_LIMIT, "");
  script.Run([&](fw::ModalHost& host) { PressKey(host.Control(IDC_TIME_LIMIT), Qt::Key_Tab, Qt::ControlModifier); })
      .Run(note);
  script.Run([&](fw::ModalHost& host) { PressKey(host.Control(IDC_MOTD), Qt::Key_PageUp, Qt::ControlModifier); })
      .Run(note);
  script.SelectTab(kMaps).Run(note);
  script.SelectTab(4).Run(note);  // a page not made yet
  script.Type(IDC_TIME_LIMIT, "30")
      .Run([&](fw::ModalHost& host) { PressKey(host.Control(IDC_TIME_LIMIT), Qt::Key_Tab, Qt::ControlModifier); })
      .Run(note)
      .Ok();
  main_.OnSetupServer();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(prompts.texts, std::vector<std::string>(4, "Please enter an integer."));
  EXPECT_EQ(prompts.tabWhileShown, std::vector<int>(4, kGeneral));
  EXPECT_EQ(pagesAfter, (std::vector<int>{kGeneral, kGeneral, kGeneral, kGeneral, kMaps}));
  EXPECT_EQ(tabsAfter, pagesAfter);
  EXPECT_EQ(g_settings.nTimeLimit, 30);
}

TEST_F(Sheet, TextEditsTakeNoMoreThanTheirFields) {
  Store();
  fw::ModalScript script;
  script.Type(IDC_HOSTNAME, std::string(40, 'h'))
      .Type(IDC_LOG_NAME, std::string(40, 'l'))
      .Type(IDC_RCON_PASSWORD, std::string(40, 'r'))
      .Type(IDC_PRIVATE_PASSWORD, std::string(40, 'p'))
      .Type(IDC_MOTD, std::string(200, 'm'))
      .Ok();
  main_.OnSetupServer();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(std::string(g_settings.szHostName), std::string(31, 'h'));
  EXPECT_EQ(std::string(g_settings.szLogName), std::string(24, 'l'));
  EXPECT_EQ(std::string(g_settings.szRconPassword), std::string(15, 'r'));
  EXPECT_EQ(std::string(g_settings.szPrivatePassword), std::string(15, 'p'));
  EXPECT_EQ(std::string(g_settings.szMotd), std::string(127, 'm'));
}

// Text with a line break on the General page, as an operator brings it: a
// host name pasted from a web page, a password dropped in, a log name stored
// with a break in config.dmc, and Shift+Enter in the Message of the Day. The
// one-line edits keep the first line; the multi-line edit keeps its break,
// which config.dmc stores as typed and the script writes as a blank, so the
// script keeps its designed lines.
TEST_F(Sheet, LineBreaksNeverReachAScriptLine) {
  fw::CopyText(g_settings.szLogName, "games.log\r\nquit");
  Store();
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  std::string host, log, rcon, motd;
  script.Run([&](fw::ModalHost& h) {
    auto* hostEdit = qobject_cast<QLineEdit*>(h.Control(IDC_HOSTNAME));
    auto* rconEdit = qobject_cast<QLineEdit*>(h.Control(IDC_RCON_PASSWORD));
    auto* motdEdit = qobject_cast<QPlainTextEdit*>(h.Control(IDC_MOTD));
    ASSERT_TRUE(hostEdit && rconEdit && motdEdit);
    hostEdit->setFocus();
    hostEdit->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("My Host\nquit"));
    hostEdit->paste();
    rconEdit->selectAll();
    rconEdit->insert(QStringLiteral("secret\rquit"));
    motdEdit->setFocus();
    motdEdit->selectAll();
    motdEdit->insertPlainText(QStringLiteral("Line one"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    QApplication::sendEvent(motdEdit, &press);
    motdEdit->insertPlainText(QStringLiteral("Line two"));
    host = hostEdit->text().toStdString();
    rcon = rconEdit->text().toStdString();
    log = Text(h, IDC_LOG_NAME).toStdString();
    motd = motdEdit->toPlainText().toStdString();
  });
  script.Ok();
  main_.OnSetupServer();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(host, "My Host");
  EXPECT_EQ(rcon, "secret");
  EXPECT_EQ(log, "games.log");
  EXPECT_EQ(motd, "Line one\nLine two");
  EXPECT_STREQ(g_settings.szHostName, "My Host");
  EXPECT_STREQ(g_settings.szRconPassword, "secret");
  EXPECT_STREQ(g_settings.szLogName, "games.log");
  EXPECT_STREQ(g_settings.szMotd, "Line one\nLine two");
  SettingsRecord stored{};
  std::memcpy(&stored, ReadFile(Dmc()).data(), sizeof stored);
  EXPECT_STREQ(stored.szMotd, "Line one\nLine two");

  const std::string cfg = ReadFile(Cfg());
  for (const char* line : {"\r\nsv_hostname \"My Host\"\r\n", "\r\nrconpassword \"secret\"\r\n",
                           "\r\ng_log \"games.log\"\r\n", "\r\ng_motd \"Line one Line two\"\r\n"})
    EXPECT_NE(cfg.find(line), std::string::npos) << line;
  // 4 heading lines, 14 settings, the two mod lines, the rotation of three
  // maps with its start and empty line, 11 settings: each ends in CR LF.
  EXPECT_EQ(ScriptLines(cfg), kModScriptLines);
  EXPECT_EQ(ReadFile(Bat()).find_first_of("\r\n"), std::string::npos);
}

// The five texts the script writes between double quotes take none in their
// edits: a typed one is not entered, a pasted one is dropped, and the rest,
// ';' included, goes in (the password edits are masked: nobody would see
// one). A stored one shows as stored, goes back to config.dmc unchanged on
// OK, and reaches the script as a single quote.
TEST_F(Sheet, DoubleQuotesNeverEnterTheQuotedEdits) {
  const int ids[] = {IDC_HOSTNAME, IDC_MOTD, IDC_PRIVATE_PASSWORD, IDC_RCON_PASSWORD, IDC_LOG_NAME};
  fw::CopyText(g_settings.szHostName, "Q\"C;sets bp inj");
  fw::CopyText(g_settings.szRconPassword, "a\"b;sets bq x");
  Store();
  const std::string stored = ReadFile(Dmc());
  {
    fw::ModalScript script;
    QString host;
    bool masked = false;
    script.Run([&](fw::ModalHost& h) {
      host = Text(h, IDC_HOSTNAME);
      auto* rcon = qobject_cast<QLineEdit*>(h.Control(IDC_RCON_PASSWORD));
      masked = rcon && rcon->echoMode() == QLineEdit::Password && rcon->text() == QStringLiteral("a\"b;sets bq x");
    });
    script.Ok();
    main_.OnSetupServer();
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(host, QStringLiteral("Q\"C;sets bp inj"));
    EXPECT_TRUE(masked);
    EXPECT_EQ(ReadFile(Dmc()), stored);
    const std::string cfg = ReadFile(Cfg());
    EXPECT_EQ(ScriptLines(cfg), kModScriptLines);
    for (const char* line : {"\r\nsv_hostname \"Q'C;sets bp inj\"\r\n", "\r\nrconpassword \"a'b;sets bq x\"\r\n"})
      EXPECT_NE(cfg.find(line), std::string::npos) << line;
  }

  fw::ModalScript script;
  std::vector<std::string> texts;
  script.Run([&](fw::ModalHost& h) {
    for (int id : ids) {
      QWidget* w = h.Control(id);
      ASSERT_NE(w, nullptr) << id;
      w->setFocus();
      if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
      if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->selectAll();
      QTest::keyClicks(w, QStringLiteral("a\"b"));
      QApplication::clipboard()->setText(QStringLiteral("\"c\";d\""));
      QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
      auto* e = qobject_cast<QLineEdit*>(w);
      texts.push_back((e ? e->text() : qobject_cast<QPlainTextEdit*>(w)->toPlainText()).toStdString());
    }
  });
  script.Ok();
  main_.OnSetupServer();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(texts, std::vector<std::string>(std::size(ids), "abc;d"));
  for (const char* field : {g_settings.szHostName, g_settings.szMotd, g_settings.szPrivatePassword,
                            g_settings.szRconPassword, g_settings.szLogName})
    EXPECT_STREQ(field, "abc;d");
  EXPECT_EQ(ScriptLines(ReadFile(Cfg())), kModScriptLines);
}

// Stored texts of any bytes, as an 8-bit settings file written elsewhere
// holds them, come back byte for byte from the sheet, the Game Path dialog
// and the log-directory dialog left untouched, up to the full width of each
// field; the script carries the same bytes.
TEST_F(Sheet, StoredBytesComeBackUntouched) {
  struct Form {
    const char* what;
    std::string bytes;  // "": each field filled to its limit
  } forms[] = {
      {"Latin-1 letters", "Caf\xE9 M\xFCller \xC6\xF8"},
      {"0x80 to 0x9F", "\x80\x81\x8D\x8F\x90\x9D\x9F\x99"},
      {"a broken UTF-8 pair", "a\xC3(b\xC3"},
      {"a lone continuation byte", "\xA9x\x80"},
      {"valid 2-, 3- and 4-byte UTF-8", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"each field full", ""},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.what);
    auto value = [&](std::size_t limit) { return f.bytes.empty() ? std::string(limit, '\xE9') : f.bytes; };
    struct Field {
      char* field;
      std::size_t cap;
      const char* line;
    } fields[] = {
        {g_settings.szHostName, sizeof g_settings.szHostName, "\r\nsv_hostname \""},
        {g_settings.szLogName, 25, "\r\ng_log \""},  // the edit takes 24
        {g_settings.szMotd, sizeof g_settings.szMotd, "\r\ng_motd \""},
        {g_settings.szRconPassword, sizeof g_settings.szRconPassword, "\r\nrconpassword \""},
        {g_settings.szPrivatePassword, sizeof g_settings.szPrivatePassword, "\r\nsv_privatePassword \""},
    };
    for (const Field& fd : fields) fw::CopyText(fd.field, fd.cap, value(fd.cap - 1));
    fw::CopyText(g_settings.szGameDir, dir_.path());
    fw::CopyText(g_settings.szLogDir, value(127));  // no such directory
    Store();
    const std::string stored = ReadFile(Dmc());

    fw::MessageRecorder boxes;
    fw::ModalScript script;
    script.Ok();
    main_.OnSetupServer();
    EXPECT_EQ(ReadFile(Dmc()), stored) << "sheet";
    const std::string cfg = ReadFile(Cfg());
    for (const Field& fd : fields)
      EXPECT_NE(cfg.find(fd.line + value(fd.cap - 1) + "\"\r\n"), std::string::npos) << fd.line + 2;

    script.Ok();
    main_.OnPlayersStats();
    EXPECT_EQ(ReadFile(Dmc()), stored) << "log directory";
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"ERROR Cannot find any log files!"});

    fw::CopyText(g_settings.szGameDir, value(127));
    Store();
    const std::string withGameDir = ReadFile(Dmc());
    script.Ok();
    main_.OnGamePath();
    EXPECT_EQ(ReadFile(Dmc()), withGameDir) << "game path";
    EXPECT_TRUE(script.Errors().empty());
  }
}

// Pasted text longer than the room left goes in as far as it fits, in whole
// characters (Ctrl+V over the whole text): 31 bytes in the host name, 127 in
// the game path.
TEST_F(Sheet, PastesTakeWhatFits) {
  const QString twoByte(40, QChar(0xE9));  // é, two bytes each
  struct Row {
    const char* what;
    void (MainDlg::*open)();
    int id;
    QString paste;
    const char* field;
    std::string stored;
  } rows[] = {
      {"host name, 40 ASCII letters", &MainDlg::OnSetupServer, IDC_HOSTNAME, QString(40, u'h'),
       g_settings.szHostName, std::string(31, 'h')},
      {"host name, 40 two-byte letters", &MainDlg::OnSetupServer, IDC_HOSTNAME, twoByte, g_settings.szHostName,
       twoByte.left(15).toStdString()},
      {"game path, 200 letters", &MainDlg::OnGamePath, IDC_PATH, QString(200, u'p'), g_settings.szGameDir,
       std::string(127, 'p')},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Store();
    fw::ModalScript script;
    script.Run([&](fw::ModalHost& h) {
      auto* e = qobject_cast<QLineEdit*>(h.Control(r.id));
      ASSERT_NE(e, nullptr);
      e->setFocus();
      e->selectAll();
      QApplication::clipboard()->setText(r.paste);
      QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    });
    script.Ok();
    (main_.*r.open)();
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(std::string(r.field), r.stored);
    fw::CopyText(g_settings.szGameDir, dir_.path());
  }
}

// A CTF page that is never shown gives its values back as they came, a stored
// capture limit of 150 included; shown and confirmed, it prompts.
TEST_F(Sheet, UnshownCtfPagePassesItsValuesThrough) {
  for (GameType type : {GAME_Q3_DM, GAME_Q3_TEAM_DM, GAME_Q3_TOURNAMENT, GAME_MOD_CTF, GAME_Q3_CTF}) {
    g_settings.nGameType = type;
    g_settings.nCaptureLimit = 150;
    g_settings.nGrappleType = 7;
    g_settings.bInstaGib = 1;
    Store();
    fw::MessageRecorder boxes;
    fw::ModalScript script;
    script.SelectTab(kDeathMatch).Ok();
    main_.OnSetupServer();
    EXPECT_EQ(g_settings.nCaptureLimit, 150) << type;
    EXPECT_EQ(g_settings.nGrappleType, 7);
    EXPECT_EQ(g_settings.bInstaGib, 1);
    EXPECT_TRUE(boxes.Texts().empty());
  }
  g_settings.nGameType = GAME_MOD_CTF;
  Store();
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  QString shown;
  bool noGrapple = false;
  script.SelectTab(kCtf).Run([&](fw::ModalHost& host) {
    shown = Text(host, IDC_CAPTURE_LIMIT);
    noGrapple = !Checked(host, IDC_GRAPPLE_NONE) && !Checked(host, IDC_GRAPPLE_ONHAND) &&
                !Checked(host, IDC_GRAPPLE_OFFHAND);
  });
  script.Ok().Cancel();
  main_.OnSetupServer();
  EXPECT_EQ(shown, QStringLiteral("150"));
  EXPECT_TRUE(noGrapple);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter an integer between 0 and 99."});
  EXPECT_EQ(g_settings.nCaptureLimit, 150);
}

TEST_F(Sheet, MapsPageListsAddsAndDeletes) {
  Store();
  fw::ModalScript script;
  std::vector<std::string> shown, available;
  script.SelectTab(kMaps).Run([&](fw::ModalHost& host) {
    mapflags* maps = PageOf<mapflags>(host, kMaps);
    for (int i = 0; i < maps->m_listCurrentMaps.GetCount(); ++i) shown.push_back(maps->m_listCurrentMaps.GetText(i));
    EXPECT_EQ(maps->m_listAvailableMaps.GetCount(), 0);
    EXPECT_EQ(qobject_cast<QListWidget*>(host.Control(IDC_CURRENT_MAPS))->count(), 3);
    EXPECT_TRUE(Checked(host, IDC_RANDOM_YES));
    maps->OnAddMaps();  // nothing selected: nothing added, rotation written again
    EXPECT_EQ(Maps(), (std::vector<std::string>{"a", "b", "c"}));
  });
  // "Select Maps": one .bsp path per click; a cancelled dialog adds nothing.
  script.FileAnswer(dir_.Path("maps/q3dm17.bsp")).Click(IDC_SELECT_MAPS);
  script.FileCancel().Click(IDC_SELECT_MAPS);
  script.FileAnswer(dir_.Path("maps/ctf1.bsp")).Click(IDC_SELECT_MAPS);
  script.Run([&](fw::ModalHost& host) {
    mapflags* maps = PageOf<mapflags>(host, kMaps);
    for (int i = 0; i < maps->m_listAvailableMaps.GetCount(); ++i)
      available.push_back(maps->m_listAvailableMaps.GetText(i));
    maps->m_listAvailableMaps.SetSel(1, true);
    maps->m_listCurrentMaps.SetSel(0, true);
    maps->OnAddMaps();
    maps->OnAddMaps();  // Add deselected: the second adds nothing
    EXPECT_FALSE(maps->m_listAvailableMaps.GetSel(1));
    EXPECT_TRUE(maps->m_listCurrentMaps.GetSel(0));  // left as it was
    maps->OnDeleteMaps();                            // removes "a"
    maps->m_listAvailableMaps.SetSel(1, true);
    maps->OnAddMaps();  // the same name again: an entry of its own
  });
  script.Ok();
  main_.OnSetupServer();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(available, (std::vector<std::string>{"ctf1", "q3dm17"}));
  EXPECT_EQ(Maps(), (std::vector<std::string>{"b", "c", "q3dm17", "q3dm17"}));
  LoadSettings();
  EXPECT_EQ(Maps(), (std::vector<std::string>{"b", "c", "q3dm17", "q3dm17"}));
}

// "Select Maps" with a path typed into the file dialog for a file that is
// not on this machine: the dialog takes it, a map file's name is offered
// without opening it, and a missing archive is reported by the scanner.
TEST_F(Sheet, SelectMapsTakesATypedPathThatDoesNotExist) {
  struct Row {
    std::string typed;
    std::vector<std::string> offered;
    std::vector<std::string> boxes;
  } rows[] = {
      {dir_.Path("server/baseq3/maps/q3dm17.bsp"), {"q3dm17"}, {}},
      {dir_.Path("server/baseq3/pak9.pk3"), {}, {"ERROR Cannot open file"}},
  };
  Store();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(r.typed).parent_path()));
    fw::MessageRecorder boxes;
    fw::ModalScript script;
    std::vector<std::string> offered;
    script.SelectTab(kMaps).FileAnswer(r.typed).Click(IDC_SELECT_MAPS).Run([&](fw::ModalHost& host) {
      auto* list = qobject_cast<QListWidget*>(host.Control(IDC_AVAILABLE_MAPS));
      for (int i = 0; i < list->count(); ++i) offered.push_back(list->item(i)->text().toStdString());
    });
    script.Cancel();
    main_.OnSetupServer();
    EXPECT_TRUE(script.Errors().empty()) << script.Errors().front();
    EXPECT_EQ(offered, r.offered);
    EXPECT_EQ(boxes.Texts(), r.boxes);
  }
}

// 130 names selected: Add takes the 128 lowest; the rotation keeps the first
// 64 of 131 entries; Delete of all 131 removes the 128 lowest; deleting
// everything leaves an empty rotation. A name longer than a slot is cut.
TEST_F(Sheet, MapsPageCaps) {
  Store();
  fw::ModalScript script;
  int onScreen = 0, availableLeft = 0, selectedLeft = -1;
  std::vector<std::string> afterAdd, afterDelete;
  script.SelectTab(kMaps).Run([&](fw::ModalHost& host) {
    mapflags* maps = PageOf<mapflags>(host, kMaps);
    char name[16];
    for (int i = 0; i < 130; ++i) {
      std::snprintf(name, sizeof name, "map%03d", i);
      maps->m_listAvailableMaps.AddString(name);
    }
    maps->m_listAvailableMaps.SelItemRange(true, 0, 129);
    maps->OnAddMaps();
    onScreen = qobject_cast<QListWidget*>(host.Control(IDC_CURRENT_MAPS))->count();
    availableLeft = maps->m_listAvailableMaps.GetCount();
    selectedLeft = maps->m_listAvailableMaps.GetSelCount();
    afterAdd = Maps();
    maps->m_listCurrentMaps.SelItemRange(true, 0, maps->m_listCurrentMaps.GetCount() - 1);
    maps->OnDeleteMaps();
    afterDelete = Maps();
    maps->m_listCurrentMaps.SelItemRange(true, 0, maps->m_listCurrentMaps.GetCount() - 1);
    maps->OnDeleteMaps();
    EXPECT_EQ(g_settings.nMapCount, 0);
    maps->m_listAvailableMaps.ResetContent();
    maps->m_listAvailableMaps.AddString(std::string(40, 'x'));
    maps->m_listAvailableMaps.AddString("next");
    maps->m_listAvailableMaps.SelItemRange(true, 0, 1);
    maps->OnAddMaps();
  });
  script.Ok();
  main_.OnSetupServer();
  EXPECT_EQ(onScreen, 131);
  EXPECT_EQ(availableLeft, 130);
  EXPECT_EQ(selectedLeft, 0);
  ASSERT_EQ(afterAdd.size(), 64u);
  EXPECT_EQ(afterAdd[0], "a");
  EXPECT_EQ(afterAdd[3], "map000");
  EXPECT_EQ(afterAdd[63], "map060");
  EXPECT_EQ(afterDelete, (std::vector<std::string>{"map125", "map126", "map127"}));
  EXPECT_EQ(Maps(), (std::vector<std::string>{"next", std::string(31, 'x')}));
  EXPECT_EQ(g_mapList[1][31], '\0');
  EXPECT_NE(g_mapList[2][0], 'x');  // the long name stayed in its slot
}

// 70 names in the list, 64 in the rotation; the next opening shows those 64.
TEST_F(Sheet, MapsBeyondSixtyFourStayOnScreenOnly) {
  SetMaps({});
  Store();
  fw::ModalScript script;
  script.SelectTab(kMaps).Run([&](fw::ModalHost& host) {
    mapflags* maps = PageOf<mapflags>(host, kMaps);
    for (int i = 0; i < 70; ++i) maps->m_listAvailableMaps.AddString("m" + std::to_string(100 + i));
    maps->m_listAvailableMaps.SelItemRange(true, 0, 69);
    maps->OnAddMaps();
    EXPECT_EQ(maps->m_listCurrentMaps.GetCount(), 70);
  });
  script.Ok();
  main_.OnSetupServer();
  ASSERT_EQ(g_settings.nMapCount, 64);
  EXPECT_STREQ(g_mapList[63], "m163");
  fw::ModalScript again;
  int count = 0;
  again.SelectTab(kMaps).Run([&](fw::ModalHost& host) {
    count = PageOf<mapflags>(host, kMaps)->m_listCurrentMaps.GetCount();
  });
  again.Cancel();
  main_.OnSetupServer();
  EXPECT_EQ(count, 64);
}

TEST_F(Sheet, DeathMatchShowsAndTogglesTheFlags) {
  struct Row {
    std::int32_t flags;
    const char* shown;
  } rows[] = {{0, "0"}, {12, "12"}, {INT_MIN | 1, "-2147483647"}, {-1, "-1"}};
  for (const Row& r : rows) {
    g_settings.nDmFlags = r.flags;
    Store();
    fw::ModalScript script;
    QString shown;
    bool unticked = false;
    script.SelectTab(kDeathMatch).Run([&](fw::ModalHost& host) {
      shown = Text(host, IDC_DMFLAGS_DISPLAY);
      unticked = !Checked(host, IDC_NO_HEALTH) && !Checked(host, IDC_NO_POWERUPS) &&
                 !Checked(host, IDC_INSTANT_POWERUPS) && !Checked(host, IDC_NO_FALLING_DAMAGE);
    });
    script.Ok();
    main_.OnSetupServer();
    EXPECT_EQ(shown.toStdString(), r.shown);
    EXPECT_TRUE(unticked);
    EXPECT_EQ(g_settings.nDmFlags, r.flags);
  }

  g_settings.nDmFlags = 12;
  Store();
  fw::ModalScript script;
  QString once, twice;
  script.SelectTab(kDeathMatch).Run([&](fw::ModalHost& host) {
    dmflags* page = PageOf<dmflags>(host, kDeathMatch);
    page->SendCommand(fw::kClicked, IDC_INSTANT_POWERUPS);
    once = Text(host, IDC_DMFLAGS_DISPLAY);
    page->SendCommand(fw::kClicked, IDC_INSTANT_POWERUPS);
    twice = Text(host, IDC_DMFLAGS_DISPLAY);
    page->SendCommand(fw::kClicked, IDC_NO_HEALTH);
    page->ToggleDmFlag(INT_MIN);
  });
  script.Ok();
  main_.OnSetupServer();
  EXPECT_EQ(once, QStringLiteral("8"));
  EXPECT_EQ(twice, QStringLiteral("12"));
  EXPECT_EQ(g_settings.nDmFlags, INT_MIN | 13);
  EXPECT_NE(ReadFile(Cfg()).find("dmflags \"-2147483635\"\r\n"), std::string::npos);
}

// The thumb stands at the skill (the nearer end for a stored value outside
// 0..4). Only a move of the thumb changes the skill: opened and confirmed,
// or touched by a key or click that moves nothing, the page gives back the
// stored value, out of range or not, to g_settings, config.dmc and the
// script; a move is saved with OK and dropped with Cancel.
TEST_F(Sheet, BotSkillSlider) {
  enum Touch { kNone, kKeyEnd, kKeyHome, kKeyLeft, kKeyRight, kThumbClick, kDrag };
  struct Row {
    std::int32_t stored;
    Touch touch;
    int thumb;  // where the thumb stands after the touch
    std::int32_t saved;
  } rows[] = {
      {2, kNone, 2, 2},       {0, kNone, 0, 0},        {4, kNone, 4, 4},       {77, kNone, 4, 77},
      {-3, kNone, 0, -3},     {77, kKeyEnd, 4, 77},    {-3, kKeyHome, 0, -3},  {77, kThumbClick, 4, 77},
      {77, kKeyLeft, 3, 3},   {-3, kKeyRight, 1, 1},   {2, kKeyHome, 0, 0},    {77, kDrag, 4, 4},
  };
  for (const Row& r : rows) {
    const char* const touchNames[] = {"none", "End", "Home", "Left", "Right", "thumb click", "drag"};
    SCOPED_TRACE(std::to_string(r.stored) + ", " + touchNames[r.touch]);
    g_settings.nBotSkill = r.stored;
    Store();
    fw::ModalScript script;
    int shown = -1, thumb = -1, min = -1, max = -1;
    script.SelectTab(4).Run([&](fw::ModalHost& host) {
      auto* slider = qobject_cast<QSlider*>(host.Control(IDC_BOT_SKILL));
      shown = slider->value();
      min = slider->minimum();
      max = slider->maximum();
      switch (r.touch) {
        case kNone: break;
        case kKeyEnd: PressKey(slider, Qt::Key_End); break;
        case kKeyHome: PressKey(slider, Qt::Key_Home); break;
        case kKeyLeft: PressKey(slider, Qt::Key_Left); break;
        case kKeyRight: PressKey(slider, Qt::Key_Right); break;
        case kThumbClick:  // pressed and let go where it stands
          slider->setSliderDown(true);
          slider->setSliderDown(false);
          break;
        case kDrag:  // away and back before letting go
          slider->setSliderDown(true);
          slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
          QApplication::processEvents();
          slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
          QApplication::processEvents();
          slider->setSliderDown(false);
          break;
      }
      thumb = slider->value();
    });
    script.Ok();
    main_.OnSetupServer();
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(shown, std::clamp(r.stored, 0, 4));
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 4);
    EXPECT_EQ(thumb, r.thumb);
    EXPECT_EQ(g_settings.nBotSkill, r.saved);
    const std::string dmc = ReadFile(Dmc());
    ASSERT_GE(dmc.size(), sizeof(SettingsRecord));
    std::int32_t stored = 0;
    std::memcpy(&stored, dmc.data() + offsetof(SettingsRecord, nBotSkill), sizeof stored);
    EXPECT_EQ(stored, r.saved);
    EXPECT_NE(ReadFile(Cfg()).find("\r\ng_spSkill \"" + std::to_string(r.saved) + "\"\r\n"), std::string::npos);
  }

  for (bool ok : {true, false}) {
    g_settings.nBotSkill = 2;
    Store();
    fw::ModalScript script;
    bool disabledShown = false;
    script.SelectTab(4).Run([&](fw::ModalHost& host) {
      auto* slider = qobject_cast<QSlider*>(host.Control(IDC_BOT_SKILL));
      slider->triggerAction(QAbstractSlider::SliderToMaximum);
      QApplication::processEvents();
      disabledShown = Text(host, IDC_BOT_NAME) == QStringLiteral("bot1 name") && Checked(host, IDC_BOT_ON) &&
                      Checked(host, IDC_BOT_RED) && Checked(host, IDC_BOT_DEFENSE) &&
                      !host.Control(IDC_BOT_NAME)->isEnabled();
    });
    if (ok)
      script.Ok();
    else
      script.Cancel();
    main_.OnSetupServer();
    EXPECT_TRUE(disabledShown);
    EXPECT_EQ(g_settings.nBotSkill, ok ? 4 : 2);
    if (ok) {
      EXPECT_NE(ReadFile(Cfg()).find("g_spSkill \"4\"\r\n"), std::string::npos);
    }
  }
}

}  // namespace
