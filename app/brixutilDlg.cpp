/*
 * Runs the main window. Button clicks and menu commands go through a table to handlers that either
 * open a local modal dialog or change g_settings. Opening the window first sets up the system
 * menu, icon and animations. It then records the program directory and loads the settings before
 * forcing Vexmoor CTF. The game-type buttons write only the global; the radio member follows it
 * through ShowGameType.
 */
#include "app/brixutilDlg.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AboutDlg.h"
#include "app/Clans.h"
#include "app/ParseDemo.h"
#include "app/brixsetup.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Template.h"
#include "framework/core/Text.h"
#include "framework/qt/DataExchange.h"
#include "framework/qt/FileDialog.h"
#include "framework/qt/SystemMenu.h"
#include "res/resource.h"
#include "settings/Settings.h"

const fw::MessageEntry<CBrixutilDlg> CBrixutilDlg::kMessageMap[] = {
    {fw::kClicked, IDC_SETUP_SERVER, &CBrixutilDlg::OnSetupServer},
    {fw::kCommand, ID_HELP_ABOUT, &CBrixutilDlg::OnAbout},
    {fw::kCommand, ID_SETUP_GAMEPATH, &CBrixutilDlg::OnGamePath},
    {fw::kClicked, IDC_PARSE_DEMO, &CBrixutilDlg::OnParseDemo},
    {fw::kClicked, IDC_PLAYERS_STATS, &CBrixutilDlg::OnPlayersStats},
    {fw::kClicked, IDC_VEXMOOR_CTF, &CBrixutilDlg::OnVexmoorCtf},
    {fw::kClicked, IDC_QUAKE3_CTF, &CBrixutilDlg::OnQuake3Ctf},
    {fw::kClicked, IDC_QUAKE3_DM, &CBrixutilDlg::OnQuake3Dm},
    {fw::kClicked, IDC_QUAKE3_TOURNAMENT, &CBrixutilDlg::OnQuake3Tournament},
    {fw::kClicked, IDC_QUAKE3_TEAM_DM, &CBrixutilDlg::OnQuake3TeamDm},
    {fw::kCommand, ID_CLANS, &CBrixutilDlg::OnClans},
};

CBrixutilDlg::CBrixutilDlg(fw::Dialog* parent)
    : fw::Dialog(IDD_BRIXUTIL_DIALOG, parent), m_icon(IDR_MAINFRAME) {}

bool CBrixutilDlg::OnCmdMsg(fw::Notify code, int id) {
  // The table is tried first; fw::Dialog sees the message only when routing reports false.
  return fw::RouteMessage(*this, kMessageMap, code, id) || fw::Dialog::OnCmdMsg(code, id);
}

void CBrixutilDlg::DoDataExchange(fw::DataExchange& dx) {
  fw::Dialog::DoDataExchange(dx);
  fw::DdxControl(dx, IDC_ANIM_LEFT, m_animLeft);
  fw::DdxControl(dx, IDC_ANIM_RIGHT, m_animRight);
  fw::DdxRadio(dx, IDC_VEXMOOR_CTF, m_nGameTypeRadio);
}

bool CBrixutilDlg::OnInitDialog() {
  fw::Dialog::OnInitDialog();

  if (fw::SystemMenu* menu = GetSystemMenu()) {
    std::string about = fw::LoadResString(IDS_ABOUTBOX);
    // An empty resource string adds neither the separator nor the item.
    if (!about.empty()) {
      menu->AppendSeparator();
      menu->AppendItem(IDM_ABOUTBOX, about);
    }
  }
  SetIcon(m_icon);

  m_animRight.Open(IDR_AVI_RIGHT);
  m_animRight.Play(0, -1, -1);
  m_animLeft.Open(IDR_AVI_LEFT);
  m_animLeft.Play(0, -1, -1);

  // The whole directory, however long: config.dmc lives there for the run.
  // When it cannot be read (removed, or a parent without access) the program
  // directory is empty, and config.dmc is named relative to the working
  // directory.
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  g_programDir = ec ? std::string() : cwd.string();

  // Must follow the directory step, because config.dmc is found through g_programDir.
  LoadSettings();
  // Overrides whatever game type the loaded settings held.
  g_settings.nGameType = GAME_MOD_CTF;
  // Only warns; the window opens whether or not the flag is set.
  if (g_saveFailed)
    fw::ShowMessage(
        "Your Quake path is not set correctly or the vexmoor subdirectory does not exist!\n"
        "Please change under Setup/Game Path");
  return true;
}

void CBrixutilDlg::OnSysCommand(unsigned nID, long lParam) {
  // The low four bits of nID are masked off before the comparison; every other system command goes
  // to fw::Dialog.
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg dlg;
    dlg.DoModal();
  } else {
    fw::Dialog::OnSysCommand(nID, lParam);
  }
}

void CBrixutilDlg::OnAbout() {
  CAboutDlg dlg;
  dlg.DoModal();
}

void CBrixutilDlg::OnGamePath() {
  CBrixsetupDlg dlg;
  dlg.m_strPath = std::string(fw::FieldText(g_settings.szGameDir));
  // Any ending but OK leaves szGameDir and config.dmc untouched.
  if (dlg.DoModal() != fw::kIdOk) return;
  fw::StoreText(g_settings.szGameDir, dlg.m_strPath);
  SaveSettings();
}

void CBrixutilDlg::OnParseDemo() {
  fw::FileDialog dlg("Quake 3 Demos (*.dm3)|*.dm3||");
  if (dlg.DoModal() != fw::kIdOk) return;
  // The path is held whole; the message is cut to the scratch buffer.
  const std::string& path = dlg.GetPathName();
  ParseDemo(path.c_str());
  // Only the message is cut to SCRATCH_LEN bytes; ParseDemo already received the whole path.
  std::snprintf(g_scratch, SCRATCH_LEN, "%s written", path.c_str());
  fw::ShowOwnedMessage(g_scratch, fw::kOk);
}

void CBrixutilDlg::ShowGameType() {
  // Without a window there are no controls for UpdateData to fill.
  if (!HasWindow()) return;
  m_nGameTypeRadio = g_settings.nGameType;
  // false copies members into the controls, selecting the button whose index is the game type.
  UpdateData(false);
}

// Each click changes only g_settings.nGameType; m_nGameTypeRadio catches up at the next data
// exchange.
void CBrixutilDlg::OnVexmoorCtf() { g_settings.nGameType = GAME_MOD_CTF; }
void CBrixutilDlg::OnQuake3Ctf() { g_settings.nGameType = GAME_Q3_CTF; }
void CBrixutilDlg::OnQuake3Dm() { g_settings.nGameType = GAME_Q3_DM; }
void CBrixutilDlg::OnQuake3Tournament() { g_settings.nGameType = GAME_Q3_TOURNAMENT; }
void CBrixutilDlg::OnQuake3TeamDm() { g_settings.nGameType = GAME_Q3_TEAM_DM; }

void CBrixutilDlg::OnClans() {
  CClansDlg dlg;
  dlg.DoModal();
}
