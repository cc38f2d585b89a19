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
  // settings and config.dmc. The game-type radio buttons are not touched.
  void OnResetSettings();

 private:
  static const fw::MessageEntry<CBrixutilApp> kMessageMap[];
};

extern CBrixutilApp theApp;
