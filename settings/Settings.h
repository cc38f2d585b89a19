// The settings record, its defaults and its file config.dmc.
//
// g_settings is the one SettingsRecord of the run; g_mapList holds the map
// rotation, g_settings.nMapCount of its slots in use. config.dmc in the
// program directory holds the 580-byte record, then the used map slots of 32
// bytes each, little-endian, exactly as laid out below.
//
//   g_programDir = <working directory at start-up>;
//   LoadSettings();          // a missing file: the defaults, installed and saved
//   ... change g_settings ...
//   SaveSettings();          // a failure is shown to the operator
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum GameType : std::int32_t {
  GAME_MOD_CTF = 0,
  GAME_Q3_CTF = 1,
  GAME_Q3_TEAM_DM = 2,
  GAME_Q3_DM = 3,
  GAME_Q3_TOURNAMENT = 4,
};

inline constexpr std::uint32_t SETTINGS_MAGIC = 0x3F8147AE;  // the float 1.01
inline constexpr int MAX_MAPS = 64;
inline constexpr int MAP_NAME_LEN = 32;

struct SettingsRecord {
  std::uint32_t dwMagic;
  char szGameDir[128];
  char szLogDir[128];
  std::int32_t nMapCount;
  std::int32_t nGameType;
  char szHostName[32];
  char szLogName[32];
  char szMotd[128];
  char szRconPassword[16];
  char szPrivatePassword[16];
  std::int32_t nMaxRate;
  std::int32_t nFragLimit;
  std::int32_t nTimeLimit;
  std::int32_t nMaxClients;
  std::int32_t nQuadFactor;
  std::int32_t nWeaponRespawn;
  std::int32_t bForceRespawn;
  std::int32_t nInactivity;
  std::int32_t bPrivateClients;
  std::int32_t bPure;
  std::int32_t bAllowVote;
  std::int32_t bSyncClients;
  std::int32_t bDedicated;
  std::int32_t bCheats;
  std::int32_t nPort;
  std::int32_t nDmFlags;
  std::int32_t nCaptureLimit;
  std::int32_t bFriendlyFire;
  std::int32_t nGrappleType;
  std::int32_t bInstaGib;
  std::int32_t nBotMinPlayers;
  std::int32_t nBotSkill;
};

// The record is the file layout: size and offsets are part of config.dmc.
static_assert(sizeof(SettingsRecord) == 580);
static_assert(offsetof(SettingsRecord, szGameDir) == 0x004);
static_assert(offsetof(SettingsRecord, szLogDir) == 0x084);
static_assert(offsetof(SettingsRecord, nMapCount) == 0x104);
static_assert(offsetof(SettingsRecord, nGameType) == 0x108);
static_assert(offsetof(SettingsRecord, szHostName) == 0x10C);
static_assert(offsetof(SettingsRecord, szLogName) == 0x12C);
static_assert(offsetof(SettingsRecord, szMotd) == 0x14C);
static_assert(offsetof(SettingsRecord, szRconPassword) == 0x1CC);
static_assert(offsetof(SettingsRecord, szPrivatePassword) == 0x1DC);
static_assert(offsetof(SettingsRecord, nMaxRate) == 0x1EC);
static_assert(offsetof(SettingsRecord, nFragLimit) == 0x1F0);
static_assert(offsetof(SettingsRecord, nTimeLimit) == 0x1F4);
static_assert(offsetof(SettingsRecord, nMaxClients) == 0x1F8);
static_assert(offsetof(SettingsRecord, nQuadFactor) == 0x1FC);
static_assert(offsetof(SettingsRecord, nWeaponRespawn) == 0x200);
static_assert(offsetof(SettingsRecord, bForceRespawn) == 0x204);
static_assert(offsetof(SettingsRecord, nInactivity) == 0x208);
static_assert(offsetof(SettingsRecord, bPrivateClients) == 0x20C);
static_assert(offsetof(SettingsRecord, bPure) == 0x210);
static_assert(offsetof(SettingsRecord, bAllowVote) == 0x214);
static_assert(offsetof(SettingsRecord, bSyncClients) == 0x218);
static_assert(offsetof(SettingsRecord, bDedicated) == 0x21C);
static_assert(offsetof(SettingsRecord, bCheats) == 0x220);
static_assert(offsetof(SettingsRecord, nPort) == 0x224);
static_assert(offsetof(SettingsRecord, nDmFlags) == 0x228);
static_assert(offsetof(SettingsRecord, nCaptureLimit) == 0x22C);
static_assert(offsetof(SettingsRecord, bFriendlyFire) == 0x230);
static_assert(offsetof(SettingsRecord, nGrappleType) == 0x234);
static_assert(offsetof(SettingsRecord, bInstaGib) == 0x238);
static_assert(offsetof(SettingsRecord, nBotMinPlayers) == 0x23C);
static_assert(offsetof(SettingsRecord, nBotSkill) == 0x240);

extern SettingsRecord g_settings;
extern const SettingsRecord g_defaultSettings;
extern char g_mapList[MAX_MAPS][MAP_NAME_LEN];

