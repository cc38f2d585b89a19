// Runs the statistics pass the way the program runs it: through the layer's
// main, with the real "Reading Data" window and its progress bar, for timing
// against stats_driver (the same pass without a window).
//
//   stats_window LOGDIR [GAMEDIR]
//
// The window is drawn on Qt's offscreen platform unless QT_QPA_PLATFORM
// names another (QT_QPA_PLATFORM=xcb under an X server times a real
// display). Message boxes do not block: each is printed on standard error as
// "MESSAGE: <text>" and answered OK. Ends with one line on standard error:
//
//   stats_window: windows 1, lines 17043122, players 4096, clans 1188, seconds 1.234
//
// When the pass reported an error ("ERROR ..." box) or showed no window,
// more lines name the path and the reason, one for each file the pass could
// not use (also those that its closing box only counts), and the exit
// status is 1:
//
//   stats_window: /srv/logs: No such file or directory

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Modeless.h"
#include "bench/PassDriver.h"
#include "framework/core/Text.h"
#include "framework/qt/App.h"
#include "settings/Settings.h"
#include "stats/LogReader.h"
#include "stats/PassReport.h"
#include "stats/PlayerStats.h"

namespace {

// The application the layer's main runs: the pass, once, in InitInstance,
// with the layer's Qt window factory and a box handler that never blocks.
class CStatsWindowApp : public fw::App {
 public:
  const tool::ToolCli* cli = nullptr;

  bool InitInstance() override {
    fw::ModelessFactory qtWindows = fw::SetModelessFactory(nullptr);
    fw::SetModelessFactory([this, qtWindows](int templateId) {
      std::unique_ptr<fw::ModelessWindow> w = qtWindows(templateId);
      if (w) ++windows_;
      return w;
    });
    tool::ToolMessages boxes;  // in place of the layer's blocking boxes

    const auto start = std::chrono::steady_clock::now();
    RunPlayerStats();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::fprintf(stderr, "stats_window: windows %d, lines %llu, players %d, clans %d, seconds %.3f\n",
                 windows_, static_cast<unsigned long long>(g_logLineCount), g_playerCount,
                 g_clanCount, seconds);
    for (const tool::ToolMessages::Error& error : boxes.Errors())
      code_ = bench::FailPass(*cli, error, LastPassReport());
    if (boxes.Errors().empty() && windows_ == 0)
      code_ = cli->Fail(std::string(fw::FieldText(g_settings.szLogDir)), "no progress window was shown");
    return false;
  }
  int ExitInstance() override { return code_; }

 private:
  int windows_ = 0;
  int code_ = tool::kExitOk;
};

CStatsWindowApp theApp;

}  // namespace

int main(int argc, char** argv) {
  tool::ToolCli cli(argc, argv, "LOGDIR [GAMEDIR]",
                    "Runs the statistics pass over every log of LOGDIR (clan list from\n"
                    "GAMEDIR/vexmoor/clanlist.txt) as the program does, with its progress\n"
                    "window on Qt's offscreen platform (or the one QT_QPA_PLATFORM names),\n"
                    "and writes the pages into LOGDIR. Message boxes go to standard error\n"
                    "as \"MESSAGE: <text>\", answered OK; the last line counts windows,\n"
                    "lines, players, clans and seconds.\n");
  std::vector<std::string> dirs;
  if (!cli.Operands(1, 2, &dirs)) return tool::kExitUsage;
  if (const int code = bench::SetPassDirs(cli, dirs); code != tool::kExitOk) return code;
  theApp.cli = &cli;

  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // kept when already set
  // The toolkit sees only the program name: the arguments are ours.
  static char* qtArgv[] = {argv[0], nullptr};
  int qtArgc = 1;
  return fw::AppMain(qtArgc, qtArgv);
}
