// Runs the statistics pass without a window, for real and generated logs.
//
//   stats_driver LOGDIR [GAMEDIR]
//
// Reads every log of LOGDIR (and GAMEDIR/vexmoor/clanlist.txt when GAMEDIR
// is given), writes the pages into LOGDIR as the program does, answers every
// message box with OK (printed on standard error as "MESSAGE: <text>") and
// ends with one line on standard error:
//
//   stats: files 3, bytes 1073741905, lines 17043122, players 4096, clans 1188, seconds 1.234
//
// When the pass reported an error ("ERROR ..." box), more lines name the
// path and the reason, one for each file the pass could not use (also those
// that its closing box only counts), and the exit status is 1:
//
//   stats_driver: /srv/logs/b.log: Link of another user
//   stats_driver: /srv/logs/c.log: Not a regular file
//
// or, for a log directory that cannot be listed:
//
//   stats_driver: /srv/logs: No such file or directory

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench/PassDriver.h"
#include "settings/Settings.h"
#include "stats/LogReader.h"
#include "stats/PassReport.h"
#include "stats/PlayerStats.h"

namespace {

// Files and bytes of what the pass reads: the regular files whose names end
// in ".log" in any case.
void CountLogs(const std::string& dir, int* files, std::uintmax_t* bytes) {
  namespace fs = std::filesystem;
  *files = 0;
  *bytes = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < 4) continue;
    std::string suffix = name.substr(name.size() - 4);
    for (char& c : suffix) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    std::error_code typeError;
    if (suffix != ".log" || !it->is_regular_file(typeError)) continue;
    std::error_code sizeError;
    std::uintmax_t size = it->file_size(sizeError);
    ++*files;
    if (!sizeError) *bytes += size;
  }
}

}  // namespace

int main(int argc, char** argv) {
  tool::ToolCli cli(argc, argv, "LOGDIR [GAMEDIR]",
                    "Runs the statistics pass over every log of LOGDIR (clan list from\n"
                    "GAMEDIR/vexmoor/clanlist.txt) and writes the pages into LOGDIR.\n"
                    "Message boxes go to standard error as \"MESSAGE: <text>\"; the last line\n"
                    "counts files, bytes, lines, players, clans and seconds.\n");
  std::vector<std::string> dirs;
  if (!cli.Operands(1, 2, &dirs)) return tool::kExitUsage;
  if (const int code = bench::SetPassDirs(cli, dirs); code != tool::kExitOk) return code;

  tool::ToolMessages boxes;
  const auto start = std::chrono::steady_clock::now();
  RunPlayerStats();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int files = 0;
  std::uintmax_t bytes = 0;
  CountLogs(dirs[0], &files, &bytes);
  std::fprintf(stderr, "stats: files %d, bytes %ju, lines %llu, players %d, clans %d, seconds %.3f\n",
               files, bytes, static_cast<unsigned long long>(g_logLineCount), g_playerCount,
               g_clanCount, seconds);
  for (const tool::ToolMessages::Error& error : boxes.Errors()) bench::FailPass(cli, error, LastPassReport());
  return boxes.Errors().empty() ? tool::kExitOk : tool::kExitFailure;
}
