#include "settings/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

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

// Why a save failed: the reason as the operator reads it.
std::string Reason(int error) { return std::strerror(error); }

// The file a path finally names once every symbolic link on its last part
// is followed (it need not exist). A relative link is taken from the
// directory of the link. On failure *reason says why.
bool FollowLinks(std::string path, std::string* target, struct stat* st, bool* exists,
                 std::string* reason) {
  for (int hops = 0; hops < 40; ++hops) {
    if (lstat(path.c_str(), st) != 0) {
      if (errno != ENOENT) {
        *reason = Reason(errno);
        return false;
      }
      *target = path;
      *exists = false;
      return true;
    }
    if (!S_ISLNK(st->st_mode)) {
      *target = path;
      *exists = true;
      return true;
    }
    std::string link(static_cast<std::size_t>(st->st_size > 0 ? st->st_size : 0) + 256, '\0');
    ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n < 0) {
      *reason = Reason(errno);
      return false;
    }
    if (static_cast<std::size_t>(n) >= link.size()) {  // grew since the lstat
      *reason = Reason(ENAMETOOLONG);
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    path = link.starts_with('/') || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
  }
  *reason = Reason(ELOOP);
  return false;
}

// A new file "<target>.XXXXXX" of nobody else's, made as a plain create
// makes a file (mode 0666 less the umask).
int CreateBeside(const std::string& target, std::string* tempPath) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::minstd_rand random(std::random_device{}());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = target + '.';
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *tempPath = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Writes g_settings and the used map slots into config.dmc, whole or not
// at all. On failure *reason says why, and the old file is as it was.
bool WriteSettingsFile(const std::string& path, std::string* reason) {
  std::string target;
  struct stat st;
  bool exists = false;
  if (!FollowLinks(path, &target, &st, &exists, reason)) return false;
  if (exists) {
    // Only a regular file is replaced: a directory, a pipe or a device at
    // that path stays what it is.
    if (S_ISDIR(st.st_mode)) {
      *reason = Reason(EISDIR);
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      *reason = "Not a regular file";
      return false;
    }
    // A file its owner made read-only is not replaced either, as it could
    // not be written in place.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      *reason = Reason(errno);
      return false;
    }
  }

  int count = g_settings.nMapCount;
  if (count < 0) count = 0;
  if (count > MAX_MAPS) count = MAX_MAPS;
  std::string bytes(reinterpret_cast<const char*>(&g_settings), sizeof g_settings);
  bytes.append(&g_mapList[0][0], static_cast<std::size_t>(count) * MAP_NAME_LEN);

  std::string tempPath;
  int fd = CreateBeside(target, &tempPath);
  if (fd < 0) {
    *reason = Reason(errno);
    return false;
  }
  bool ok = (!exists || fchmod(fd, st.st_mode & 07777) == 0) && WriteAll(fd, bytes.data(), bytes.size()) &&
            fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(tempPath.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(tempPath.c_str());
    *reason = Reason(error);
  }
  return ok;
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
  // A reset that cannot be saved (SaveSettings says why) leaves the settings
  // in use as they were.
  const SettingsRecord before = g_settings;
  std::memcpy(&g_settings, &g_defaultSettings, sizeof g_settings);
  if (SaveSettings()) return true;
  g_settings = before;
  return false;
}
