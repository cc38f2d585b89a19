/*
 * Shared command-line handling for the tools. The constructor takes the program name from the last
 * path part of argv[0], copies the arguments, and handles --help at once by printing and exiting.
 * Operands then checks the remaining arguments, and UsageError and Fail print their messages and
 * return the exit codes that callers return from main. WhyNotUsable and Reason turn stat and open
 * results into printable reasons.
 */
#include "ToolCli.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace tool {

std::string Reason(int err) { return std::generic_category().message(err); }

// EIO is the fallback, so a caller never reports errno 0 as a reason.
int LastError() { return errno != 0 ? errno : EIO; }

std::string WhyNotUsable(const std::string& path, PathKind kind) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return Reason(errno);
  if (kind == PathKind::kDirectory) {
    if (!S_ISDIR(st.st_mode)) return Reason(ENOTDIR);
    // Opening checks read permission, which stat alone does not.
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Reason(errno);
    close(fd);
    return "";
  }
  if (S_ISDIR(st.st_mode)) return Reason(EISDIR);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Reason(errno);
  close(fd);
  return "";
}

ToolCli::ToolCli(int argc, char** argv, const char* synopsis, const char* details,
                 void (*moreHelp)())
    : synopsis_(synopsis), details_(details) {
  // A missing or null argv[0] gives "", which falls back to "tool" below.
  name_ = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  if (const std::size_t slash = name_.rfind('/'); slash != std::string::npos)
    name_.erase(0, slash + 1);
  if (name_.empty()) name_ = "tool";
  for (int i = 1; i < argc; ++i) args_.emplace_back(argv[i]);

  // Help wins over every other argument, but an -h after "--" stays an operand.
  for (const std::string& arg : args_) {
    if (arg == "--") break;
    if (arg != "--help" && arg != "-h") continue;
    PrintUsage(stdout);
    if (moreHelp != nullptr) moreHelp();
    // A failed flush exits 1 with the reason rather than claiming success with 0.
    if (std::fflush(stdout) != 0) {
      const int err = errno;
      std::fprintf(stderr, "%s: standard output: %s\n", name_.c_str(), Reason(err).c_str());
      std::exit(kExitFailure);
    }
    std::exit(kExitOk);
  }
}

bool ToolCli::Operands(std::size_t min, std::size_t max, std::vector<std::string>* out) const {
  out->clear();
  bool optionsEnd = false;
  for (const std::string& arg : args_) {
    if (!optionsEnd && arg == "--") {
      optionsEnd = true;
      continue;
    }
    // A lone "-" counts as an operand, not an option.
    if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
      UsageError("unknown option '" + arg + "'");
      return false;
    }
    out->push_back(arg);
  }
  if (out->size() < min) {
    UsageError("missing argument");
    return false;
  }
  if (out->size() > max) {
    UsageError("too many arguments");
    return false;
  }
  return true;
}

int ToolCli::UsageError(const std::string& why) const {
  std::fprintf(stderr, "%s: %s\n", name_.c_str(), why.c_str());
  PrintUsage(stderr);
  return kExitUsage;
}

int ToolCli::Fail(const std::string& path, const std::string& reason) const {
  std::fprintf(stderr, "%s: %s: %s\n", name_.c_str(), path.c_str(), reason.c_str());
  return kExitFailure;
}

void ToolCli::PrintUsage(std::FILE* out) const {
  std::fprintf(out, "usage: %s %s\n%s", name_.c_str(), synopsis_, details_);
}

}  // namespace tool
