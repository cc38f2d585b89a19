// The main dialog (template 102): game type, "Setup Server", "Players
// Stats", the disabled "Parse Demo", Exit, the menu (Game Path, Reset
// Settings, About) and two looping animations. Opening it records the
// working directory, loads the settings and selects Vexmoor CTF.
#pragma once

#include "framework/qt/AnimateCtrl.h"
#include "framework/qt/Dialog.h"

class CBrixutilDlg : public fw::Dialog {
 public:
  explicit CBrixutilDlg(fw::Dialog* parent = nullptr);

  bool OnCmdMsg(fw::Notify code, int id) override;

  // Selects the game-type button of g_settings.nGameType, for a command that
  // put another game type in effect than the operator's last click. Nothing
  // happens while the dialog has no window.
  void ShowGameType();

  fw::AnimateCtrl m_animLeft;   // 1112, plays AVI 153
  fw::AnimateCtrl m_animRight;  // 1111, plays AVI 151
  // Index in the radio group from 1074, which is also the GameType value:
  // the group lists the buttons in the order of the values.
  int m_nGameTypeRadio = 0;
  int m_icon;                   // icon resource of the window

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnSysCommand(unsigned nID, long lParam) override;

  void OnSetupServer();   // app/SetupServer.cpp
  void OnAbout();
  void OnGamePath();
  void OnParseDemo();
  void OnPlayersStats();  // app/PlayersStats.cpp
  void OnVexmoorCtf();
  void OnQuake3Ctf();
  void OnQuake3Dm();
  void OnQuake3Tournament();
  void OnQuake3TeamDm();
  void OnClans();

 private:
  static const fw::MessageEntry<CBrixutilDlg> kMessageMap[];
};
