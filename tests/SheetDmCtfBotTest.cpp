// The "Server Settings" sheet's Death Match, CTF and Bot Setup pages: the
// dmflags display and its toggles, a CTF page never shown, and the bot
// skill slider.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QSlider>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/MessageBox.h"
#include "framework/qt/ModalScript.h"
#include "pages/Properties.h"
#include "res/resource.h"
#include "settings/Settings.h"
#include "tests/support/SheetFixture.h"
#include "tests/support/TempDir.h"

namespace {

using brix::test::Checked;
using brix::test::PageOf;
using brix::test::PressKey;
using brix::test::ReadFile;
using brix::test::Text;
using brix::test::kCtf;
using brix::test::kDeathMatch;

using Sheet = brix::test::SheetFixture;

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

// Each box shows the tick of its bit in the value shown, and stays disabled.
//   nDmFlags     shown          ticked (1, 2, 4, 8)
//   0            "0"            none
//   13           "13"           1, 4, 8
//   12           "12"           4, 8
//   INT_MIN | 1  "-2147483647"  1
//   -1           "-1"           all
TEST_F(Sheet, DeathMatchShowsAndTogglesTheFlags) {
  const int boxes[4] = {IDC_NO_HEALTH, IDC_NO_POWERUPS, IDC_INSTANT_POWERUPS, IDC_NO_FALLING_DAMAGE};
  struct Row {
    std::int32_t flags;
    const char* shown;
    std::vector<bool> ticked;
  } rows[] = {{0, "0", {false, false, false, false}},
              {13, "13", {true, false, true, true}},
              {12, "12", {false, false, true, true}},
              {INT_MIN | 1, "-2147483647", {true, false, false, false}},
              {-1, "-1", {true, true, true, true}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.shown);
    g_settings.nDmFlags = r.flags;
    Store();
    fw::ModalScript script;
    QString shown;
    std::vector<bool> ticked;
    bool anyEnabled = true;
    script.SelectTab(kDeathMatch).Run([&](fw::ModalHost& host) {
      shown = Text(host, IDC_DMFLAGS_DISPLAY);
      anyEnabled = false;
      for (int id : boxes) {
        ticked.push_back(Checked(host, id));
        anyEnabled = anyEnabled || host.Control(id)->isEnabled();
      }
    });
    script.Ok();
    main_.OnSetupServer();
    EXPECT_EQ(shown.toStdString(), r.shown);
    EXPECT_EQ(ticked, r.ticked);
    EXPECT_FALSE(anyEnabled);
    EXPECT_EQ(g_settings.nDmFlags, r.flags);
  }

  g_settings.nDmFlags = 12;
  Store();
  fw::ModalScript script;
  QString once, twice;
  bool tickedOnce = true, tickedTwice = false;
  script.SelectTab(kDeathMatch).Run([&](fw::ModalHost& host) {
    dmflags* page = PageOf<dmflags>(host, kDeathMatch);
    page->SendCommand(fw::kClicked, IDC_INSTANT_POWERUPS);
    once = Text(host, IDC_DMFLAGS_DISPLAY);
    tickedOnce = Checked(host, IDC_INSTANT_POWERUPS);
    page->SendCommand(fw::kClicked, IDC_INSTANT_POWERUPS);
    twice = Text(host, IDC_DMFLAGS_DISPLAY);
    tickedTwice = Checked(host, IDC_INSTANT_POWERUPS);
    page->SendCommand(fw::kClicked, IDC_NO_HEALTH);
    page->ToggleDmFlag(INT_MIN);
  });
  script.Ok();
  main_.OnSetupServer();
  EXPECT_EQ(once, QStringLiteral("8"));
  EXPECT_EQ(twice, QStringLiteral("12"));
  EXPECT_FALSE(tickedOnce);
  EXPECT_TRUE(tickedTwice);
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
