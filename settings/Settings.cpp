#include "settings/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>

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

// Opens config.dmc as a stream without ever waiting: anything may sit at
// that path, and a named pipe would block a plain fopen until some other
// process opened its other end. Reading takes a regular file only; writing
// fails on a pipe that nobody reads.
std::FILE* OpenSettingsFile(const std::string& path, bool write) {
  int flags = write ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
  int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  if (!write && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    return nullptr;
  }
  std::FILE* f = fdopen(fd, write ? "wb" : "rb");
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

}  // namespace

void LoadSettings() {
  std::string path = SettingsPath();
  std::FILE* f = OpenSettingsFile(path, false);
  if (!f) {
    ResetSettings();
  } else {
    // A short file replaces only the bytes it holds; the rest keeps its value.
    std::size_t got = std::fread(&g_settings, 1, sizeof g_settings, f);
    (void)got;
    MakeSound();
    std::size_t want = static_cast<std::size_t>(g_settings.nMapCount) * MAP_NAME_LEN;
    std::size_t read = std::fread(g_mapList, 1, want, f);
    (void)read;
    for (int i = 0; i < g_settings.nMapCount; ++i) Terminate(g_mapList[i]);
    std::fclose(f);
  }
  if (g_settings.dwMagic != SETTINGS_MAGIC) ResetSettings();
}

void SaveSettings() {
  std::string path = SettingsPath();
  std::FILE* f = OpenSettingsFile(path, true);
  if (!f) {
    g_saveFailed = 1;
    return;
  }
  int count = g_settings.nMapCount;
  if (count < 0) count = 0;
  if (count > MAX_MAPS) count = MAX_MAPS;
  std::fwrite(&g_settings, sizeof g_settings, 1, f);
  if (count) std::fwrite(g_mapList, MAP_NAME_LEN, static_cast<std::size_t>(count), f);
  std::fclose(f);
}

void ResetSettings() {
  std::memcpy(&g_settings, &g_defaultSettings, sizeof g_settings);
  SaveSettings();
}
