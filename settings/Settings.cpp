#include "settings/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "framework/core/FileReplace.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"

static_assert(std::endian::native == std::endian::little,
              "config.dmc is read and written as the in-memory record");

SettingsRecord g_settings;
char g_mapList[MAX_MAPS][MAP_NAME_LEN];
std::string g_programDir;
int g_saveFailed = 0;
char g_scratch[SCRATCH_LEN];

const SettingsRecord g_defaultSettings = {
    SETTINGS_MAGIC,
    "C:\\Program Files\\Quake III Arena",
    "C:\\Program Files\\Quake III Arena\\baseq3",
    0,            // nMapCount
    GAME_Q3_CTF,  // nGameType
    "Hostname",
    "logfile.log",
    "Message of the Day",
    "zubkowet",
    "mirt",
    0,      // nMaxRate
    20,     // nFragLimit
    15,     // nTimeLimit
    16,     // nMaxClients
    3,      // nQuadFactor
    5,      // nWeaponRespawn
    1,      // bForceRespawn
    0,      // nInactivity
    0,      // bPrivateClients
    1,      // bPure
    1,      // bAllowVote
    1,      // bSyncClients
    1,      // bDedicated
    0,      // bCheats
    27960,  // nPort
    0,      // nDmFlags
    8,      // nCaptureLimit
    0,      // bFriendlyFire
    0,      // nGrappleType
    0,      // bInstaGib
    0,      // nBotMinPlayers
    2,      // nBotSkill
};

namespace {

// With no program directory (the working directory could not be read at
// start-up) the file is taken relative to the working directory, never from
// the root of the file system.
std::string SettingsPath() {
  return g_programDir.empty() ? std::string("config.dmc") : fw::JoinPath(g_programDir, "config.dmc");
}

// Opens config.dmc for reading without ever waiting: anything may sit at
// that path, and a named pipe would block a plain fopen until some other
// process opened its other end. Only a regular file is read.
std::FILE* OpenSettingsFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  std::FILE* f = fdopen(fd, "rb");
  if (!f) close(fd);
  return f;
}

template <std::size_t N>
void Terminate(char (&field)[N]) {
  if (fw::FieldLength(field, N) == N) field[N - 1] = '\0';
}

// A record that SaveSettings did not write may break the record's rules:
// keep every text inside its field and the map count inside the list.
void MakeSound() {
  Terminate(g_settings.szGameDir);
  Terminate(g_settings.szLogDir);
  Terminate(g_settings.szHostName);
  Terminate(g_settings.szLogName);
  Terminate(g_settings.szMotd);
  Terminate(g_settings.szRconPassword);
  Terminate(g_settings.szPrivatePassword);
  if (g_settings.nMapCount < 0) g_settings.nMapCount = 0;
  if (g_settings.nMapCount > MAX_MAPS) g_settings.nMapCount = MAX_MAPS;
}

// Keeps the used slots that hold a safe map name, closed up in their order
// from slot 0; the slots given up are cleared.
void KeepSafeMapNames() {
  int kept = 0;
  for (int i = 0; i < g_settings.nMapCount; ++i) {
    if (!IsSafeMapName(std::string_view(g_mapList[i], fw::FieldLength(g_mapList[i], MAP_NAME_LEN)))) continue;
    if (kept != i) std::memcpy(g_mapList[kept], g_mapList[i], MAP_NAME_LEN);
    ++kept;
  }
  for (int i = kept; i < g_settings.nMapCount; ++i) std::memset(g_mapList[i], 0, MAP_NAME_LEN);
  g_settings.nMapCount = kept;
}

// Writes g_settings and the used map slots into config.dmc, whole or not
// at all. On failure *reason says why, and the old file is as it was.
bool WriteSettingsFile(const std::string& path, std::string* reason) {
  int count = g_settings.nMapCount;
  if (count < 0) count = 0;
  if (count > MAX_MAPS) count = MAX_MAPS;
  std::string bytes(reinterpret_cast<const char*>(&g_settings), sizeof g_settings);
  bytes.append(&g_mapList[0][0], static_cast<std::size_t>(count) * MAP_NAME_LEN);
  return fw::ReplaceFile(path, bytes, reason);
}

// The defaults, as LoadSettings falls back to them: saved without a message.
void InstallDefaults() {
  std::memcpy(&g_settings, &g_defaultSettings, sizeof g_settings);
  std::string reason;
  if (!WriteSettingsFile(SettingsPath(), &reason)) g_saveFailed = 1;
}

}  // namespace

bool IsSafeMapName(std::string_view name) {
  if (name.empty() || name.size() > static_cast<std::size_t>(MAP_NAME_LEN - 1)) return false;
  for (unsigned char c : name) {
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == ';') return false;
  }
  return true;
}

void LoadSettings() {
  std::string path = SettingsPath();
  std::FILE* f = OpenSettingsFile(path);
  if (!f) {
    InstallDefaults();
  } else {
    // A short file replaces only the bytes it holds; the rest keeps its value.
    std::size_t got = std::fread(&g_settings, 1, sizeof g_settings, f);
    MakeSound();
    std::size_t want = static_cast<std::size_t>(g_settings.nMapCount) * MAP_NAME_LEN;
    std::size_t read = std::fread(g_mapList, 1, want, f);
    std::fclose(f);
    // A count read from the file counts only the whole names it holds.
    if (got >= offsetof(SettingsRecord, nMapCount) + sizeof g_settings.nMapCount) {
      int held = static_cast<int>(read / MAP_NAME_LEN);
      if (g_settings.nMapCount > held) g_settings.nMapCount = held;
    }
    KeepSafeMapNames();
  }
  if (g_settings.dwMagic != SETTINGS_MAGIC) InstallDefaults();
}

bool SaveSettings() {
  std::string path = SettingsPath();
  std::string reason;
  if (WriteSettingsFile(path, &reason)) return true;
  g_saveFailed = 1;
  fw::ShowMessage("Cannot save settings to " + path + "\n" + reason);
  return false;
}

bool ResetSettings() {
  std::memcpy(&g_settings, &g_defaultSettings, sizeof g_settings);
  return SaveSettings();
}
