#include "settings/Settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "framework/core/FileReplace.h"
#include "framework/core/MessageBox.h"
#include "framework/core/NameResolver.h"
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

// The program directory, held open from the load on: config.dmc and its
// copy are read and written relative to it, so a directory renamed or
// traded during the run cannot send a save elsewhere. g_programDirHeld is
// the g_programDir it was opened for.
int g_programDirFd = -1;
std::string g_programDirHeld;

// Opens the program directory anew (for lookups only) and holds it: the
// working directory itself when g_programDir is empty, else the directory
// it names, reached through the resolver. Where it cannot be opened none is
// held, and config.dmc is then looked up by its path (whose failure names
// the reason).
void HoldProgramDirectory() {
  if (g_programDirFd >= 0) close(g_programDirFd);
  g_programDirFd = -1;
  g_programDirHeld = g_programDir;
  fw::ResolvedName where;
  std::string reason;
  int fd = -1;
  if (g_programDir.empty()) {
    fd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  } else if (fw::ResolveName(g_programDir, &where, &reason) && where.exists()) {
    fd = openat(where.dir(), where.name().c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
  g_programDirFd = fd;
}

// Where config.dmc is looked up from: the program directory held open, or,
// where none could be held, its path from the working directory.
struct SettingsBase {
  int dir;
  std::string dirPath;
  std::string name;
};
SettingsBase Base() {
  if (g_programDirFd < 0) return {AT_FDCWD, "", SettingsPath()};
  return {g_programDirFd, g_programDir, "config.dmc"};
}

// config.dmc as the resolver reaches it (NameResolver.h), from the program
// directory held open; a g_programDir that is not the one held (changed
// since the load) is held from now on.
bool ResolveSettings(fw::ResolvedName* where, std::string* reason, int* error) {
  if (g_programDirHeld != g_programDir || g_programDirFd < 0) HoldProgramDirectory();
  const SettingsBase base = Base();
  return fw::ResolveNameAt(base.dir, base.dirPath, base.name, where, reason, error);
}

// The call that reads config.dmc: pread, or a test's own.
SettingsReader g_reader = nullptr;

// The config.dmc that the last load left as it was, with why no save of
// the run may replace it: it could not be read, or it holds another version
// of which no copy could be kept. It may hold every setting the operator
// ever made; the settings of the run can be saved once it is moved away or
// another file stands in its place, or at a later start that can read it
// (or keep its copy). It is known by the device and inode of the file the
// name reaches (through the operator's own links), as the resolver found
// it; g_leftAloneSeen is false when the resolver reached nothing there (a
// link of another user, say).
std::string g_leftAlone;
std::string g_leftAloneWhy;
bool g_leftAloneSeen = false;
dev_t g_leftAloneDev = 0;
ino_t g_leftAloneIno = 0;

// Records that the file at path, as where reached it, is left as it is for
// the run, and why.
void LeaveForTheRun(const std::string& path, const fw::ResolvedName& where, const char* why) {
  g_leftAlone = path;
  g_leftAloneWhy = why;
  g_leftAloneSeen = where.exists();
  g_leftAloneDev = g_leftAloneSeen ? where.stat().st_dev : 0;
  g_leftAloneIno = g_leftAloneSeen ? where.stat().st_ino : 0;
}

// True while config.dmc at path, as the resolver now reaches it (resolved:
// whether it could; error: why not), is still the file that the load left
// as it was: the same device and inode. A name that reaches nothing, or
// another file, no longer holds it. Where the load reached nothing there,
// only a name that now reaches nothing lets the saves go on: what stands
// there was never read.
bool StillLeftAlone(const std::string& path, const fw::ResolvedName& where, bool resolved, int error) {
  if (g_leftAlone.empty() || path != g_leftAlone) return false;
  if (g_leftAloneSeen)
    return resolved && where.exists() && where.stat().st_dev == g_leftAloneDev &&
           where.stat().st_ino == g_leftAloneIno;
  if (resolved) return where.exists();
  return error != ENOENT && error != ENOTDIR;
}

// Reads size bytes of the file open at fd from offset `at` through read, as
// many as the file holds: the count, short only at the end of the file, or
// -1 with errno set when a read fails, at its first byte or part way alike.
ssize_t ReadAllAt(SettingsReader read, int fd, void* buf, std::size_t size, off_t at) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = read(fd, static_cast<char*>(buf) + done, size - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

// The same, for config.dmc itself: through a test's reader where one is set.
ssize_t ReadSettingsAt(int fd, void* buf, std::size_t size, off_t at) {
  return ReadAllAt(g_reader ? g_reader : &pread, fd, buf, size, at);
}

enum class Opened { kOpen, kMissing, kUnreadable };

// Holds the program directory open anew (HoldProgramDirectory), then opens
// config.dmc in it for reading through the resolver (NameResolver.h): it
// never waits, opens a regular file only (a pipe, a device, a link to one, a
// directory are there but unreadable), and follows no link of another user
// ("Link of another user"). Only a missing file (or a path through something
// that is no directory) is missing; anything else that cannot be opened is
// there but unreadable and *reason says why. *where gets the resolved name:
// the directory that holds the file, in which its copy is made.
Opened OpenSettingsFile(int* fd, std::string* reason, fw::ResolvedName* where) {
  int error = 0;
  HoldProgramDirectory();
  const SettingsBase base = Base();
  *fd = fw::OpenForReadingAt(base.dir, base.dirPath, base.name, reason, &error, where);
  if (*fd >= 0) return Opened::kOpen;
  return error == ENOENT || error == ENOTDIR ? Opened::kMissing : Opened::kUnreadable;
}

template <std::size_t N>
void Terminate(char (&field)[N]) {
  if (fw::FieldLength(field, N) == N) field[N - 1] = '\0';
}

// A record that SaveSettings did not write may break the record's rules:
// keep every text inside its field and the map count inside the list.
void MakeSound(SettingsRecord& r) {
  Terminate(r.szGameDir);
  Terminate(r.szLogDir);
  Terminate(r.szHostName);
  Terminate(r.szLogName);
  Terminate(r.szMotd);
  Terminate(r.szRconPassword);
  Terminate(r.szPrivatePassword);
  if (r.nMapCount < 0) r.nMapCount = 0;
  if (r.nMapCount > MAX_MAPS) r.nMapCount = MAX_MAPS;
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

// Writes g_settings and the used map slots into config.dmc (path, as the
// operator knows it), whole or not at all, unless the file the name reaches
// is the one the load left as it was. On failure *reason says why, and the
// old file is as it was.
bool WriteSettingsFile(const std::string& path, std::string* reason) {
  int count = g_settings.nMapCount;
  if (count < 0) count = 0;
  if (count > MAX_MAPS) count = MAX_MAPS;
  std::string bytes(reinterpret_cast<const char*>(&g_settings), sizeof g_settings);
  bytes.append(&g_mapList[0][0], static_cast<std::size_t>(count) * MAP_NAME_LEN);
  fw::ResolvedName where;
  int error = 0;
  const bool resolved = ResolveSettings(&where, reason, &error);
  if (StillLeftAlone(path, where, resolved, error)) {
    *reason = g_leftAloneWhy;
    return false;
  }
  if (!resolved) return false;
  fw::FileReplacement file;
  if (!file.Prepare(std::move(where), bytes, reason) || !file.Commit(reason)) return false;
  // The settings of the run now stand at that name: the file left there is
  // gone from it, and its inode number may be given to another file.
  if (path == g_leftAlone) g_leftAlone.clear();
  return true;
}

// The defaults for a missing or damaged config.dmc, saved at once. A save
// that fails says so as a later one does, and sets g_saveFailed for the main
// dialog's warning.
void InstallDefaults(const std::string& path) {
  std::memcpy(&g_settings, &g_defaultSettings, sizeof g_settings);
  std::string reason;
  if (WriteSettingsFile(path, &reason)) return;
  g_saveFailed = 1;
  fw::ShowMessage("Cannot save settings to " + path + "\n" + reason);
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

// True when the file open at `fd` (config.dmc, of status `file`) and the
// file `name` in the directory open at `dir` hold exactly the same bytes,
// and that file may stand for its copy: another file than config.dmc (not
// a second name of it, which the defaults would overwrite with it), a
// regular file (a link there is not followed, nothing else is opened) and
// one of config.dmc's owner.
bool SameBytes(int fd, const struct stat& file, int dir, const std::string& name) {
  struct stat looked;
  if (fstatat(dir, name.c_str(), &looked, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(looked.st_mode) ||
      looked.st_uid != file.st_uid || looked.st_size != file.st_size ||
      (looked.st_dev == file.st_dev && looked.st_ino == file.st_ino))
    return false;
  int copy;
  do {
    copy = openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (copy < 0 && errno == EINTR);
  if (copy < 0) return false;
  struct stat st;
  bool same = fstat(copy, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == looked.st_dev &&
              st.st_ino == looked.st_ino && st.st_uid == file.st_uid && st.st_size == file.st_size;
  char mine[8192], theirs[8192];
  for (off_t at = 0; same && at < file.st_size;) {
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(file.st_size - at, sizeof mine));
    same = ReadSettingsAt(fd, mine, want, at) == static_cast<ssize_t>(want) &&
           ReadAllAt(&pread, copy, theirs, want, at) == static_cast<ssize_t>(want) &&
           std::memcmp(mine, theirs, want) == 0;
    at += static_cast<off_t>(want);
  }
  close(copy);
  return same;
}

// The names a copy of config.dmc may have: "<path>.bak", "<path>.2.bak", ...
std::string CopyName(const std::string& path, int n) {
  return n == 1 ? path + ".bak" : path + "." + std::to_string(n) + ".bak";
}
constexpr int kMaxCopies = 999;

// The n for which `name` is the file name of CopyName(<dir>/base, n); 0
// when it is no copy's name.
int CopyNumber(std::string_view base, std::string_view name) {
  if (!name.starts_with(base) || !name.ends_with(".bak")) return 0;
  name = name.substr(base.size(), name.size() - base.size() - 4);
  if (name.empty()) return 1;
  if (name.size() < 2 || name.size() > 4 || name[0] != '.' || name[1] == '0') return 0;
  int n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 2 && n <= kMaxCopies ? n : 0;
}

// An earlier copy of the file open at `fd` beside it (in where's directory)
// that holds exactly its bytes, the lowest-numbered: a file that could not
// be replaced is found again at the next start, and the copy made then
// still stands for it. That directory is listed once, through its
// descriptor; only the copies' names are looked at. *copyPath gets the
// copy's path as reached.
bool FindSameCopy(int fd, const fw::ResolvedName& where, std::string* copyPath) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  int listed;
  do {
    listed = openat(where.dir(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (listed < 0 && errno == EINTR);
  if (listed < 0) return false;
  DIR* entries = fdopendir(listed);
  if (!entries) {
    close(listed);
    return false;
  }
  std::vector<int> numbers;
  while (const dirent* e = readdir(entries)) {
    if (int n = CopyNumber(where.name(), e->d_name)) numbers.push_back(n);
  }
  closedir(entries);
  std::sort(numbers.begin(), numbers.end());
  for (int n : numbers) {
    if (SameBytes(fd, st, where.dir(), CopyName(where.name(), n))) {
      *copyPath = CopyName(where.path(), n);
      return true;
    }
  }
  return false;
}

// Copies every byte of the file open at `from` into a new file beside it,
// in where's directory: "<name>.bak", or the first of "<name>.2.bak",
// "<name>.3.bak", ... not yet taken, so an earlier copy is never
// overwritten. The copy is open to its owner alone until it is complete and
// on disk; only then does it take the original's owner and group, then its
// permissions. Where that owner and group cannot be given, it keeps no
// permission for group and others. On failure no copy is left and *reason
// says why. *copyPath gets the copy's path as reached.
bool KeepCopy(int from, const fw::ResolvedName& where, std::string* copyPath, std::string* reason) {
  struct stat st;
  if (fstat(from, &st) != 0) {
    *reason = fw::ErrorText(errno);
    return false;
  }
  std::string name;
  int to = -1;
  int made = 0;
  for (int n = 1; to < 0 && n <= kMaxCopies; ++n) {
    made = n;
    name = CopyName(where.name(), n);
    to = fw::CreatePrivateFileAt(where.dir(), name, CopyName(where.path(), n));
    if (to < 0 && errno != EEXIST) break;
  }
  if (to < 0) {
    *reason = fw::ErrorText(errno);
    return false;
  }
  bool ok = true;
  char buf[16384];
  for (off_t at = 0; ok;) {
    ssize_t got = ReadSettingsAt(from, buf, sizeof buf, at);
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    ok = fw::WriteAllAt(to, std::string_view(buf, static_cast<std::size_t>(got)), at);
    at += got;
  }
  ok = ok && fsync(to) == 0;
  if (ok) {
    // The owner first, then the access list and other attributes: the mode
    // that follows is the one the file keeps (with a list, its group bits
    // are the list's mask). Without either, it is its owner's alone.
    const bool owned = fw::GiveOwner(to, st) && fw::GiveAttributes(to, from);
    ok = fchmod(to, st.st_mode & (owned ? 0777 : 0700)) == 0;
  }
  int error = errno;
  if (close(to) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlinkat(where.dir(), name.c_str(), 0);
    *reason = fw::ErrorText(error);
    return false;
  }
  *copyPath = CopyName(where.path(), made);
  return true;
}

// config.dmc carries another version mark: its bytes are kept beside it
// before the defaults take its place, and the operator is told where. When
// no copy can be made, or the defaults cannot replace the file, the file is
// left as it was and the defaults hold in memory only.
// The copy is made beside the file itself (where): through the operator's
// own link, in the directory of the file that the link names.
void ReplaceOtherVersion(int fd, const std::string& path, const fw::ResolvedName& where) {
  std::string copy, reason;
  std::memcpy(&g_settings, &g_defaultSettings, sizeof g_settings);
  if (!FindSameCopy(fd, where, &copy) && !KeepCopy(fd, where, &copy, &reason)) {
    fw::ShowMessage(path + " has another version and no copy of it could be made\n" + reason +
                    "\nThe settings are back to their defaults; the file is left as it was");
    LeaveForTheRun(path, where, "It has another version and no copy of it could be made: it is left as it was");
    return;
  }
  if (WriteSettingsFile(path, &reason)) {
    fw::ShowMessage(path + " has another version and was kept as " + copy +
                    "\nThe settings are back to their defaults");
    return;
  }
  g_saveFailed = 1;  // a save that failed, as SaveSettings counts them
  fw::ShowMessage(path + " has another version and was kept as " + copy + "\nThe defaults could not replace it: " +
                  reason + "\nThe file is left as it was; the defaults hold until the next start");
}

// config.dmc is there but cannot be read: it may hold every setting the
// operator made, so it is left exactly as it is, and the defaults hold in
// memory only. Nothing was saved, so g_saveFailed stays as it is.
void LeaveUnreadable(const std::string& path, const fw::ResolvedName& where, const std::string& reason) {
  std::memcpy(&g_settings, &g_defaultSettings, sizeof g_settings);
  LeaveForTheRun(path, where, "It could not be read and is left as it was");
  fw::ShowMessage("Cannot read " + path + "\n" + reason +
                  "\nThe settings are back to their defaults; the file is left as it was");
}

}  // namespace

bool IsSafeMapName(std::string_view name) {
  if (name.empty() || name.size() > static_cast<std::size_t>(MAP_NAME_LEN - 1)) return false;
  for (unsigned char c : name) {
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == ';') return false;
  }
  return true;
}

void SetSettingsReader(SettingsReader reader) { g_reader = reader; }

void LoadSettings() {
  const std::string path = SettingsPath();
  g_leftAlone.clear();
  int fd = -1;
  std::string reason;
  fw::ResolvedName where;
  switch (OpenSettingsFile(&fd, &reason, &where)) {
    case Opened::kMissing:
      InstallDefaults(path);
      return;
    case Opened::kUnreadable:
      LeaveUnreadable(path, where, reason);
      return;
    case Opened::kOpen:
      break;
  }
  SettingsRecord stored;
  const ssize_t got = ReadSettingsAt(fd, &stored, sizeof stored, 0);
  if (got < 0) {
    reason = fw::ErrorText(errno);
    close(fd);
    LeaveUnreadable(path, where, reason);
    return;
  }
  if (static_cast<std::size_t>(got) < sizeof stored.dwMagic) {  // not even a version mark: a damaged file
    close(fd);
    InstallDefaults(path);
    return;
  }
  if (stored.dwMagic != SETTINGS_MAGIC) {
    ReplaceOtherVersion(fd, path, where);
    close(fd);
    return;
  }
  // A cut file gives the fields it holds whole; each of the others, a field
  // cut in the middle included, takes its default.
  SettingsRecord loaded = g_defaultSettings;
  std::memcpy(&loaded, &stored, WholeFields(static_cast<std::size_t>(got)));
  MakeSound(loaded);
  // The count counts only the whole names the file holds; a cut name stays
  // out of g_mapList, whose other slots keep what they held. Nothing is
  // taken before the whole file has been read.
  char names[MAX_MAPS][MAP_NAME_LEN];
  const std::size_t want = static_cast<std::size_t>(loaded.nMapCount) * MAP_NAME_LEN;
  const ssize_t namesGot = ReadSettingsAt(fd, names, want, sizeof stored);
  if (namesGot < 0) {
    reason = fw::ErrorText(errno);
    close(fd);
    LeaveUnreadable(path, where, reason);
    return;
  }
  close(fd);
  const int held = static_cast<int>(static_cast<std::size_t>(namesGot) / MAP_NAME_LEN);
  if (loaded.nMapCount > held) loaded.nMapCount = held;
  g_settings = loaded;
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
