// The program's start and main dialog, driven through the layer's test seam
// on real widgets: settings at start, the game-type radios, Reset Settings,
// Game Path, About, Exit and Esc; what the commands that save report when
// config.dmc cannot be written, and the stored rotation through Setup Server.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/brixutil.h"
#include "app/brixutilDlg.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Template.h"
#include "framework/core/Text.h"
#include "framework/qt/App.h"
#include "framework/qt/AviClip.h"
#include "framework/qt/ModalScript.h"
#include "framework/qt/SystemMenu.h"
#include "res/resource.h"
#include "settings/Settings.h"
#include "tests/support/QtApp.h"
#include "tests/support/ScriptText.h"
#include "tests/support/SettingsState.h"
#include "tests/support/TempDir.h"

namespace {

using brix::test::FileExists;
using brix::test::ReadFile;
using brix::test::TempDir;
using brix::test::WorkingDir;

constexpr const char* kPathWarning =
    "Your Quake path is not set correctly or the vexmoor subdirectory does not exist!\n"
    "Please change under Setup/Game Path";

class AppMainDlg : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    brix::test::EnsureQtApp();
  }
  void SetUp() override {
    // As at program start: the dialog records the directory it starts in.
    brix::test::ResetSettingsState("", brix::test::SettingsStart::kZeroed);
  }
};

bool Checked(fw::ModalHost& host, int id) {
  auto* b = qobject_cast<QAbstractButton*>(host.Control(id));
  return b && b->isChecked();
}

// The frame of the AVI resource that an animation control shows (the clip
// centred in the control, cut by its edges), or -1 when it shows none.
int FrameShown(QWidget* view, int aviId) {
  const fw::BinaryResource* r = fw::FindBinaryResource("AVI", aviId);
  fw::AviClip clip;
  if (!view || !r || !clip.Load(r->data, r->size)) return -1;
  const QImage img = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int w = clip.Width(), h = clip.Height();
  const int ox = (img.width() - w) / 2, oy = (img.height() - h) / 2;
  for (int f = 0; f < clip.FrameCount(); ++f) {
    bool same = true;
    for (int y = std::max(0, oy); same && y < std::min(img.height(), oy + h); ++y)
      for (int x = std::max(0, ox); same && x < std::min(img.width(), ox + w); ++x)
        same = (img.pixel(x, y) & 0xFFFFFFu) == (clip.Frame(f)[(y - oy) * w + (x - ox)] & 0xFFFFFFu);
    if (same) return f;
  }
  return -1;
}

// The control plays that clip: it shows one of its frames, then another.
bool PlaysClip(QWidget* view, int aviId) {
  const int first = FrameShown(view, aviId);
  for (int i = 0; first >= 0 && i < 2000; ++i) {
    QTest::qWait(5);
    const int now = FrameShown(view, aviId);
    if (now != first) return now >= 0;
  }
  return false;
}

SettingsRecord StoredSettings(const std::string& dir) {
  SettingsRecord r{};
  std::string bytes = ReadFile(dir + "/config.dmc");
  if (bytes.size() >= sizeof r) std::memcpy(&r, bytes.data(), sizeof r);
  return r;
}

TEST_F(AppMainDlg, FirstStartInAWritableDirectory) {
  TempDir dir;
  WorkingDir cwd(dir.path());
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  bool vexmoorTicked = false, othersClear = false, playing = false, parseDisabled = false;
  CBrixutilDlg dlg;
  script.Run([&](fw::ModalHost& host) {
    vexmoorTicked = Checked(host, IDC_VEXMOOR_CTF);
    othersClear = !Checked(host, IDC_QUAKE3_CTF) && !Checked(host, IDC_QUAKE3_TEAM_DM) &&
                  !Checked(host, IDC_QUAKE3_DM) && !Checked(host, IDC_QUAKE3_TOURNAMENT);
    playing = PlaysClip(host.Control(IDC_ANIM_LEFT), IDR_AVI_LEFT) && PlaysClip(host.Control(IDC_ANIM_RIGHT), IDR_AVI_RIGHT);
    parseDisabled = !host.Control(IDC_PARSE_DEMO)->isEnabled();
    EXPECT_EQ(host.Window()->windowTitle(), QStringLiteral("Vexmoor Capture the Flag"));
    if (QFontDatabase::hasFamily(QStringLiteral("Comic Neue"))) {
      EXPECT_EQ(QFontInfo(host.Control(IDC_VEXMOOR_CTF)->font()).family(), QStringLiteral("Comic Neue"));
    }
  });
  script.Click(fw::kIdOk);  // Exit
  EXPECT_EQ(dlg.DoModal(), fw::kIdOk);
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(vexmoorTicked);
  EXPECT_TRUE(othersClear);
  EXPECT_TRUE(playing);
  EXPECT_TRUE(parseDisabled);
  EXPECT_EQ(g_programDir, std::filesystem::current_path().string());
  EXPECT_EQ(g_settings.nGameType, GAME_MOD_CTF);
  // The defaults were saved, with their own game type.
  ASSERT_TRUE(FileExists(dir.Path("config.dmc")));
  EXPECT_EQ(StoredSettings(dir.path()).nGameType, GAME_Q3_CTF);
  EXPECT_EQ(StoredSettings(dir.path()).dwMagic, SETTINGS_MAGIC);
}

