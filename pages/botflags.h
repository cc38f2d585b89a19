// The "Bot Setup" page of the "Server Settings" sheet (template 131): the
// bots' minimum player count and the bot skill on a five-position slider
// ("Easy" 0 .. "Hard" 4). The per-bot name, activity, team and position
// controls are disabled and stored nowhere.
//
// The slider's position is the skill value, held in m_nSkillPos alone. The
// sheet's owner puts g_settings.nBotSkill into m_nSkillPos before the sheet
// runs and takes it back after OK. The thumb shows m_nSkillPos when the page
// opens (a value outside 0..4 at the nearer end); the page changes
// m_nSkillPos only when the operator moves the thumb away from where
// m_nSkillPos puts it. So a move is saved with OK and dropped otherwise, and
// a stored skill outside 0..4 survives the page unless the thumb is moved.
#pragma once

#include <string>

#include "framework/qt/Controls.h"
#include "framework/qt/PropertySheet.h"

class botflags : public fw::PropertyPage {
 public:
  botflags();

  fw::SliderCtrl m_slider;  // 1084
  std::string m_strBotName = "bot1 name";
  int m_nBotActive = 0;    // 0 On, 1 Off
  int m_nBotTeam = 0;      // 0 Red, 1 Blue
  int m_nBotPosition = 1;  // 0 Offense, 1 Defense, 2 Quad Control
  int m_nMinPlayers = 0;   // 0..128
  int m_nSkillPos = 0;     // the skill: as stored, or the position moved to

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnHScroll(int code, int pos, int sliderId) override;
};
