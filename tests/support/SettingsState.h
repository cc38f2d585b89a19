// The one set-up of the program's settings state for a test: the settings
// record, the map rotation, the save-failure flag and the program directory
// (where config.dmc lives).
//
//   void SetUp() override { brix::test::ResetSettingsState(dir_.path()); }
//   // as at program start, before the first load:
//   brix::test::ResetSettingsState(dir_.path(), brix::test::SettingsStart::kZeroed);
//
// Header-only: only suites that link the settings library include it, so the
// support library itself stays free of it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "settings/Settings.h"
#include "tests/support/TempDir.h"

namespace brix::test {

enum class SettingsStart {
  kDefaults,  // g_settings holds g_defaultSettings
  kZeroed,    // every byte of g_settings is 0, as when the program starts
};

// g_settings as `start` says, every map slot cleared, g_saveFailed 0 and
// g_programDir = programDir (a test's own directory, or "" for "not yet set").
inline void ResetSettingsState(const std::string& programDir,
                               SettingsStart start = SettingsStart::kDefaults) {
  if (start == SettingsStart::kDefaults) {
    g_settings = g_defaultSettings;
  } else {
    std::memset(&g_settings, 0, sizeof g_settings);
  }
  std::memset(g_mapList, 0, sizeof g_mapList);
  g_saveFailed = 0;
  g_programDir = programDir;
}

// Puts what stands in place of config.dmc in the program directory dir
// (which must be g_programDir) when it is no plain file:
//   "directory"               a directory, holding the file "inside" ("kept")
//   "named pipe"              a FIFO of mode 0600
//   "link to itself"          a symbolic link that names itself
//   "link to /proc/self/mem"  a link to the process's memory (a read fails)
//   "below a regular file"    g_programDir moved below a regular file
// and returns the path config.dmc then has. "" for any other what, for the
// caller to put there itself. Throws std::runtime_error when it cannot.
inline std::string PutInPlaceOfConfig(const TempDir& dir, std::string_view what) {
  std::string path = dir.Path("config.dmc");
  bool made = true;
  if (what == "directory") {
    dir.Write("config.dmc/inside", "kept");
  } else if (what == "named pipe") {
    made = mkfifo(path.c_str(), 0600) == 0;
  } else if (what == "link to itself") {
    made = symlink("config.dmc", path.c_str()) == 0;
  } else if (what == "link to /proc/self/mem") {
    made = symlink("/proc/self/mem", path.c_str()) == 0;
  } else if (what == "below a regular file") {
    g_programDir = UnwritableDir(dir);
    path = g_programDir + "/config.dmc";
  } else {
    return "";
  }
  if (!made) throw std::runtime_error("cannot put a " + std::string(what) + " at " + path);
  return path;
}

}  // namespace brix::test