// Where config.dmc cannot be made, start-up names it and the reason, as a
// later failed save does, then gives the warning about the Quake path.
TEST_F(AppMainDlg, FirstStartWhereConfigCannotBeWrittenSaysWhyThenWarns) {
  // Nobody, root included, can create a file in /proc.
  ASSERT_EQ(std::fopen("/proc/config.dmc", "wb"), nullptr);
  WorkingDir cwd("/proc");
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  int boxesWhenOpen = -1;
  script.Run([&](fw::ModalHost&) { boxesWhenOpen = static_cast<int>(boxes.Boxes().size()); }).Cancel();
  CBrixutilDlg dlg;
  EXPECT_EQ(dlg.DoModal(), fw::kIdCancel);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxesWhenOpen, 2);  // shown while opening, before the operator acts
  const std::string saveFailed = "Cannot save settings to /proc/config.dmc\n";
  EXPECT_TRUE(boxes.Boxes()[0].text.starts_with(saveFailed)) << boxes.Boxes()[0].text;
  EXPECT_GT(boxes.Boxes()[0].text.size(), saveFailed.size()) << "the reason follows";
  EXPECT_EQ(boxes.Boxes()[1].text, kPathWarning);
  for (const auto& box : boxes.Boxes()) {
    EXPECT_EQ(box.caption, "brixutil");
    EXPECT_EQ(box.icon, fw::kIconExclamation);
  }
  EXPECT_EQ(g_settings.nGameType, GAME_MOD_CTF);
  EXPECT_EQ(std::string(g_settings.szHostName), "Hostname");  // the defaults, in memory
}

TEST_F(AppMainDlg, AWorkingDirectoryOfAnyLengthIsRecordedWhole) {
  TempDir dir;
  std::string deep = dir.MakeDir(std::string(100, 'a') + "/" + std::string(100, 'b'));
  ASSERT_GT(deep.size(), 200u);
  WorkingDir cwd(deep);
  fw::ModalScript script;
  script.Cancel();
  CBrixutilDlg dlg;
  dlg.DoModal();
  EXPECT_EQ(g_programDir, std::filesystem::current_path().string());
  EXPECT_TRUE(FileExists(deep + "/config.dmc"));
}

// A working directory that is gone by start-up cannot be read: the program
// directory is empty, whatever it held before, and config.dmc is named
// relative to the working directory, never at the root of the file system.
// Nothing can be created in a removed directory, so the defaults cannot be
// saved: a message says so, then the start-up warning.
TEST_F(AppMainDlg, UnreadableWorkingDirectoryLeavesTheProgramDirectoryEmpty) {
  TempDir dir;
  const std::string gone = dir.MakeDir("gone");
  const bool rootHadOne = FileExists("/config.dmc");
  const std::string rootBytes = ReadFile("/config.dmc");
  g_programDir = dir.path();  // left from before
  {
    WorkingDir cwd(gone);
    std::filesystem::remove(gone);
    std::error_code ec;
    (void)std::filesystem::current_path(ec);
    ASSERT_TRUE(ec) << "the working directory still reads";
    fw::MessageRecorder boxes;
    fw::ModalScript script;
    script.Cancel();
    CBrixutilDlg dlg;
    EXPECT_EQ(dlg.DoModal(), fw::kIdCancel);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(g_programDir, "");
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 "Cannot save settings to config.dmc\nNo such file or directory", kPathWarning}));
    EXPECT_EQ(g_settings.nGameType, GAME_MOD_CTF);
    EXPECT_STREQ(g_settings.szHostName, "Hostname");  // the defaults, in memory
  }
  EXPECT_FALSE(FileExists(dir.Path("config.dmc")));
  EXPECT_EQ(FileExists("/config.dmc"), rootHadOne);
  EXPECT_EQ(ReadFile("/config.dmc"), rootBytes);
}

// The game-type buttons by the GameType value each selects.
constexpr int kGameTypeButtons[] = {IDC_VEXMOOR_CTF, IDC_QUAKE3_CTF, IDC_QUAKE3_TEAM_DM, IDC_QUAKE3_DM,
                                    IDC_QUAKE3_TOURNAMENT};

// The game-type buttons that show selected.
std::vector<int> TickedGameTypes(fw::ModalHost& host) {
  std::vector<int> ids;
  for (int id : kGameTypeButtons)
    if (Checked(host, id)) ids.push_back(id);
  return ids;
}

int ControlId(QWidget* w) { return w ? w->objectName().toInt() : 0; }

