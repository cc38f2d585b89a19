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

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "stats/LogReader.h"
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

bool SetDir(char (&field)[128], const char* dir, const char* what) {
  if (std::strlen(dir) >= sizeof field) {
    std::fprintf(stderr, "stats_driver: %s longer than %zu characters: %s\n", what,
                 sizeof field - 1, dir);
    return false;
  }
  fw::CopyText(field, dir);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: stats_driver LOGDIR [GAMEDIR]\n");
    return 2;
  }
  g_settings = g_defaultSettings;
  if (!SetDir(g_settings.szLogDir, argv[1], "log directory")) return 2;
  if (argc == 3 && !SetDir(g_settings.szGameDir, argv[2], "game directory")) return 2;

  const auto start = std::chrono::steady_clock::now();
  RunPlayerStats();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int files = 0;
  std::uintmax_t bytes = 0;
  CountLogs(argv[1], &files, &bytes);
  std::fprintf(stderr, "stats: files %d, bytes %ju, lines %llu, players %d, clans %d, seconds %.3f\n",
               files, bytes, static_cast<unsigned long long>(g_logLineCount), g_playerCount,
               g_clanCount, seconds);
  return 0;
}
