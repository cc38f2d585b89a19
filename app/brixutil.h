// The application object: runs the main dialog and handles the one command
// the dialog leaves to it, Reset Settings.
#pragma once

#include "framework/qt/App.h"

class CBrixutilApp : public fw::App {
 public:
  CBrixutilApp();

  // Runs the main dialog modally; always false, so the program then ends.
  bool InitInstance() override;
  bool OnCmdMsg(fw::Notify code, int id) override;

  // Menu Setup, "Reset Settings": confirm, then the defaults into the
  // settings and config.dmc, and the main window shows their game type. A
  // reset that cannot be saved changes nothing.
  void OnResetSettings();

 private:
  static const fw::MessageEntry<CBrixutilApp> kMessageMap[];
};

extern CBrixutilApp theApp;