// Each click leaves exactly its own button selected, and its game type in
// effect; selecting by game type ticks the button of that type alone.
TEST_F(AppMainDlg, OneGameTypeShowsAndItIsTheOneInEffect) {
  TempDir dir;
  WorkingDir cwd(dir.path());
  fw::ModalScript script;
  CBrixutilDlg dlg;
  struct Seen {
    std::vector<int> ticked;
    int type;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  auto note = [&](fw::ModalHost& host) { seen.push_back({TickedGameTypes(host), g_settings.nGameType}); };
  const int clicks[] = {IDC_QUAKE3_DM, IDC_QUAKE3_CTF, IDC_QUAKE3_TEAM_DM, IDC_QUAKE3_TOURNAMENT,
                        IDC_VEXMOOR_CTF, IDC_QUAKE3_DM, IDC_QUAKE3_DM};
  std::vector<Seen> expected{{{IDC_VEXMOOR_CTF}, GAME_MOD_CTF}};
  script.Run(note);
  for (int id : clicks) {
    script.Click(id).Run(note);
    const int type = static_cast<int>(std::find(std::begin(kGameTypeButtons), std::end(kGameTypeButtons), id) -
                                      std::begin(kGameTypeButtons));
    expected.push_back({{id}, type});
  }
  for (int type = GAME_MOD_CTF; type <= GAME_Q3_TOURNAMENT; ++type) {
    script.Run([&, type](fw::ModalHost& host) {
      g_settings.nGameType = type;
      dlg.ShowGameType();
      note(host);
    });
    expected.push_back({{kGameTypeButtons[type]}, type});
  }
  script.Cancel();
  dlg.DoModal();
  EXPECT_TRUE(script.Errors().empty());
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].ticked, expected[i].ticked) << "step " << i;
    EXPECT_EQ(seen[i].type, expected[i].type) << "step " << i;
  }
}

// Tab reaches the game types once, on the one selected, whichever way it
// goes; the arrow keys walk them top to bottom, wrapping, and select as
// they go.
TEST_F(AppMainDlg, TabEntersTheGameTypesOnceAndArrowsMoveWithin) {
  TempDir dir;
  WorkingDir cwd(dir.path());
  fw::ModalScript script;
  std::vector<int> focus, ticked, types;
  auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return [&, key, mods](fw::ModalHost& host) {
      QTest::keyClick(QApplication::focusWidget(), key, mods);
      focus.push_back(ControlId(QApplication::focusWidget()));
      std::vector<int> now = TickedGameTypes(host);
      ticked.push_back(now.size() == 1 ? now[0] : -1);
      types.push_back(g_settings.nGameType);
    };
  };
  script.Run([](fw::ModalHost& host) { host.Control(fw::kIdOk)->setFocus(); })
      .Run(press(Qt::Key_Tab))       // into the group, on Vexmoor CTF
      .Run(press(Qt::Key_Tab))       // out of it at once
      .Run(press(Qt::Key_Tab, Qt::ShiftModifier))
      .Run(press(Qt::Key_Up))        // wraps to the last
      .Run(press(Qt::Key_Down))
      .Run(press(Qt::Key_Down))
      .Run(press(Qt::Key_Right))
      .Run(press(Qt::Key_Down))      // below Team DM
      .Run(press(Qt::Key_Tab, Qt::ShiftModifier))  // out backwards at once
      .Run(press(Qt::Key_Tab))       // back in, on the one selected
      .Cancel();
  CBrixutilDlg dlg;
  dlg.DoModal();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(focus, (std::vector<int>{IDC_VEXMOOR_CTF, IDC_ANIM_RIGHT, IDC_VEXMOOR_CTF, IDC_QUAKE3_TOURNAMENT,
                                     IDC_VEXMOOR_CTF, IDC_QUAKE3_CTF, IDC_QUAKE3_TEAM_DM, IDC_QUAKE3_DM, fw::kIdOk,
                                     IDC_QUAKE3_DM}));
  EXPECT_EQ(ticked, (std::vector<int>{IDC_VEXMOOR_CTF, IDC_VEXMOOR_CTF, IDC_VEXMOOR_CTF, IDC_QUAKE3_TOURNAMENT,
                                      IDC_VEXMOOR_CTF, IDC_QUAKE3_CTF, IDC_QUAKE3_TEAM_DM, IDC_QUAKE3_DM,
                                      IDC_QUAKE3_DM, IDC_QUAKE3_DM}));
  EXPECT_EQ(types, (std::vector<int>{GAME_MOD_CTF, GAME_MOD_CTF, GAME_MOD_CTF, GAME_Q3_TOURNAMENT, GAME_MOD_CTF,
                                     GAME_Q3_CTF, GAME_Q3_TEAM_DM, GAME_Q3_DM, GAME_Q3_DM, GAME_Q3_DM}));
}

