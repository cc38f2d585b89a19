#include "bench/PassDriver.h"

#include "framework/core/Text.h"
#include "settings/Settings.h"

namespace bench {
namespace {

bool SetDir(const tool::ToolCli& cli, char (&field)[128], const std::string& dir) {
  if (dir.size() >= sizeof field) {
    cli.Fail(dir, "longer than " + std::to_string(sizeof field - 1) + " characters");
    return false;
  }
  fw::CopyText(field, dir);
  return true;
}

}  // namespace

int SetPassDirs(const tool::ToolCli& cli, const std::vector<std::string>& dirs) {
  g_settings = g_defaultSettings;
  if (dirs.empty() || !SetDir(cli, g_settings.szLogDir, dirs[0])) return tool::kExitFailure;
  if (dirs.size() > 1) {
    if (const std::string why = tool::WhyNotUsable(dirs[1], tool::PathKind::kDirectory); !why.empty())
      return cli.Fail(dirs[1], why);
    if (!SetDir(cli, g_settings.szGameDir, dirs[1])) return tool::kExitFailure;
  }
  return tool::kExitOk;
}

int FailPass(const tool::ToolCli& cli, const tool::ToolMessages::Error& error) {
  const std::string logDir(fw::FieldText(g_settings.szLogDir));
  if (error.text == "ERROR Cannot find any log files!") {
    const std::string why = tool::WhyNotUsable(logDir, tool::PathKind::kDirectory);
    return cli.Fail(logDir, why.empty() ? "no log files" : why);
  }
  if (error.text == "ERROR Cannot create HTML File!")
    return cli.Fail(fw::JoinPath(logDir, "pstats.htm"), error.err != 0 ? tool::Reason(error.err) : error.What());
  return cli.Fail(logDir, error.What());
}

}  // namespace bench
