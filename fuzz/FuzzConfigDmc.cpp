// config.dmc from arbitrary bytes: the load at start-up (record all zero)
// and a later load over the record in memory, then a save, the server files
// and a reload. Checks that every loaded record keeps its texts and map
// count inside their fields and holds only safe map names, that a load leaves a file with the right
// version mark untouched (and replaces any other with the default image, a
// file of another version after keeping its bytes in config.dmc.bak), and
// that a save and a reload give back the record and maps byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/core/Text.h"
#include "fuzz/FuzzSupport.h"
#include "settings/Settings.h"
#include "tests/support/SettingsState.h"

namespace {

using brixfuzz::Check;
using brixfuzz::Terminated;

void CheckSound(const char* when) {
  const SettingsRecord& s = g_settings;
  Check(s.dwMagic == SETTINGS_MAGIC, when);
  Check(Terminated(s.szGameDir) && Terminated(s.szLogDir) && Terminated(s.szHostName) &&
            Terminated(s.szLogName) && Terminated(s.szMotd) && Terminated(s.szRconPassword) &&
            Terminated(s.szPrivatePassword),
        "every text field of the loaded record is terminated");
  Check(s.nMapCount >= 0 && s.nMapCount <= MAX_MAPS, "loaded map count within 0..64");
  for (int i = 0; i < s.nMapCount; ++i)
    Check(Terminated(g_mapList[i]) && IsSafeMapName(fw::FieldText(g_mapList[i])), "used map slot holds a safe name");
}

std::string DefaultImage() {
  return std::string(reinterpret_cast<const char*>(&g_defaultSettings), sizeof g_defaultSettings);
}

// Loads `bytes` as config.dmc over what g_settings holds and checks the file
// afterwards: kept when it starts with the right version mark; otherwise the
// default image, and for a file long enough to carry a mark of its own, its
// bytes kept in config.dmc.bak (removed again for the next load).
void LoadAndCheck(const std::string& path, const std::string& bytes, const char* when) {
  Check(brix::test::WriteFile(path, bytes), "writing the input file");
  std::uint32_t magic = 0;
  if (bytes.size() >= 4) std::memcpy(&magic, bytes.data(), 4);

  LoadSettings();
  CheckSound(when);
  std::string after = brix::test::ReadFile(path);
  const std::string copy = path + ".bak";
  if (magic == SETTINGS_MAGIC) {
    Check(after == bytes, "a load leaves a config.dmc with the right mark as it was");
  } else {
    Check(after == DefaultImage(), "a load replaces a config.dmc with a wrong mark by the defaults");
    Check(brix::test::FileExists(copy) == (bytes.size() >= 4), "a config.dmc of another version is kept");
  }
  if (brix::test::FileExists(copy)) {
    Check(brix::test::ReadFile(copy) == bytes, "the copy holds the file's bytes");
    std::remove(copy.c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string programDir = brixfuzz::ScratchDir().MakeDir("program");
  static const std::string gameDir = brixfuzz::ScratchDir().MakeDir("game");
  static const bool subdirs =
      (brixfuzz::ScratchDir().MakeDir("game/vexmoor"), brixfuzz::ScratchDir().MakeDir("game/baseq3"), true);
  (void)subdirs;
  const std::string path = programDir + "/config.dmc";
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  brix::test::ResetSettingsState(programDir, brix::test::SettingsStart::kZeroed);  // as at start-up
  LoadAndCheck(path, bytes, "start-up load gives a record with the version mark");
  LoadAndCheck(path, bytes, "later load gives a record with the version mark");

  // The server files go into the scratch game directory, never where the
  // input points.
  fw::CopyText(g_settings.szGameDir, gameDir);
  WriteServerFiles();
  SaveSettings();
  Check(g_saveFailed == 0, "config.dmc can be saved");
  SettingsRecord saved;
  std::memcpy(&saved, &g_settings, sizeof saved);
  char maps[MAX_MAPS][MAP_NAME_LEN];
  std::memcpy(maps, g_mapList, sizeof maps);
  std::string file = brix::test::ReadFile(path);
  Check(file.size() == sizeof saved + static_cast<std::size_t>(saved.nMapCount) * MAP_NAME_LEN,
        "saved file holds the record and the used map slots");

  std::memset(&g_settings, 0, sizeof g_settings);
  std::memset(g_mapList, 0, sizeof g_mapList);
  LoadSettings();
  Check(std::memcmp(&saved, &g_settings, sizeof saved) == 0, "reload gives back the saved record");
  Check(std::memcmp(maps, g_mapList, static_cast<std::size_t>(saved.nMapCount) * MAP_NAME_LEN) == 0,
        "reload gives back the used map slots");
  Check(brix::test::ReadFile(path) == file, "reload leaves the saved file as it was");
  return 0;
}