// Reset Settings runs through the application object, as in use: cancelled,
// nothing changes; confirmed and saved, the defaults are in use and stored,
// and the window shows their game type, Quake 3 CTF.
TEST_F(AppMainDlg, ResetSettingsConfirmedAndCancelled) {
  TempDir dir;
  WorkingDir cwd(dir.path());
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  std::vector<int> tickedAfterCancel, tickedAfterReset;
  std::string afterCancel;
  int typeAfterCancel = -1;
  script.Click(IDC_QUAKE3_DM)
      .Run([&](fw::ModalHost&) {
        fw::CopyText(g_settings.szHostName, "changed");
        boxes.QueueAnswer(fw::kIdCancel);
      })
      .Command(ID_SETUP_RESET)
      .Run([&](fw::ModalHost& host) {
        afterCancel = g_settings.szHostName;
        typeAfterCancel = g_settings.nGameType;
        tickedAfterCancel = TickedGameTypes(host);
        boxes.QueueAnswer(fw::kIdOk);
      })
      .Command(ID_SETUP_RESET)
      .Run([&](fw::ModalHost& host) { tickedAfterReset = TickedGameTypes(host); })
      .Cancel();
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(afterCancel, "changed");
  EXPECT_EQ(typeAfterCancel, GAME_Q3_DM);
  EXPECT_EQ(tickedAfterCancel, std::vector<int>{IDC_QUAKE3_DM});
  ASSERT_EQ(boxes.Boxes().size(), 3u);
  for (int i : {0, 1}) {
    const fw::MessageRequest& b = boxes.Boxes()[i];
    EXPECT_EQ(b.text, "Are you sure you want to reset the setting to default?");
    EXPECT_EQ(b.caption, "Reset");
    EXPECT_EQ(b.buttons, fw::kOkCancel);
    EXPECT_EQ(b.icon, fw::kIconQuestion);
  }
  EXPECT_EQ(boxes.Boxes()[2].text, "Settings Reset");
  EXPECT_EQ(boxes.Boxes()[2].caption, "brixutil");
  EXPECT_EQ(boxes.Boxes()[2].icon, fw::kIconExclamation);
  EXPECT_EQ(tickedAfterReset, std::vector<int>{IDC_QUAKE3_CTF});
  EXPECT_EQ(std::memcmp(&g_settings, &g_defaultSettings, sizeof g_settings), 0);
  SettingsRecord stored = StoredSettings(dir.path());
  EXPECT_EQ(std::memcmp(&stored, &g_defaultSettings, sizeof stored), 0);
}

// A config.dmc written by an earlier run: the given record, then `names`
// as 32-byte slots.
void WriteConfig(const TempDir& dir, const SettingsRecord& r, const std::vector<std::string>& names = {}) {
  std::string bytes(reinterpret_cast<const char*>(&r), sizeof r);
  for (const auto& name : names) bytes += (name + std::string(MAP_NAME_LEN, '\0')).substr(0, MAP_NAME_LEN);
  dir.Write("config.dmc", bytes);
}

// Files a save left beside config.dmc.
std::vector<std::string> LeftBeside(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.starts_with("config.dmc.")) names.push_back(name);
  }
  return names;
}

// Each command that saves the settings, with config.dmc turned into a
// directory after start-up (no one, root included, can replace that): one
// box names the file and the reason at once, among what the command shows
// anyway; nothing is written in its place or beside it, and Reset does not
// claim a reset it could not save.
TEST_F(AppMainDlg, EveryCommandThatSavesReportsAFailedSave) {
  struct Command {
    const char* what;
    std::function<void(fw::ModalScript&, fw::MessageRecorder&, const std::string& logs)> steps;
    std::vector<std::string> texts;  // the save's message as "SAVE"
  } commands[] = {
      {"Game Path",
       [](fw::ModalScript& s, fw::MessageRecorder&, const std::string&) {
         s.Command(ID_SETUP_GAMEPATH).Type(IDC_PATH, "/srv/q3").Click(fw::kIdOk);
       },
       {"SAVE"}},
      {"Setup Server",
       [](fw::ModalScript& s, fw::MessageRecorder&, const std::string&) {
         s.Click(IDC_SETUP_SERVER).Type(IDC_HOSTNAME, "New Name").Ok();
       },
       {"SAVE"}},
      {"Players Stats",
       [](fw::ModalScript& s, fw::MessageRecorder&, const std::string& logs) {
         s.Click(IDC_PLAYERS_STATS).Type(IDC_PATH, logs).Ok();
       },
       {"SAVE", "ERROR Cannot find any log files!"}},
      {"Reset Settings",
       [](fw::ModalScript& s, fw::MessageRecorder& boxes, const std::string&) {
         s.Run([&boxes](fw::ModalHost&) { boxes.QueueAnswer(fw::kIdOk); }).Command(ID_SETUP_RESET);
       },
       {"Are you sure you want to reset the setting to default?", "SAVE"}},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.what);
    SetUp();
    TempDir dir;
    const std::string game = dir.MakeDir("game");
    dir.MakeDir("game/vexmoor");
    const std::string logs = dir.MakeDir("logs");
    SettingsRecord stored = g_defaultSettings;
    fw::CopyText(stored.szGameDir, game);
    WriteConfig(dir, stored);
    WorkingDir cwd(dir.path());
    const std::string dmc = std::filesystem::current_path().string() + "/config.dmc";
    fw::MessageRecorder boxes;
    fw::ModalScript script;
    script.Run([&](fw::ModalHost&) {
      std::filesystem::remove(dmc);
      std::filesystem::create_directory(dmc);
    });
    c.steps(script, boxes, logs);
    script.Cancel();
    CBrixutilDlg dlg;
    dlg.DoModal();
    EXPECT_TRUE(script.Errors().empty());
    std::vector<std::string> texts = c.texts;
    for (auto& t : texts)
      if (t == "SAVE") t = "Cannot save settings to " + dmc + "\nIs a directory";
    EXPECT_EQ(boxes.Texts(), texts);
    EXPECT_EQ(g_saveFailed, 1);
    EXPECT_TRUE(std::filesystem::is_directory(dmc));
    EXPECT_TRUE(std::filesystem::is_empty(dmc));
    EXPECT_TRUE(LeftBeside(dir.path()).empty());
  }
}

