// What the two statistics drivers (stats_driver, stats_window) share: the
// directories of their command line put into the settings record, and the
// lines that name the path and the reason of an error the pass reported.
//
//   std::vector<std::string> dirs;
//   if (!cli.Operands(1, 2, &dirs)) return tool::kExitUsage;
//   if (const int code = bench::SetPassDirs(cli, dirs); code != tool::kExitOk) return code;
//   tool::ToolMessages boxes;
//   RunPlayerStats();
//   for (const auto& error : boxes.Errors()) bench::FailPass(cli, error, LastPassReport());
#pragma once

#include <string>
#include <vector>

#include "stats/PassReport.h"
#include "tools/cli/ToolCli.h"
#include "tools/cli/ToolMessages.h"

namespace bench {

// g_settings from the defaults, with LOGDIR (dirs[0]) and, when given,
// GAMEDIR (dirs[1], which must be a directory). kExitOk, or kExitFailure
// after the line that says why.
int SetPassDirs(const tool::ToolCli& cli, const std::vector<std::string>& dirs);

// "NAME: PATH: REASON" for an error box of the pass, one line for each log
// or page that the box names; returns kExitFailure. The pass's closing box
// names only its first files (PassReport.h): for that box the lines come
// from report (the pass's LastPassReport()), one for every file it holds
// and one for its closing line ("NAME: LOGDIR: CLOSING").
int FailPass(const tool::ToolCli& cli, const tool::ToolMessages::Error& error, const PassReport& report);

}  // namespace bench
