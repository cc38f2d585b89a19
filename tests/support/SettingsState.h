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

#include <cstring>
#include <string>

#include "settings/Settings.h"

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

}  // namespace brix::test