// A stored rotation with names the archive scan would never offer and a
// count far past the names held: the Maps page lists the safe names only,
// and OK writes the ring over them into the script and config.dmc.
TEST_F(AppMainDlg, SetupServerWritesTheRingOverTheSafeStoredNames) {
  TempDir dir;
  const std::string game = dir.MakeDir("game");
  dir.MakeDir("game/vexmoor");
  SettingsRecord stored = g_defaultSettings;
  fw::CopyText(stored.szGameDir, game);
  stored.nMapCount = 1000;
  WriteConfig(dir, stored, {"oa_dm1", "oa_dm2;echo INJ", "bad name", "oa_dm3"});
  WorkingDir cwd(dir.path());
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  std::vector<std::string> listed;
  script.Click(IDC_SETUP_SERVER)
      .SelectTab(1)  // Maps
      .Run([&](fw::ModalHost& host) {
        auto* list = qobject_cast<QListWidget*>(host.Control(IDC_CURRENT_MAPS));
        for (int i = 0; list && i < list->count(); ++i) listed.push_back(list->item(i)->text().toStdString());
      })
      .Ok()
      .Cancel();
  CBrixutilDlg dlg;
  dlg.DoModal();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(listed, (std::vector<std::string>{"oa_dm1", "oa_dm3"}));
  const std::string cfg = ReadFile(game + "/vexmoor/vexmoor.cfg");
  EXPECT_NE(cfg.find("\r\ng_instaGib 0\r\n"
                     "set d1 \"map oa_dm1 ; set nextmap vstr d2\"\r\n"
                     "set d2 \"map oa_dm3 ; set nextmap vstr d1\"\r\n"
                     "vstr d1\r\n\r\n"
                     "g_motd \""),
            std::string::npos)
      << cfg;
  EXPECT_EQ(cfg.find("INJ"), std::string::npos);
  EXPECT_EQ(cfg.find("bad"), std::string::npos);
  EXPECT_EQ(brix::test::ScriptLines(cfg), 35);
  const std::string saved = ReadFile(dir.Path("config.dmc"));
  ASSERT_EQ(saved.size(), 580u + 2u * 32u);
  EXPECT_EQ(StoredSettings(dir.path()).nMapCount, 2);
  EXPECT_EQ(saved.substr(580), std::string("oa_dm1") + std::string(26, '\0') + "oa_dm3" + std::string(26, '\0'));
}

// The game type chosen in the window outlives a sheet that ends with
// Cancel, although config.dmc stores another: the next OK writes the server
// script and config.dmc for the type the window shows.
TEST_F(AppMainDlg, SheetCancelKeepsTheGameTypeTheWindowShows) {
  TempDir dir;
  const std::string game = dir.MakeDir("game");
  dir.MakeDir("game/baseq3");
  SettingsRecord stored = g_defaultSettings;
  fw::CopyText(stored.szGameDir, game);
  stored.nGameType = GAME_Q3_DM;
  stored.nDmFlags = 4;
  WriteConfig(dir, stored);
  WorkingDir cwd(dir.path());
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  std::vector<int> tickedAfterCancel, tickedAfterOk;
  int typeAfterCancel = -1, flagsAfterCancel = -1;
  script.Click(IDC_QUAKE3_TEAM_DM)
      .Click(IDC_SETUP_SERVER)
      .Run([](fw::ModalHost&) { g_settings.nDmFlags = 12; })  // as the Death Match page does
      .Cancel()
      .Run([&](fw::ModalHost& host) {
        tickedAfterCancel = TickedGameTypes(host);
        typeAfterCancel = g_settings.nGameType;
        flagsAfterCancel = g_settings.nDmFlags;
      })
      .Click(IDC_SETUP_SERVER)
      .Ok()
      .Run([&](fw::ModalHost& host) { tickedAfterOk = TickedGameTypes(host); })
      .Cancel();
  CBrixutilDlg dlg;
  dlg.DoModal();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(tickedAfterCancel, std::vector<int>{IDC_QUAKE3_TEAM_DM});
  EXPECT_EQ(typeAfterCancel, GAME_Q3_TEAM_DM);
  EXPECT_EQ(flagsAfterCancel, 4);  // what the sheet changed is undone
  EXPECT_EQ(tickedAfterOk, std::vector<int>{IDC_QUAKE3_TEAM_DM});
  const std::string cfg = ReadFile(game + "/baseq3/vexmoor.cfg");
  EXPECT_NE(cfg.find("set g_gametype 3\r\n"), std::string::npos) << cfg;
  EXPECT_EQ(cfg.find("set g_gametype 0"), std::string::npos);
  EXPECT_EQ(StoredSettings(dir.path()).nGameType, GAME_Q3_TEAM_DM);
}

