/*
 * Turns a pass's failures into its closing box text and keeps the last report shown, in a
 * file-local, for LastPassReport.
 */
#include "stats/PassReport.h"

#include <utility>

#include "framework/core/MessageBox.h"

namespace {

// The statistics pass runs on one thread: its report needs no lock.
PassReport g_lastReport;

}  // namespace

std::string FailureMessage(const std::vector<FileFailure>& failures, std::string_view closing) {
  std::string text = "ERROR";
  // A space only before the first part, a line break before each later one: no failures and
  // closing "x" give "ERROR x".
  char separator = ' ';
  // With 25 failures, 20 are named and "and 5 more" follows.
  const std::size_t named = failures.size() < kFailuresNamed ? failures.size() : kFailuresNamed;
  for (std::size_t i = 0; i < named; ++i) {
    const FileFailure& failure = failures[i];
    text += separator;
    text += failure.access == FileAccess::kRead ? "Cannot read " : "Cannot write ";
    text += failure.path;
    text += '\n';
    text += failure.reason;
    separator = '\n';
  }
  if (failures.size() > named) {
    text += separator;
    text += "and " + std::to_string(failures.size() - named) + " more";
    separator = '\n';
  }
  if (!closing.empty()) {
    text += separator;
    text += closing;
  }
  return text;
}

void ShowPassReport(PassReport report) {
  // Stored first, so the box is built from the kept copy.
  g_lastReport = std::move(report);
  fw::ShowMessage(FailureMessage(g_lastReport.failures, g_lastReport.closing));
}

const PassReport& LastPassReport() { return g_lastReport; }

void ClearPassReport() { g_lastReport = PassReport{}; }
