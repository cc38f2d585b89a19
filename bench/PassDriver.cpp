#include "bench/PassDriver.h"

#include <algorithm>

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

int FailPass(const tool::ToolCli& cli, const tool::ToolMessages::Error& error, const PassReport& report) {
  const std::string logDir(fw::FieldText(g_settings.szLogDir));
  const std::string dir = logDir.empty() ? "." : logDir;  // an empty one is the working directory
  const std::string noLogs = "ERROR Cannot find any log files!";
  if (error.text == noLogs) {
    const std::string why = tool::WhyNotUsable(dir, tool::PathKind::kDirectory);
    return cli.Fail(dir, why.empty() ? "no log files" : why);
  }
  // The closing box is the report's message; the report holds every file,
  // also those that the box only counts.
  if (!report.failures.empty() && error.text == FailureMessage(report.failures, report.closing)) {
    for (const FileFailure& failure : report.failures) cli.Fail(failure.path, failure.reason);
    if (!report.closing.empty()) cli.Fail(dir, report.closing);
    return tool::kExitFailure;
  }
  // Any other box names each file it could not use in two lines, "Cannot
  // read PATH" or "Cannot write PATH" and the reason, and may end with a
  // line about the whole pass. A log directory that cannot be listed is
  // named the same way after the line that no log was found.
  std::vector<std::string> lines;
  const std::string text =
      error.text.rfind(noLogs + "\n", 0) == 0 ? error.text.substr(noLogs.size() + 1) : error.What();
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t lead = 0;
    for (const std::string verb : {"Cannot read ", "Cannot write "})
      if (lines[i].rfind(verb, 0) == 0) lead = verb.size();
    if (lead != 0 && i + 1 < lines.size()) {
      cli.Fail(lines[i].substr(lead), lines[i + 1]);
      ++i;
    } else {
      cli.Fail(dir, lines[i]);
    }
  }
  return tool::kExitFailure;
}

}  // namespace bench