// A reset that cannot be saved says why and changes nothing: once config.dmc
// can be written again, the next save stores the operator's settings, not
// the built-in ones.
TEST_F(AppMainDlg, ResetThatCannotSaveChangesNothing) {
  TempDir dir;
  const std::string game = dir.MakeDir("game");
  dir.MakeDir("game/baseq3");
  SettingsRecord stored = g_defaultSettings;
  fw::CopyText(stored.szGameDir, game);
  fw::CopyText(stored.szHostName, "Fragfest");
  fw::CopyText(stored.szRconPassword, "rc0n");
  fw::CopyText(stored.szPrivatePassword, "pr1v");
  stored.nFragLimit = 50;
  stored.nMapCount = 1;
  WriteConfig(dir, stored, {"q3dm6"});
  WorkingDir cwd(dir.path());
  const std::string dmc = std::filesystem::current_path().string() + "/config.dmc";
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  SettingsRecord inUse{};
  std::vector<int> ticked;
  script.Click(IDC_QUAKE3_DM)
      .Run([&](fw::ModalHost&) {
        // No one, root included, can replace a directory by a file.
        std::filesystem::remove(dmc);
        std::filesystem::create_directory(dmc);
        boxes.QueueAnswer(fw::kIdOk);
      })
      .Command(ID_SETUP_RESET)
      .Run([&](fw::ModalHost& host) {
        inUse = g_settings;
        ticked = TickedGameTypes(host);
        std::filesystem::remove(dmc);  // writable again
      })
      .Click(IDC_SETUP_SERVER)
      .Ok()
      .Cancel();
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Are you sure you want to reset the setting to default?",
                                                     "Cannot save settings to " + dmc + "\nIs a directory"}));
  SettingsRecord expected = stored;
  expected.nGameType = GAME_Q3_DM;
  EXPECT_EQ(std::memcmp(&inUse, &expected, sizeof inUse), 0);
  EXPECT_EQ(ticked, std::vector<int>{IDC_QUAKE3_DM});
  const std::string saved = ReadFile(dmc);
  ASSERT_EQ(saved.size(), 580u + 32u);
  EXPECT_EQ(std::memcmp(saved.data(), &expected, sizeof expected), 0);
  EXPECT_EQ(saved.substr(580), "q3dm6" + std::string(27, '\0'));
  const std::string cfg = ReadFile(game + "/baseq3/vexmoor.cfg");
  for (const char* line : {"sv_hostname \"Fragfest\"", "rconpassword \"rc0n\"", "sv_privatePassword \"pr1v\"",
                           "set g_gametype 0"})
    EXPECT_NE(cfg.find(line), std::string::npos) << line << "\n" << cfg;
}

// A config.dmc that is a symbolic link stays one when a command saves: the
// file it names gets the new settings.
TEST_F(AppMainDlg, ALinkedConfigStaysALinkThroughASave) {
  TempDir dir;
  dir.MakeDir("store");
  SettingsRecord stored = g_defaultSettings;
  fw::CopyText(stored.szHostName, "kept");
  dir.Write("store/settings.bin", std::string(reinterpret_cast<const char*>(&stored), sizeof stored));
  std::filesystem::create_symlink("store/settings.bin", dir.Path("config.dmc"));
  WorkingDir cwd(dir.path());
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  script.Command(ID_SETUP_GAMEPATH).Type(IDC_PATH, "/srv/q3").Click(fw::kIdOk).Cancel();
  CBrixutilDlg dlg;
  dlg.DoModal();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("config.dmc")));
  EXPECT_EQ(std::filesystem::read_symlink(dir.Path("config.dmc")), "store/settings.bin");
  SettingsRecord now = StoredSettings(dir.path());  // read through the link
  EXPECT_STREQ(now.szGameDir, "/srv/q3");
  EXPECT_STREQ(now.szHostName, "kept");
  EXPECT_TRUE(LeftBeside(dir.Path("store")).empty());
}