// The working directory as the main dialog found it when it opened, whole
// however long; config.dmc lives there. Empty when it could not be read:
// config.dmc is then the relative path "config.dmc". LoadSettings holds the
// directory it names open, and config.dmc and its copy are read and written
// relative to it for the run: renamed, or traded for another, it still gets
// the saves; messages name config.dmc by this path.
extern std::string g_programDir;
// 1 once a save of config.dmc failed; never set back.
extern int g_saveFailed;

// Shared buffer in which texts are put together just before use. Anything
// may overwrite it; always format into it with snprintf and its size.
inline constexpr std::size_t SCRATCH_LEN = 1024;
extern char g_scratch[SCRATCH_LEN];

// Reads config.dmc into g_settings and g_mapList, at start-up. The name is
// resolved as fw::ResolveName does (framework/core/NameResolver.h): a link
// on any part of it is followed only when it is the running user's or
// root's, and the file is opened only when it is a regular file, without
// waiting. A missing file (or a program directory that is no directory) and
// one too short to hold the version mark give the defaults, saved at once;
// a save that fails sets g_saveFailed, which the main dialog's start-up
// warning reads after the first load, and shows "Cannot save settings to
// <path>\n<reason>" before it, as a later save does. A file that is there
// but cannot be read (no access, a directory, a pipe or device or a link to
// one, a link of another user, dangling or not, "Link of another user", a
// read that fails at any byte) is left byte for byte as it is, and nothing
// is copied from it: the defaults hold in memory only, g_saveFailed stays as
// it was, and a message says so: "Cannot read <path>\n<reason>\nThe
// settings are back to their defaults; the file is left as it was". A file
// with another version mark is first kept beside the file itself, in its
// own directory (through the operator's own link, that of the file the link
// names), as "<file>.bak" (or "<file>.2.bak", ... : an earlier copy is never
// overwritten), then replaced by the defaults, and a message names both
// files. An earlier copy that holds the same bytes already is named instead
// of making another, but only when it is another file than config.dmc (not
// a second name of it), a regular file, and config.dmc's owner's. A new copy
// takes the file's owner and group, its access list and other extended
// attributes, then its permissions; where that owner and group, or that
// list, cannot be given, it keeps no permission for group and others.
// When no copy can be made, or the defaults cannot replace the file
// (g_saveFailed is then set), the file is left as it was, the defaults hold
// in memory only, and the message says so. A file left unread, or with no
// copy of its other version, is not replaced by a later save of the run
// while the name still reaches that same file (see SaveSettings). A file cut
// short gives the fields it holds whole, every other field (one cut in the
// middle too) its default, whatever g_settings held before. The map count
// counts only the names the file holds, and a stored name that is no safe
// map name is dropped: the kept names close up in their order from slot 0.
void LoadSettings();
// Replaces config.dmc whole (fw::ReplaceFile): the new contents go into a
// file beside it that then takes its place, so a failure at any step leaves
// the old file as it was. The new file keeps the old one's permissions,
// owner, group and access list; a
// config.dmc that is the operator's own (or root's) symbolic link stays
// one, and the file it names is replaced. Anything but a regular file that
// may be written is left alone, and so is a link of another user on any
// part of the name ("Link of another user"). A file that the last load left
// as it was, because it could not be read ("It could not be read and is
// left as it was") or kept no copy of its other version, is left alone too
// while the name still reaches that same file (the same device and inode,
// through the operator's own links, however long the path); once the name
// reaches another file or nothing, saves go on as usual. Where the load
// reached no file at the name (another user's link), saves go on only once
// the name reaches nothing. True when written; on failure sets
// g_saveFailed, shows "Cannot save settings to <path>\n<reason>" and
// returns false.
bool SaveSettings();
// The defaults into g_settings (g_mapList keeps its names), then
// SaveSettings; its result. When the save fails, g_settings is put back as it
// was: a reset that cannot be saved changes nothing in memory either.
bool ResetSettings();

// For tests: the call that reads config.dmc, of pread's shape, so that a
// read can fail at any byte; nullptr gives pread back.
using SettingsReader = ssize_t (*)(int fd, void* buf, std::size_t size, off_t offset);
void SetSettingsReader(SettingsReader reader);

// True when name can stand as one token of the server script and fits a map
// list slot: 1..31 bytes, none of them white space, '"', ';', a control byte
// or a byte of 0x80 and above. The archive scan offers only such names, and
// only such names are loaded from config.dmc or written into the rotation.
bool IsSafeMapName(std::string_view name);

// Writes vexmoor.bat and vexmoor.cfg under g_settings.szGameDir, each whole,
// both or neither: each new file is written beside its old one, and both
// take their places (the script first) only when both are written. Any
// failure before that leaves both old files as they were and nothing beside
// them. When the game directory or the script's directory (vexmoor or
// baseq3) is missing or no directory, also when it goes between the look-up
// and the write, a message names that directory; any other failure (a name
// that is a directory, a pipe, a looping link or another user's link, a
// full disk) is shown as "Cannot write <path>\n<reason>". Should vexmoor.bat
// fail to take its place after vexmoor.cfg has, the message adds
// "<cfg path> was written; <bat path> was not".
void WriteServerFiles();
