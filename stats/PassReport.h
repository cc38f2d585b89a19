// What a statistics pass could not do, told in one message at its end.
//
// The pass goes on past a log or clan list it cannot read and a page it
// cannot write, noting each with the reason; when it ends, one box names
// them, at most kFailuresNamed files and then how many more there were, so
// that the box fits on the screen however many logs failed:
//
//   ERROR Cannot read /srv/logs/b.log
//   Permission denied
//   Cannot write /srv/logs/rockets.htm
//   Is a directory
//
//   std::vector<FileFailure> unread;
//   unread.push_back({FileAccess::kRead, path, reason});
//   ShowPassReport({unread, ""});
//
// The pass keeps what its last closing box told, every failure included
// (LastPassReport): the headless drivers print one line for each file from
// there, as the box itself names only the first ones.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class FileAccess { kRead, kWrite };

struct FileFailure {
  FileAccess access;
  std::string path;
  std::string reason;  // as the operator reads it: "Permission denied"
};

// Files named in one box at most; the rest are counted.
inline constexpr std::size_t kFailuresNamed = 20;

// "ERROR " then, for each of the first kFailuresNamed failures in order,
// "Cannot read <path>" or "Cannot write <path>" and its reason, one line
// each; then "and N more" when N failures are left unnamed; then the line
// closing when it is not empty.
std::string FailureMessage(const std::vector<FileFailure>& failures, std::string_view closing = {});

// The closing box of a pass: every failure, in the order found, and the
// line about the whole pass after them ("" for none).
struct PassReport {
  std::vector<FileFailure> failures;
  std::string closing;
};

// Shows report's box (FailureMessage, as any "ERROR" box) and keeps report
// as LastPassReport().
void ShowPassReport(PassReport report);
// What the last closing box showed by ShowPassReport told, whole; empty
// from the start of each pass (ClearPassReport) until a box is shown.
const PassReport& LastPassReport();
void ClearPassReport();