TEST_F(AppMainDlg, GamePathOkAndCancel) {
  TempDir dir;
  WorkingDir cwd(dir.path());
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  std::string before, shownPath;
  script.Run([&](fw::ModalHost&) { before = ReadFile(dir.Path("config.dmc")); })
      .Click(IDC_QUAKE3_DM)
      .Command(ID_SETUP_GAMEPATH)  // Cancel: nothing changes
      .Run([&](fw::ModalHost& host) {
        shownPath = qobject_cast<QLineEdit*>(host.Control(IDC_PATH))->text().toStdString();
      })
      .Type(IDC_PATH, "/nowhere")
      .Click(fw::kIdCancel)
      .Run([&](fw::ModalHost&) {
        EXPECT_EQ(ReadFile(dir.Path("config.dmc")), before);
        EXPECT_EQ(std::string(g_settings.szGameDir), "C:\\Program Files\\Quake III Arena");
      })
      .Command(ID_SETUP_GAMEPATH)  // OK: stored and saved whole
      .Type(IDC_PATH, dir.path() + "/game")
      .Click(fw::kIdOk)
      .Click(fw::kIdOk);
  CBrixutilDlg dlg;
  dlg.DoModal();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(shownPath, "C:\\Program Files\\Quake III Arena");
  SettingsRecord stored = StoredSettings(dir.path());
  EXPECT_EQ(std::string(stored.szGameDir), dir.path() + "/game");
  EXPECT_EQ(stored.nGameType, GAME_Q3_DM);  // the game type chosen, saved with it
  EXPECT_FALSE(FileExists(dir.Path("game/vexmoor.bat")));
  EXPECT_FALSE(FileExists(dir.Path("game/baseq3/vexmoor.cfg")));
}

TEST_F(AppMainDlg, GamePathTakesAtMost127Characters) {
  TempDir dir;
  WorkingDir cwd(dir.path());
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  std::string typed;
  script.Command(ID_SETUP_GAMEPATH)
      .Type(IDC_PATH, std::string(130, 'p'))
      .Run([&](fw::ModalHost& host) {
        typed = qobject_cast<QLineEdit*>(host.Control(IDC_PATH))->text().toStdString();
      })
      .SetText(IDC_PATH, std::string(128, 'q'))  // past the limit: refused at OK
      .Click(fw::kIdOk)
      .SetText(IDC_PATH, std::string(127, 'r'))
      .Click(fw::kIdOk)
      .Command(ID_SETUP_GAMEPATH)
      .Type(IDC_PATH, "")  // empty is taken as it is
      .Click(fw::kIdOk)
      .Cancel();
  CBrixutilDlg dlg;
  dlg.DoModal();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(typed, std::string(127, 'p'));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter no more than 127 characters."});
  EXPECT_EQ(std::string(g_settings.szGameDir), "");
  EXPECT_EQ(std::string(StoredSettings(dir.path()).szGameDir), "");
}

TEST_F(AppMainDlg, GamePathStoresA127CharacterPathWhole) {
  TempDir dir;
  WorkingDir cwd(dir.path());
  fw::ModalScript script;
  script.Command(ID_SETUP_GAMEPATH).Type(IDC_PATH, std::string(127, 'r')).Click(fw::kIdOk).Cancel();
  CBrixutilDlg dlg;
  dlg.DoModal();
  EXPECT_EQ(std::string(g_settings.szGameDir), std::string(127, 'r'));
  EXPECT_EQ(std::string(StoredSettings(dir.path()).szGameDir), std::string(127, 'r'));
}

// A path the operator shortens, by Game Path or by Players Stats, leaves
// zeros in the rest of its field in config.dmc; a text left as it was
// keeps the bytes stored after its terminator.
TEST_F(AppMainDlg, ShortenedPathsLeaveNothingOfTheOldOne) {
  TempDir dir;
  const std::string logs = dir.MakeDir("l");
  SettingsRecord stored = g_defaultSettings;
  fw::CopyText(stored.szGameDir, std::string(120, 'G'));
  fw::CopyText(stored.szLogDir, std::string(120, 'L'));
  const char host[32] = "kept\0OLD HOST BYTES";
  std::memcpy(stored.szHostName, host, sizeof host);
  WriteConfig(dir, stored);
  WorkingDir cwd(dir.path());
  ASSERT_LT(logs.size(), 120u);
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  script.Command(ID_SETUP_GAMEPATH)
      .Type(IDC_PATH, "/q3")
      .Click(fw::kIdOk)
      .Click(IDC_PLAYERS_STATS)
      .Type(IDC_PATH, logs)
      .Ok()
      .Cancel();
  CBrixutilDlg dlg;
  dlg.DoModal();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"ERROR Cannot find any log files!"});
  const std::string dmc = ReadFile(dir.Path("config.dmc"));
  ASSERT_EQ(dmc.size(), sizeof(SettingsRecord));
  EXPECT_EQ(dmc.substr(offsetof(SettingsRecord, szGameDir), 128), "/q3" + std::string(125, '\0'));
  EXPECT_EQ(dmc.substr(offsetof(SettingsRecord, szLogDir), 128), logs + std::string(128 - logs.size(), '\0'));
  EXPECT_EQ(dmc.substr(offsetof(SettingsRecord, szHostName), 32), std::string(host, 32));
}

