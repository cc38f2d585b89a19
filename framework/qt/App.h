// The application object and the program's entry.
//
// The program derives one class from fw::App and defines its one global
// instance (theApp). main() lives in the layer (brix_framework_main): it
// builds the Qt application, names the application after the program file
// (fw::SetAppName: "brixutil" for build/bin/brixutil), installs the Qt
// message boxes and the modeless-window factory, calls InitInstance, then
// ExitInstance, whose result is the exit code. A dialog-based program runs
// its main dialog modally inside InitInstance and returns false.
//
//   class CMyApp : public fw::App {
//     bool InitInstance() override { CMainDlg dlg; SetMainWindow(&dlg);
//                                    dlg.DoModal(); return false; }
//   };
//   CMyApp theApp;
//
// Commands that a dialog leaves unhandled (ids kFirstAppCommand ..
// kLastAppCommand) reach the application's OnCmdMsg (see CmdTarget.h).
#pragma once

#include <chrono>
#include <functional>

#include "framework/qt/CmdTarget.h"

namespace fw {

class Dialog;

class App : public CmdTarget {
 public:
  App();
  ~App() override;

  // The one application object, or nullptr before/after it lives.
  static App* Instance();

  virtual bool InitInstance() { return false; }
  virtual int ExitInstance() { return 0; }

  void SetMainWindow(Dialog* dlg) { mainWindow_ = dlg; }
  Dialog* MainWindow() const { return mainWindow_; }

 private:
  Dialog* mainWindow_ = nullptr;
};

// What main() does, for the program's main() and for tests: builds the Qt
// application from argc/argv when none exists yet, names the application
// after argv[0], installs the Qt handlers, runs InitInstance and
// ExitInstance of App::Instance(); returns the exit code.
int AppMain(int& argc, char** argv);

// Installs the Qt message-box handler and the modeless-window factory
// (template 138 and any other template become real windows). AppMain calls
// it; tests that want real windows for modeless dialogs may call it too.
void InstallQtHandlers();

// Test seam: the clock by which the modeless windows pace their drawing. A
// window draws a move when this clock says a screen refresh has passed since
// its last draw (see Modeless.h); a test that moves the clock itself sees the
// same draws however fast the machine runs. An empty function puts the
// steady clock back. Returns the clock installed before.
using DrawClock = std::function<std::chrono::steady_clock::time_point()>;
DrawClock SetDrawClock(DrawClock clock);

}  // namespace fw
