// The "Server Settings" sheet's OK and Cancel: what OK stores and writes
// (config.dmc and the server files, a file that cannot be made, what an
// edited text leaves in its field), and how Cancel puts back the settings in
// effect when the sheet opened without reading config.dmc again.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "framework/qt/ModalScript.h"
#include "pages/Properties.h"
#include "res/resource.h"
#include "settings/Settings.h"
#include "tests/support/SheetFixture.h"
#include "tests/support/TempDir.h"

namespace {

using brix::test::FileExists;
using brix::test::PageOf;
using brix::test::ReadFile;
using brix::test::kCtf;
using brix::test::kDeathMatch;
using brix::test::kGeneral;
using brix::test::kMaps;

using Sheet = brix::test::SheetFixture;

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

// Add, Delete and a dmflags toggle land in the globals at once; Cancel puts
// back the rotation and flags in effect when the sheet opened, not those
// config.dmc stores, and leaves config.dmc as it was.
TEST_F(Sheet, CancelPutsBackTheRotationAndFlagsInEffect) {
  SetMaps({"x"});
  g_settings.nDmFlags = 4;
  Store();
  const std::string stored = ReadFile(Dmc());
  SetMaps({"a", "b", "c"});
  g_settings.nDmFlags = 12;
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
  EXPECT_EQ(ReadFile(Dmc()), stored);
}

// The game type is the main window's, not the sheet's: Cancel keeps the one
// in effect, whichever config.dmc stores (the main dialog selects Vexmoor
// CTF when it opens, whatever the file holds).
TEST_F(Sheet, CancelKeepsTheGameTypeInEffect) {
  struct Case {
    GameType stored, inEffect;
  } cases[] = {{GAME_Q3_CTF, GAME_MOD_CTF}, {GAME_Q3_DM, GAME_Q3_TEAM_DM}, {GAME_MOD_CTF, GAME_Q3_TOURNAMENT}};
  for (const Case& c : cases) {
    g_settings.nGameType = c.stored;
    Store();
    g_settings.nGameType = c.inEffect;
    fw::ModalScript script;
    script.Cancel();
    main_.OnSetupServer();
    EXPECT_EQ(g_settings.nGameType, c.inEffect) << c.stored;
  }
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
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Cannot create server bat file\nMake sure game path exists\n" +
                                                    dir_.Path("missing/game")});
  SettingsRecord stored{};
  std::memcpy(&stored, ReadFile(Dmc()).data(), sizeof stored);
  EXPECT_STREQ(stored.szHostName, "New Name");
}

// config.dmc removed while the sheet is open and maps added on the Maps page:
// Cancel puts back every setting and every map slot exactly as they were,
// installs no defaults and writes no config.dmc.
TEST_F(Sheet, CancelAfterConfigWasRemovedChangesNothing) {
  fw::CopyText(g_settings.szHostName, "changed");
  g_settings.nDmFlags = 5;
  g_settings.nGameType = GAME_Q3_CTF;
  fw::CopyText(g_mapList[10], "stale slot");  // past the count: kept as it is
  Store();
  const SettingsRecord before = g_settings;
  decltype(g_mapList) mapsBefore;
  std::memcpy(mapsBefore, g_mapList, sizeof mapsBefore);
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  std::vector<std::string> whileOpen;
  script.SelectTab(kMaps)
      .Run([&](fw::ModalHost& host) {
        std::filesystem::remove(Dmc());
        mapflags* maps = PageOf<mapflags>(host, kMaps);
        maps->m_listAvailableMaps.AddString("q3dm17");
        maps->m_listAvailableMaps.AddString("q3dm6");
        maps->m_listAvailableMaps.SetSel(0, true);
        maps->m_listAvailableMaps.SetSel(1, true);
        maps->OnAddMaps();
        whileOpen = Maps();
      })
      .SelectTab(kGeneral)
      .Type(IDC_HOSTNAME, "typed")
      .Cancel();
  main_.OnSetupServer();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(whileOpen, (std::vector<std::string>{"a", "b", "c", "q3dm17", "q3dm6"}));
  EXPECT_EQ(std::memcmp(&g_settings, &before, sizeof before), 0);
  EXPECT_EQ(std::memcmp(g_mapList, mapsBefore, sizeof mapsBefore), 0);
  EXPECT_FALSE(FileExists(Dmc()));
  EXPECT_FALSE(FileExists(Bat()));
  EXPECT_TRUE(boxes.Texts().empty());
}

// Settings that took effect but could not be saved outlive a Cancel: the
// next OK writes the host name typed before, not the built-in one.
TEST_F(Sheet, SettingsThatCouldNotBeSavedOutliveACancel) {
  g_programDir = brix::test::UnwritableDir(dir_);
  const std::string saveFailed = "Cannot save settings to " + g_programDir + "/config.dmc\nNot a directory";
  fw::MessageRecorder boxes;
  {
    fw::ModalScript script;
    script.Type(IDC_HOSTNAME, "Typed Name").Ok();
    main_.OnSetupServer();
    EXPECT_TRUE(script.Errors().empty());
  }
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{saveFailed});
  EXPECT_NE(ReadFile(Cfg()).find("\r\nsv_hostname \"Typed Name\"\r\n"), std::string::npos);
  {
    fw::ModalScript script;
    script.Cancel();
    main_.OnSetupServer();
  }
  EXPECT_STREQ(g_settings.szHostName, "Typed Name");
  std::filesystem::remove(Cfg());
  {
    fw::ModalScript script;
    script.Ok();
    main_.OnSetupServer();
    EXPECT_TRUE(script.Errors().empty());
  }
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{saveFailed, saveFailed}));
  const std::string cfg = ReadFile(Cfg());
  EXPECT_NE(cfg.find("\r\nsv_hostname \"Typed Name\"\r\n"), std::string::npos) << cfg;
  EXPECT_NE(ReadFile(Bat()).find(dir_.path() + "\\quake3.exe"), std::string::npos);
}

// A text the operator shortens leaves zeros in the rest of its field in
// config.dmc; a text left as it was keeps every stored byte, those after
// its terminator too.
TEST_F(Sheet, ShortenedTextLeavesNothingOfTheOldOne) {
  fw::CopyText(g_settings.szRconPassword, "OLDSECRET123456");
  const char privateField[16] = {'m', 'i', 'r', 't', '\0', 'O', 'L', 'D', 'B', 'Y', 'T', 'E', 'S', '\0', 'x', 'y'};
  std::memcpy(g_settings.szPrivatePassword, privateField, sizeof privateField);
  Store();
  fw::ModalScript script;
  script.Type(IDC_RCON_PASSWORD, "ab").Ok();
  main_.OnSetupServer();
  EXPECT_TRUE(script.Errors().empty());
  const std::string dmc = ReadFile(Dmc());
  ASSERT_GE(dmc.size(), sizeof(SettingsRecord));
  EXPECT_EQ(dmc.substr(offsetof(SettingsRecord, szRconPassword), 16), "ab" + std::string(14, '\0'));
  EXPECT_EQ(dmc.substr(offsetof(SettingsRecord, szPrivatePassword), 16), std::string(privateField, 16));
  EXPECT_NE(ReadFile(Cfg()).find("\r\nrconpassword \"ab\"\r\n"), std::string::npos);
}

}  // namespace
