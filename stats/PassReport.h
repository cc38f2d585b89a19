// What a statistics pass could not do, told in one message at its end.
//
// The pass goes on past a log it cannot read and a page it cannot write,
// noting each with the reason; when it ends, one box names them all:
//
//   ERROR Cannot read /srv/logs/b.log
//   Permission denied
//   Cannot write /srv/logs/rockets.htm
//   Is a directory
//
//   std::vector<FileFailure> unread;
//   unread.push_back({FileAccess::kRead, path, reason});
//   fw::ShowMessage(FailureMessage(unread));
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class FileAccess { kRead, kWrite };

struct FileFailure {
  FileAccess access;
  std::string path;
  std::string reason;  // as the operator reads it: "Permission denied"
};

// "ERROR " then, for each failure in order, "Cannot read <path>" or
// "Cannot write <path>" and its reason, one line each; then the line
// closing when it is not empty.
std::string FailureMessage(const std::vector<FileFailure>& failures, std::string_view closing = {});