TEST_F(AppMainDlg, AboutFromTheMenuAndFromTheSystemMenu) {
  TempDir dir;
  WorkingDir cwd(dir.path());
  fw::ModalScript script;
  std::vector<fw::SystemMenu::Item> sysItems;
  CBrixutilDlg dlg;
  script.Run([&](fw::ModalHost& host) { sysItems = host.AsDialog()->GetSystemMenu()->Items(); })
      .Command(ID_HELP_ABOUT)
      .Click(fw::kIdOk)
      .SysCommand(IDM_ABOUTBOX)
      .Cancel()  // Escape closes the About box too
      .Cancel();
  dlg.DoModal();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(script.Opened(), (std::vector<int>{IDD_BRIXUTIL_DIALOG, IDD_ABOUTBOX, IDD_ABOUTBOX}));
  ASSERT_EQ(sysItems.size(), 2u);
  EXPECT_EQ(sysItems[0].id, 0u);  // separator
  EXPECT_EQ(sysItems[1].id, unsigned{IDM_ABOUTBOX});
  EXPECT_EQ(sysItems[1].text, "&About brixutil...");
}

TEST_F(AppMainDlg, ExitEscAndCloseWriteNothing) {
  struct Ending {
    const char* name;
    std::function<void(fw::ModalScript&)> end;
    int result;
  } endings[] = {
      {"Exit", [](fw::ModalScript& s) { s.Click(fw::kIdOk); }, fw::kIdOk},
      {"Esc", [](fw::ModalScript& s) { s.Cancel(); }, fw::kIdCancel},
      {"close box", [](fw::ModalScript& s) { s.SysCommand(fw::kScClose); }, fw::kIdCancel},
  };
  for (const Ending& e : endings) {
    SetUp();
    TempDir dir;
    WorkingDir cwd(dir.path());
    fw::ModalScript script;
    // Once loaded, the file goes: an ending that saved would bring it back.
    script.Click(IDC_QUAKE3_DM).Run([&](fw::ModalHost&) { std::filesystem::remove(dir.Path("config.dmc")); });
    e.end(script);
    CBrixutilDlg dlg;
    EXPECT_EQ(dlg.DoModal(), e.result) << e.name;
    EXPECT_TRUE(script.Errors().empty()) << e.name;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << e.name;
  }
}

TEST_F(AppMainDlg, ClansAndParseDemo) {
  TempDir dir;
  WorkingDir cwd(dir.path());
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  std::string demo = std::string(200, 'd') + ".dm3";
  script.Click(IDC_PARSE_DEMO)  // disabled for the operator
      .Run([&](fw::ModalHost& host) {
        host.AsDialog()->SendCommand(fw::kCommand, ID_CLANS);  // nothing sends it in use
      })
      .Click(IDC_HOME_PAGE)
      .Click(1105)
      .Click(1106)
      .Click(fw::kIdCancel)  // "Exit" of the clans dialog
      .Run([&](fw::ModalHost& host) { host.AsDialog()->SendCommand(fw::kClicked, IDC_PARSE_DEMO); })
      .FileAnswer("/demos/" + demo)
      .Run([&](fw::ModalHost& host) { host.AsDialog()->SendCommand(fw::kClicked, IDC_PARSE_DEMO); })
      .FileCancel()
      .Cancel();
  CBrixutilDlg dlg;
  dlg.DoModal();
  ASSERT_EQ(script.Errors(), std::vector<std::string>{"dialog 102: button 1002 is disabled"});
  EXPECT_EQ(script.Opened(), (std::vector<int>{IDD_BRIXUTIL_DIALOG, IDD_CLANS}));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "/demos/" + demo + " written");
  EXPECT_EQ(boxes.Boxes()[0].caption, "brixutil");
  EXPECT_TRUE(boxes.Boxes()[0].owned);
  EXPECT_EQ(boxes.Boxes()[0].icon, fw::kIconNone);
  EXPECT_EQ(boxes.Boxes()[0].buttons, fw::kOk);
}

TEST_F(AppMainDlg, InitInstanceRunsTheMainDialogAndReturnsFalse) {
  TempDir dir;
  WorkingDir cwd(dir.path());
  fw::ModalScript script;
  bool isMain = false;
  script.Run([&](fw::ModalHost& host) { isMain = theApp.MainWindow() == host.AsDialog(); }).Click(fw::kIdOk);
  EXPECT_EQ(fw::App::Instance(), &theApp);
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_TRUE(isMain);
  EXPECT_EQ(theApp.MainWindow(), nullptr);
  EXPECT_EQ(script.Opened(), std::vector<int>{IDD_BRIXUTIL_DIALOG});
}

TEST(AppMain, NamesTheApplicationAndRunsTheMainDialog) {
  brix::test::TempDir dir;
  brix::test::WorkingDir cwd(dir.path());
  static char path[] = "/opt/tools/brixutil";
  char* argv[] = {path, nullptr};
  int argc = 1;
  fw::SetAppName("renamed");
  fw::ModalScript script;
  script.Click(fw::kIdOk);  // Exit
  EXPECT_EQ(fw::AppMain(argc, argv), 0);
  EXPECT_EQ(fw::AppName(), "brixutil");
  EXPECT_EQ(script.Opened(), std::vector<int>{IDD_BRIXUTIL_DIALOG});
  EXPECT_TRUE(script.Errors().empty());
}

}  // namespace
