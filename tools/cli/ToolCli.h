// The command line of the headless tools in build/bin (drivers, generators,
// the screenshot tool, the benchmark, the fuzz replays), handled alike:
//
//   --help or -h   the usage on standard output, exit 0, nothing else done
//   wrong usage    what is wrong and the usage on standard error, exit 2
//   a failure      "NAME: PATH: REASON" on standard error, exit 1
//
// NAME is the program file's name. Use:
//
//   int main(int argc, char** argv) {
//     tool::ToolCli cli(argc, argv, "FILE", "Scans FILE for map names.\n");
//     std::vector<std::string> files;
//     if (!cli.Operands(1, 1, &files)) return tool::kExitUsage;
//     if (const std::string why = tool::WhyNotUsable(files[0], tool::PathKind::kFile); !why.empty())
//       return cli.Fail(files[0], why);
//     ...
//     return tool::kExitOk;
//   }
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace tool {

enum : int { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

enum class PathKind { kFile, kDirectory };

// The reason for an errno value, as strerror words it.
std::string Reason(int err);
// errno after a call that failed, or EIO when it failed without setting it.
int LastError();

// Why the path cannot be read as the given kind ("" when it can): the
// reason of stat or open, "Is a directory", "Not a directory", or
// "not a regular file".
std::string WhyNotUsable(const std::string& path, PathKind kind);

class ToolCli {
 public:
  // synopsis: the arguments as the usage line shows them after the name;
  // details: the lines below it, each ending in '\n'. When an argument
  // before a "--" is --help or -h, prints the usage (then whatever
  // moreHelp prints) on standard output and ends the process with 0.
  ToolCli(int argc, char** argv, const char* synopsis, const char* details,
          void (*moreHelp)() = nullptr);
  ToolCli(const ToolCli&) = delete;
  ToolCli& operator=(const ToolCli&) = delete;

  const std::string& Name() const { return name_; }
  // Every argument after the program name, as given.
  const std::vector<std::string>& Args() const { return args_; }

  // The operands of a tool without options: every argument, less a first
  // "--". False, after the usage error, when one looks like an option or
  // there are fewer than min or more than max.
  bool Operands(std::size_t min, std::size_t max, std::vector<std::string>* out) const;

  // "NAME: why" and the usage on standard error; returns kExitUsage.
  int UsageError(const std::string& why) const;
  // "NAME: path: reason" on standard error; returns kExitFailure.
  int Fail(const std::string& path, const std::string& reason) const;
  int Fail(const std::string& path, int err) const { return Fail(path, Reason(err)); }

 private:
  void PrintUsage(std::FILE* out) const;

  std::string name_;
  std::vector<std::string> args_;
  const char* synopsis_;
  const char* details_;
};

}  // namespace tool
