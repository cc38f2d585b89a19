#include "app/brixutil.h"

#include "app/brixutilDlg.h"
#include "framework/core/MessageBox.h"
#include "res/resource.h"
#include "settings/Settings.h"

CBrixutilApp theApp;

const fw::MessageEntry<CBrixutilApp> CBrixutilApp::kMessageMap[] = {
    {fw::kCommand, ID_SETUP_RESET, &CBrixutilApp::OnResetSettings},
};

CBrixutilApp::CBrixutilApp() = default;

bool CBrixutilApp::OnCmdMsg(fw::Notify code, int id) {
  return fw::RouteMessage(*this, kMessageMap, code, id) || fw::App::OnCmdMsg(code, id);
}

bool CBrixutilApp::InitInstance() {
  CBrixutilDlg dlg;
  SetMainWindow(&dlg);
  dlg.DoModal();
  SetMainWindow(nullptr);
  return false;
}

void CBrixutilApp::OnResetSettings() {
  if (fw::ShowMessage("Are you sure you want to reset the setting to default?", "Reset",
                      fw::kOkCancel | fw::kIconQuestion) != fw::kIdOk)
    return;
  // A reset that could not be saved has said so already, and changed nothing.
  if (!ResetSettings()) return;
  // The defaults bring their own game type: the window shows it from now on.
  if (auto* dlg = dynamic_cast<CBrixutilDlg*>(MainWindow())) dlg->ShowGameType();
  fw::ShowMessage("Settings Reset");
}
