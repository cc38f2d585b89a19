// The "Server Settings" sheet's tabs and page changes: the tabs per game
// type, the pages' prompts at their bounds, the page keys from any control,
// and a refused page change that keeps its page and tab.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabBar>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "framework/qt/ModalScript.h"
#include "pages/Properties.h"
#include "res/resource.h"
#include "settings/Settings.h"
#include "tests/support/SheetFixture.h"
#include "tests/support/TabBar.h"

namespace {

using brix::test::PageOf;
using brix::test::PressKey;
using brix::test::Tabs;
using brix::test::kCtf;
using brix::test::kGeneral;
using brix::test::kMaps;

using Sheet = brix::test::SheetFixture;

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

}  // namespace
