#include "stats/PassReport.h"

std::string FailureMessage(const std::vector<FileFailure>& failures, std::string_view closing) {
  std::string text = "ERROR";
  char separator = ' ';
  for (const FileFailure& failure : failures) {
    text += separator;
    text += failure.access == FileAccess::kRead ? "Cannot read " : "Cannot write ";
    text += failure.path;
    text += '\n';
    text += failure.reason;
    separator = '\n';
  }
  if (!closing.empty()) {
    text += separator;
    text += closing;
  }
  return text;
}
