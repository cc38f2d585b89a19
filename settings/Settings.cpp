#include "settings/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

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

// Where the record's fields begin, in file order, and where the last one
// ends: a file cut anywhere holds every field that ends at or before the cut.
constexpr std::size_t kFieldBounds[] = {
    offsetof(SettingsRecord, dwMagic),         offsetof(SettingsRecord, szGameDir),
    offsetof(SettingsRecord, szLogDir),        offsetof(SettingsRecord, nMapCount),
    offsetof(SettingsRecord, nGameType),       offsetof(SettingsRecord, szHostName),
    offsetof(SettingsRecord, szLogName),       offsetof(SettingsRecord, szMotd),
    offsetof(SettingsRecord, szRconPassword),  offsetof(SettingsRecord, szPrivatePassword),
    offsetof(SettingsRecord, nMaxRate),        offsetof(SettingsRecord, nFragLimit),
    offsetof(SettingsRecord, nTimeLimit),      offsetof(SettingsRecord, nMaxClients),
    offsetof(SettingsRecord, nQuadFactor),     offsetof(SettingsRecord, nWeaponRespawn),
    offsetof(SettingsRecord, bForceRespawn),   offsetof(SettingsRecord, nInactivity),
    offsetof(SettingsRecord, bPrivateClients), offsetof(SettingsRecord, bPure),
    offsetof(SettingsRecord, bAllowVote),      offsetof(SettingsRecord, bSyncClients),
    offsetof(SettingsRecord, bDedicated),      offsetof(SettingsRecord, bCheats),
    offsetof(SettingsRecord, nPort),           offsetof(SettingsRecord, nDmFlags),
    offsetof(SettingsRecord, nCaptureLimit),   offsetof(SettingsRecord, bFriendlyFire),
    offsetof(SettingsRecord, nGrappleType),    offsetof(SettingsRecord, bInstaGib),
    offsetof(SettingsRecord, nBotMinPlayers),  offsetof(SettingsRecord, nBotSkill),
    sizeof(SettingsRecord)};

constexpr bool BoundsRise() {
  for (std::size_t i = 1; i < std::size(kFieldBounds); ++i)
    if (kFieldBounds[i] <= kFieldBounds[i - 1]) return false;
  return true;
}
static_assert(BoundsRise(), "the fields in file order");

// How many leading bytes of a record cut after `got` bytes are whole fields.
std::size_t WholeFields(std::size_t got) {
  std::size_t whole = 0;
  for (std::size_t bound : kFieldBounds)
    if (bound <= got) whole = bound;
  return whole;
}

// Writes all of data to fd, as a copy needs it; errno says why not.
bool WriteCopy(int fd, const char* data, std::size_t size) {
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

// Copies every byte of the file open at `from` into a new file beside path:
// "<path>.bak", or the first of "<path>.2.bak", "<path>.3.bak", ... not yet
// taken, so an earlier copy is never overwritten. The copy is no more open
// than the original and is on disk when this returns true. On failure no
// copy is left and *reason says why.
bool KeepCopy(int from, const std::string& path, std::string* copyPath, std::string* reason) {
  struct stat st;
  if (fstat(from, &st) != 0) {
    *reason = std::strerror(errno);
    return false;
  }
  std::string name;
  int to = -1;
  for (int n = 1; to < 0 && n <= 999; ++n) {
    name = n == 1 ? path + ".bak" : path + "." + std::to_string(n) + ".bak";
    to = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0666);
    if (to < 0 && errno != EEXIST) break;
  }
  if (to < 0) {
    *reason = std::strerror(errno);
    return false;
  }
  bool ok = true;
  char buf[16384];
  for (off_t at = 0; ok;) {
    ssize_t n = pread(from, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WriteCopy(to, buf, static_cast<std::size_t>(n));
    at += n;
  }
  ok = ok && fsync(to) == 0;
  int error = errno;
  if (close(to) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(name.c_str());
    *reason = std::strerror(error);
    return false;
  }
  *copyPath = std::move(name);
  return true;
}

// config.dmc carries another version mark: its bytes are kept beside it
// before the defaults take its place, and the operator is told where. When
// no copy can be made the file is left alone and the defaults hold in
// memory only.
void ReplaceOtherVersion(int fd, const std::string& path) {
  std::string copy, reason;
  if (KeepCopy(fd, path, &copy, &reason)) {
    InstallDefaults();
    fw::ShowMessage(path + " has another version and was kept as " + copy +
                    "\nThe settings are back to their defaults");
  } else {
    std::memcpy(&g_settings, &g_defaultSettings, sizeof g_settings);
    fw::ShowMessage(path + " has another version and no copy of it could be made\n" + reason +
                    "\nThe settings are back to their defaults; the file is left as it was");
  }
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
  if (!f) {  // missing or not readable: the defaults, without a word
    InstallDefaults();
    return;
  }
  SettingsRecord stored;
  std::size_t got = std::fread(&stored, 1, sizeof stored, f);
  if (got < sizeof stored.dwMagic) {  // not even a version mark: a damaged file
    std::fclose(f);
    InstallDefaults();
    return;
  }
  if (stored.dwMagic != SETTINGS_MAGIC) {
    ReplaceOtherVersion(fileno(f), path);
    std::fclose(f);
    return;
  }
  // A cut file gives the fields it holds whole; each of the others, a field
  // cut in the middle included, takes its default.
  std::memcpy(&g_settings, &g_defaultSettings, sizeof g_settings);
  std::memcpy(&g_settings, &stored, WholeFields(got));
  MakeSound();
  // The count counts only the whole names the file holds; a cut name stays
  // out of g_mapList, whose other slots keep what they held.
  char names[MAX_MAPS][MAP_NAME_LEN];
  std::size_t want = static_cast<std::size_t>(g_settings.nMapCount) * MAP_NAME_LEN;
  int held = static_cast<int>(std::fread(names, 1, want, f) / MAP_NAME_LEN);
  std::fclose(f);
  if (g_settings.nMapCount > held) g_settings.nMapCount = held;
  std::memcpy(g_mapList, names, static_cast<std::size_t>(g_settings.nMapCount) * MAP_NAME_LEN);
  KeepSafeMapNames();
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
