#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/FileReplace.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "tests/support/FileLimits.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/SettingsState.h"
#include "tests/support/TempDir.h"

namespace {

using brix::test::FileSizeLimit;
using brix::test::ReadFile;
using brix::test::TempDir;

std::string Bytes(const void* p, std::size_t n) { return std::string(static_cast<const char*>(p), n); }

std::string RecordBytes(const SettingsRecord& r) { return Bytes(&r, sizeof r); }

// A file image as SaveSettings lays it out: the record, then `count` slots.
std::string Image(const SettingsRecord& r, const char (*maps)[MAP_NAME_LEN], int count) {
  return RecordBytes(r) + Bytes(maps, static_cast<std::size_t>(count) * MAP_NAME_LEN);
}

std::string Le32(std::uint32_t v) {
  char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
  return Bytes(b, 4);
}

// The names in a directory, sorted.
std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every file the writer makes while it is alive, with its mode as it was
// made, before a byte went in.
class CreatedFiles {
 public:
  struct Made {
    std::string path;
    mode_t mode;
  };
  CreatedFiles() {
    made().clear();
    fw::SetCreatedFileObserver(&Record);
  }
  ~CreatedFiles() { fw::SetCreatedFileObserver(nullptr); }
  CreatedFiles(const CreatedFiles&) = delete;
  CreatedFiles& operator=(const CreatedFiles&) = delete;

  const std::vector<Made>& Files() const { return made(); }

 private:
  static std::vector<Made>& made() {
    static std::vector<Made> files;
    return files;
  }
  static void Record(const std::string& path) {
    struct stat st;
    made().push_back({path, stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(07777)});
  }
};

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    brix::test::ResetSettingsState(dir_.path(), brix::test::SettingsStart::kZeroed);  // as at start-up
    recorder_.emplace();
  }
  void TearDown() override {
    EXPECT_TRUE(recorder_->Boxes().empty()) << "no message beyond those a test expects";
  }

  std::string FilePath() const { return dir_.Path("config.dmc"); }
  std::string FileBytes() const { return ReadFile(FilePath()); }

  TempDir dir_;
  std::optional<fw::MessageRecorder> recorder_;
};

TEST_F(SettingsFile, MissingFileInstallsAndSavesTheDefaultImage) {
  LoadSettings();
  EXPECT_EQ(RecordBytes(g_settings), RecordBytes(g_defaultSettings));
  EXPECT_EQ(g_saveFailed, 0);

  std::string file = FileBytes();
  ASSERT_EQ(file.size(), 580u);
  EXPECT_EQ(file, RecordBytes(g_defaultSettings));

  // Spot checks of the layout: offset -> the exact bytes stored there.
  struct Field { std::size_t offset; std::string bytes; } fields[] = {
      {0x000, std::string("\xAE\x47\x81\x3F", 4)},
      {0x004, std::string("C:\\Program Files\\Quake III Arena\0", 33)},
      {0x084, std::string("C:\\Program Files\\Quake III Arena\\baseq3\0", 40)},
      {0x104, Le32(0)},                                       // nMapCount
      {0x108, Le32(1)},                                       // nGameType: Quake 3 CTF
      {0x10C, std::string("Hostname\0\0\0\0\0\0\0\0", 16)},   // padded with NULs
      {0x12C, std::string("logfile.log\0", 12)},
      {0x14C, std::string("Message of the Day\0", 19)},
      {0x1CC, std::string("zubkowet\0\0\0\0\0\0\0\0", 16)},
      {0x1DC, std::string("mirt\0", 5)},
      {0x1F0, Le32(20) + Le32(15) + Le32(16) + Le32(3) + Le32(5)},
      {0x21C, Le32(1)},                                       // bDedicated
      {0x224, Le32(27960)},                                   // nPort
      {0x22C, Le32(8)},                                       // nCaptureLimit
      {0x240, Le32(2)},                                       // nBotSkill, the last field
  };
  for (const auto& f : fields) EXPECT_EQ(file.substr(f.offset, f.bytes.size()), f.bytes) << "offset " << f.offset;
}

TEST_F(SettingsFile, RoundTripKeepsEveryByteOfRecordAndSlots) {
  struct Case { int mapCount; } cases[] = {{0}, {3}, {MAX_MAPS}};
  for (const auto& c : cases) {
    // Every byte value, the line-end and end-of-file bytes included.
    auto* raw = reinterpret_cast<unsigned char*>(&g_settings);
    for (std::size_t i = 0; i < sizeof g_settings; ++i) raw[i] = static_cast<unsigned char>(i * 7 + 0x0A);
    g_settings.dwMagic = SETTINGS_MAGIC;
    g_settings.nMapCount = c.mapCount;
    g_settings.nFragLimit = 26;   // 0x1A
    g_settings.nPort = 0x6D0D;    // low byte 13
    g_settings.nTimeLimit = 0x0A0D1A0A;
    for (char* field : {g_settings.szGameDir, g_settings.szLogDir, g_settings.szMotd}) field[127] = '\0';
    g_settings.szHostName[31] = g_settings.szLogName[31] = '\0';
    g_settings.szRconPassword[15] = g_settings.szPrivatePassword[15] = '\0';
    // Each slot: a safe name of 1..31 bytes, its terminator, then any bytes.
    for (int s = 0; s < MAX_MAPS; ++s) {
      const int nameLen = s % (MAP_NAME_LEN - 1) + 1;
      for (int b = 0; b < MAP_NAME_LEN; ++b) {
        char c = static_cast<char>(s * 31 + b + 1);
        if (b < nameLen) c = static_cast<char>('A' + (s + b) % 26);
        g_mapList[s][b] = b == nameLen ? '\0' : c;
      }
    }
    g_mapList[0][3] = 0x0A, g_mapList[0][4] = 0x0D, g_mapList[0][5] = 0x1A;  // behind the name "!"
    std::string saved = Image(g_settings, g_mapList, c.mapCount);

    SaveSettings();
    ASSERT_EQ(FileBytes().size(), 580u + 32u * c.mapCount);
    EXPECT_EQ(FileBytes(), saved) << "names follow the record in slot order";

    std::memset(&g_settings, 0, sizeof g_settings);
    std::memset(g_mapList, 0, sizeof g_mapList);
    LoadSettings();
    EXPECT_EQ(Image(g_settings, g_mapList, c.mapCount), saved) << c.mapCount << " maps";
    EXPECT_EQ(g_saveFailed, 0);
  }
  EXPECT_EQ(FileBytes().size(), 580u + 32u * 64u);
}

TEST_F(SettingsFile, ThreeMapsMake676Bytes) {
  g_settings = g_defaultSettings;
  g_settings.nMapCount = 3;
  fw::CopyText(g_mapList[0], "q3dm6");
  fw::CopyText(g_mapList[1], "q3dm17");
  fw::CopyText(g_mapList[2], "q3ctf4");
  fw::CopyText(g_mapList[3], "unused");
  SaveSettings();
  std::string file = FileBytes();
  ASSERT_EQ(file.size(), 676u);
  EXPECT_EQ(file.substr(580, 32), std::string("q3dm6") + std::string(27, '\0'));
  EXPECT_EQ(file.substr(612, 32), std::string("q3dm17") + std::string(26, '\0'));
  EXPECT_EQ(file.substr(644, 32), std::string("q3ctf4") + std::string(26, '\0'));
}

TEST_F(SettingsFile, ResetKeepsOldMapNamesAndSaves) {
  g_settings = g_defaultSettings;
  g_settings.nMapCount = 1;
  g_settings.nGameType = GAME_Q3_DM;
  fw::CopyText(g_mapList[0], "q3dm6");
  ResetSettings();
  EXPECT_EQ(g_settings.nMapCount, 0);
  EXPECT_EQ(g_settings.nGameType, GAME_Q3_CTF);
  EXPECT_STREQ(g_mapList[0], "q3dm6");
  EXPECT_EQ(FileBytes(), RecordBytes(g_defaultSettings));
}

// A file cut short gives every field it holds whole; each field it lacks, one
// cut in the middle included, takes its default, at start-up and at a later
// load (the sheet's reload) alike. The count counts the whole names held; a
// slot the file does not fill keeps its earlier name. A file that holds its
// version mark is never written by the load; one too short for the mark is
// damaged: the defaults, saved.
//   cut after     fields from the file      count   (the file holds 3 names)
//   0, 3          none: damaged             0
//   4             the mark                  0
//   0x106         up to szLogDir            0       (nMapCount cut in the middle)
//   300 (0x12C)   up to szHostName          0       (a boundary)
//   0x1FA         up to nTimeLimit          0       (nMaxClients cut in the middle)
//   580           the record                0       (no names)
//   580 + 48      the record                1       (a name and a half)
//   580 + 96      the record                3
TEST_F(SettingsFile, CutFileGivesTheDefaultsOfTheFieldsItLacks) {
  SettingsRecord custom = g_defaultSettings;
  auto* raw = reinterpret_cast<unsigned char*>(&custom);
  for (std::size_t i = 4; i < sizeof custom; ++i) raw[i] = static_cast<unsigned char>('A' + i % 26);
  for (char* field : {custom.szGameDir, custom.szLogDir, custom.szMotd}) field[127] = '\0';
  custom.szHostName[31] = custom.szLogName[31] = '\0';
  custom.szRconPassword[15] = custom.szPrivatePassword[15] = '\0';
  custom.nMapCount = 3;
  char customMaps[3][MAP_NAME_LEN] = {"new0", "new1-with-a-long-name-1234567", "new2"};
  const std::string full = Image(custom, customMaps, 3);

  SettingsRecord earlier = g_defaultSettings;
  fw::CopyText(earlier.szHostName, "earlier host");
  earlier.nMaxClients = 7;
  earlier.nBotSkill = 4;
  earlier.nMapCount = 3;
  char earlierMaps[3][MAP_NAME_LEN] = {"old0", "old1-and-some-more-letters-abc", "old2"};

  struct Case {
    std::size_t length;  // bytes of `full` in the file
    std::size_t whole;   // bytes of the record taken from it; 0: damaged
    int mapCount;
  } cases[] = {{0, 0, 0},     {3, 0, 0},   {4, 4, 0},     {0x106, 0x104, 0}, {300, 300, 0},
               {0x1FA, 0x1F8, 0}, {580, 580, 0}, {628, 580, 1}, {676, 580, 3}};
  for (bool atStartUp : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(atStartUp ? "start-up, " : "later, ") + std::to_string(c.length) + " bytes");
      if (atStartUp) {
        std::memset(&g_settings, 0, sizeof g_settings);
        std::memset(g_mapList, 0, sizeof g_mapList);
      } else {
        g_settings = earlier;
        std::memcpy(g_mapList, earlierMaps, sizeof earlierMaps);
      }
      std::string slotsBefore = Bytes(g_mapList, sizeof earlierMaps);
      const std::string file = full.substr(0, c.length);
      dir_.Write("config.dmc", file);

      LoadSettings();
      if (c.whole == 0) {
        EXPECT_EQ(RecordBytes(g_settings), RecordBytes(g_defaultSettings));
        EXPECT_EQ(FileBytes(), RecordBytes(g_defaultSettings));
        continue;
      }
      std::string expected = file.substr(0, c.whole) + RecordBytes(g_defaultSettings).substr(c.whole);
      expected.replace(0x104, 4, Le32(static_cast<std::uint32_t>(c.mapCount)));
      EXPECT_EQ(RecordBytes(g_settings), expected);
      std::string slotsAfter = Bytes(g_mapList, sizeof earlierMaps);
      std::size_t names = static_cast<std::size_t>(c.mapCount) * MAP_NAME_LEN;
      EXPECT_EQ(slotsAfter.substr(0, names), full.substr(580, names));
      EXPECT_EQ(slotsAfter.substr(names), slotsBefore.substr(names)) << "the other slots keep their names";
      EXPECT_EQ(FileBytes(), file) << "a load that needs no reset writes nothing";
    }
  }
}

// What a cut file lacks reaches the server script as its default, never as
// a zero or an empty text, whatever the record held before the load.
//   cut after    vexmoor.cfg holds
//   300          the stored frag limit, the defaults from g_log on
//   0x1FA        the stored frag and time limits; sv_maxclients and all after it the defaults
TEST_F(SettingsFile, CutFileWritesTheDefaultsItLacksIntoTheScript) {
  const std::string game = dir_.MakeDir("game");
  dir_.MakeDir("game/vexmoor");
  SettingsRecord stored = g_defaultSettings;
  fw::CopyText(stored.szGameDir, game);
  stored.nGameType = GAME_MOD_CTF;  // the script goes into game/vexmoor
  fw::CopyText(stored.szHostName, "stored host");
  fw::CopyText(stored.szLogName, "stored.log");
  fw::CopyText(stored.szRconPassword, "storedpw");
  stored.nFragLimit = 33;
  stored.nTimeLimit = 44;
  stored.nMaxClients = 24;
  stored.nPort = 27961;
  stored.bPure = 0;
  const std::string full = RecordBytes(stored);

  struct Case {
    std::size_t length;
    std::vector<std::string> lines;
  } cases[] = {
      {300,
       {"sv_hostname \"stored host\"", "fraglimit 20", "sv_maxclients 16", "g_log \"logfile.log\"",
        "rconpassword \"zubkowet\"", "net_port 27960", "sv_pure 1", "g_motd \"Message of the Day\""}},
      {0x1FA,
       {"sv_hostname \"stored host\"", "fraglimit 33", "timelimit 44", "sv_maxclients 16", "g_log \"stored.log\"",
        "rconpassword \"storedpw\"", "net_port 27960", "sv_pure 1"}},
  };
  for (bool atStartUp : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(atStartUp ? "start-up, " : "later, ") + std::to_string(c.length) + " bytes");
      if (atStartUp) {
        std::memset(&g_settings, 0, sizeof g_settings);
      } else {  // the sheet's reload over edits made in memory
        g_settings = stored;
        g_settings.nMaxClients = 0;
        g_settings.nPort = 0;
        g_settings.bPure = 0;
        fw::CopyText(g_settings.szRconPassword, "");
        fw::CopyText(g_settings.szMotd, "");
      }
      dir_.Write("config.dmc", full.substr(0, c.length));
      LoadSettings();
      WriteServerFiles();
      const std::string cfg = ReadFile(dir_.Path("game/vexmoor/vexmoor.cfg"));
      for (const auto& line : c.lines) EXPECT_NE(cfg.find("\r\n" + line + "\r\n"), std::string::npos) << line;
    }
  }
}

// A file with another version mark is kept beside the file itself before
// the defaults replace it: under a name no earlier copy holds, or under that
// of an earlier copy that holds the same bytes already (another file than
// config.dmc, a regular file of config.dmc's owner); one message names both
// files. A new copy is open to its owner alone until it is complete, then it
// takes the file's owner and group, then its permission bits, whatever the
// umask; where that owner cannot be given, it keeps no bits for group and
// others. Through the operator's own link the copy is made beside the file
// the link names, in that file's directory. At start-up and at a later load
// alike. Root acts as nobody where an owner must be one it cannot give.
//   config.dmc             mode  umask  beside it before              copy in (owner, mode)
//   1.0, 64 maps, paths    0644  022    nothing                       config.dmc.bak
//   1.0, a later load      0600  022    config.dmc.bak                config.dmc.2.bak
//   "PK\3\4" and 3 bytes   0640  077    .bak, .2.bak                  config.dmc.3.bak
//   1.0                    0604  022    .bak a dangling link          config.dmc.2.bak (the link untouched)
//   1.0                    0644  022    .bak other bytes, .3.bak the  config.dmc.3.bak, no new file
//                                       same bytes (no .2.bak)
//   1.0 of 1234:5678       0640  022    nothing                       config.dmc.bak (1234:5678, 0640), root
//   1.0 of 1234:5678,      0666  022    nothing                       config.dmc.bak (nobody's, 0600)
//     loaded by nobody
//   1.0                    0644  022    .bak a second name of it      config.dmc.2.bak: the old bytes kept
//   1.0                    0644  022    .bak the same bytes, nobody's config.dmc.2.bak, root
//   own link to private/real.dmc (0700 dir)   0640  022   nothing     private/real.dmc.bak
TEST_F(SettingsFile, AnotherVersionIsKeptBesideBeforeTheDefaultsReplaceIt) {
  SettingsRecord old = g_defaultSettings;
  old.dwMagic = 0x3F800000;  // the float 1.0: bytes 00 00 80 3F
  fw::CopyText(old.szGameDir, "/srv/quake3");
  fw::CopyText(old.szLogDir, "/srv/quake3/logs");
  fw::CopyText(old.szRconPassword, "oldrcon");
  fw::CopyText(old.szPrivatePassword, "oldpriv");
  old.nMapCount = MAX_MAPS;
  char oldMaps[MAX_MAPS][MAP_NAME_LEN] = {};
  for (int i = 0; i < MAX_MAPS; ++i) std::snprintf(oldMaps[i], MAP_NAME_LEN, "q3dm%d", i);
  const std::string oldImage = Image(old, oldMaps, MAX_MAPS);
  ASSERT_EQ(oldImage.substr(0, 4), std::string("\x00\x00\x80\x3F", 4));

  enum class Owner { kMine, kGiven, kNobodyLoads };  // the file's owner; who loads
  struct Case {
    const char* what;
    bool atStartUp;
    std::string bytes;
    mode_t mode;
    mode_t umask;
    // Names made beside the file first: "@" + name a dangling link, "=" +
    // name a copy of the same bytes, "~" + name the same bytes of nobody's,
    // "&" + name a second name (hard link) of the file, a plain name a file
    // of other bytes.
    std::vector<std::string> before;
    const char* copy;  // relative to the test's directory
    Owner owner = Owner::kMine;
    mode_t copyMode = 0;  // 0: the file's mode
    const char* file = "config.dmc";  // where the file stands: config.dmc is an own link to it otherwise
  } cases[] = {
      {"1.0 at start-up", true, oldImage, 0644, 022, {}, "config.dmc.bak"},
      {"1.0 later", false, oldImage, 0600, 022, {"config.dmc.bak"}, "config.dmc.2.bak"},
      {"foreign", true, std::string("PK\x03\x04xyz", 7), 0640, 077, {"config.dmc.bak", "config.dmc.2.bak"},
       "config.dmc.3.bak"},
      {"dangling link", true, oldImage, 0604, 022, {"@config.dmc.bak"}, "config.dmc.2.bak"},
      {"same bytes kept before", true, oldImage, 0644, 022, {"config.dmc.bak", "=config.dmc.3.bak"},
       "config.dmc.3.bak"},
      {"owner and group given", true, oldImage, 0640, 022, {}, "config.dmc.bak", Owner::kGiven},
      {"owner that cannot be given", true, oldImage, 0666, 022, {}, "config.dmc.bak", Owner::kNobodyLoads, 0600},
      {"a second name of config.dmc", true, oldImage, 0644, 022, {"&config.dmc.bak"}, "config.dmc.2.bak"},
      {"same bytes of another owner", true, oldImage, 0644, 022, {"~config.dmc.bak"}, "config.dmc.2.bak"},
      {"own link into a private directory", true, oldImage, 0640, 022, {}, "private/real.dmc.bak", Owner::kMine, 0,
       "private/real.dmc"},
  };
  auto row = [&](const Case& c) {
    SCOPED_TRACE(c.what);
    const bool needsRoot = c.owner != Owner::kMine || (!c.before.empty() && c.before[0][0] == '~');
    if (needsRoot && geteuid() != 0) return;  // only root gives a file away
    TempDir dir;
    brix::test::ResetSettingsState(dir.path(), c.atStartUp ? brix::test::SettingsStart::kZeroed
                                                            : brix::test::SettingsStart::kDefaults);
    if (!c.atStartUp) fw::CopyText(g_settings.szHostName, "edited in memory");
    const std::string file = c.file;
    const std::string fileDir = file.find('/') == std::string::npos ? "" : file.substr(0, file.rfind('/') + 1);
    const std::string filePath = dir.Path(file);
    if (!fileDir.empty()) {
      dir.MakeDir(fileDir);
      ASSERT_EQ(chmod(dir.Path(fileDir).c_str(), 0700), 0);
      ASSERT_EQ(symlink(file.c_str(), dir.Path("config.dmc").c_str()), 0);
    }
    bool reused = false;
    for (const auto& name : c.before) {
      const std::string at = dir.Path(fileDir + name.substr(1));
      if (name[0] == '@') {
        ASSERT_EQ(symlink("nowhere/x", at.c_str()), 0);
      } else if (name[0] == '=') {
        dir.Write(fileDir + name.substr(1), c.bytes);
        reused = true;
      } else if (name[0] == '~') {
        dir.Write(fileDir + name.substr(1), c.bytes);
        ASSERT_EQ(chown(at.c_str(), 65534, 65534), 0);
      } else if (name[0] != '&') {
        dir.Write(fileDir + name, "earlier copy " + name);
      }
    }
    dir.Write(file, c.bytes);
    ASSERT_EQ(chmod(filePath.c_str(), c.mode), 0);
    for (const auto& name : c.before) {
      if (name[0] == '&') {
        ASSERT_EQ(link(filePath.c_str(), dir.Path(fileDir + name.substr(1)).c_str()), 0);
      }
    }
    if (c.owner != Owner::kMine) {
      ASSERT_EQ(chown(filePath.c_str(), 1234, 5678), 0);
    }
    if (c.owner == Owner::kNobodyLoads) {
      ASSERT_EQ(chown(dir.path().c_str(), 65534, 65534), 0);  // nobody's directory, to make the copy in
    }
    struct stat fileStat;
    ASSERT_EQ(stat(filePath.c_str(), &fileStat), 0);

    const mode_t oldMask = umask(c.umask);
    std::vector<CreatedFiles::Made> created;
    {
      std::optional<brix::test::OrdinaryUser> nobody;
      if (c.owner == Owner::kNobodyLoads) nobody.emplace();
      CreatedFiles observer;
      LoadSettings();
      created = observer.Files();
    }
    umask(oldMask);
    EXPECT_EQ(recorder_->Texts(), std::vector<std::string>{dir.Path("config.dmc") +
                                                           " has another version and was kept as " +
                                                           dir.Path(c.copy) +
                                                           "\nThe settings are back to their defaults"});
    ASSERT_EQ(recorder_->Boxes().size(), 1u);
    EXPECT_EQ(recorder_->Boxes()[0].icon, fw::kIconExclamation);
    recorder_->Clear();
    EXPECT_EQ(ReadFile(dir.Path(c.copy)), c.bytes) << "the old bytes, every one";
    for (const auto& made : created)
      EXPECT_EQ(made.mode & 077, 0u) << made.path << " is open to others on its way";
    const auto copyMade = std::count_if(created.begin(), created.end(),
                                        [&](const CreatedFiles::Made& m) { return m.path == dir.Path(c.copy); });
    EXPECT_EQ(copyMade, reused ? 0 : 1);
    if (!reused) {
      struct stat st;
      ASSERT_EQ(lstat(dir.Path(c.copy).c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_NE(st.st_ino, fileStat.st_ino) << "a file of its own";
      EXPECT_EQ(st.st_mode & 07777, c.copyMode ? c.copyMode : c.mode)
          << "the file's permissions, not less the umask";
      EXPECT_EQ(st.st_uid, c.owner == Owner::kNobodyLoads ? 65534u : fileStat.st_uid);
      EXPECT_EQ(st.st_gid, c.owner == Owner::kNobodyLoads ? 65534u : fileStat.st_gid);
    }
    for (const auto& name : c.before) {
      const std::string at = dir.Path(fileDir + name.substr(1));
      if (name[0] == '@') {
        EXPECT_FALSE(brix::test::FileExists(dir.Path("nowhere/x")));
      } else if (name[0] == '~') {
        EXPECT_EQ(ReadFile(at), c.bytes) << "another owner's file is left as it is";
      } else if (name[0] == '&') {
        EXPECT_EQ(ReadFile(at), ReadFile(filePath)) << "a second name of config.dmc shows the defaults too";
      } else if (name[0] != '=') {
        EXPECT_EQ(ReadFile(dir.Path(fileDir + name)), "earlier copy " + name);
      }
    }
    EXPECT_EQ(RecordBytes(g_settings), RecordBytes(g_defaultSettings));
    EXPECT_EQ(ReadFile(dir.Path("config.dmc")), RecordBytes(g_defaultSettings));
    EXPECT_EQ(g_saveFailed, 0);
    // The file's directory holds the file, the copy and what was there.
    std::vector<std::string> expected = {file.substr(fileDir.size()),
                                         std::string(c.copy).substr(fileDir.size())};
    for (const auto& name : c.before)
      expected.push_back(std::string_view("@=~&").find(name[0]) != std::string_view::npos ? name.substr(1) : name);
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(Listing(dir.Path(fileDir)), expected) << "the file and the copy, nothing else";
    if (!fileDir.empty()) {
      EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"config.dmc", fileDir.substr(0, fileDir.size() - 1)}))
          << "nothing beside the link";
      EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("config.dmc")));
    }

    LoadSettings();  // the defaults now stand in config.dmc: no second copy
    EXPECT_TRUE(recorder_->Boxes().empty());
    EXPECT_EQ(Listing(dir.Path(fileDir)), expected);
  };
  for (const auto& c : cases) row(c);
}

// A file of another version that the defaults cannot replace is left as it
// was, at this start and at the next alike: the defaults hold in memory, the
// failed save sets the flag, and the copy made at the first start is the one
// named at the next (no second copy of the same bytes). Where no copy can be
// made at all, nothing is left beside it. Root acts as nobody.
//   config.dmc                          message (twice)
//   read-only (0444)                    kept as config.dmc.bak; could not replace it: Permission denied
//   in a read-only directory (0555)     no copy could be made: Permission denied
TEST_F(SettingsFile, AnotherVersionThatCannotBeReplacedIsLeftAndCopiedOnce) {
  SettingsRecord old = g_defaultSettings;
  old.dwMagic = 0x3F800000;
  fw::CopyText(old.szRconPassword, "oldrcon");
  const std::string bytes = RecordBytes(old);
  struct Case {
    const char* what;
    mode_t fileMode;
    mode_t dirMode;
    const char* message;  // $ stands for config.dmc's path
    int saveFailed;
    std::vector<std::string> after;
  } cases[] = {
      {"read-only file", 0444, 0755,
       "$ has another version and was kept as $.bak\nThe defaults could not replace it: Permission denied\n"
       "The file is left as it was; the defaults hold until the next start",
       1, {"config.dmc", "config.dmc.bak"}},
      {"read-only directory", 0644, 0555,
       "$ has another version and no copy of it could be made\nPermission denied\n"
       "The settings are back to their defaults; the file is left as it was",
       0, {"config.dmc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.Path("config.dmc");
    dir.Write("config.dmc", bytes);
    ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
    std::string message = c.message;
    for (std::size_t at; (at = message.find('$')) != std::string::npos;) message.replace(at, 1, path);
    {
      brix::test::OrdinaryUser user({dir.path()});
      ASSERT_TRUE(user.ok()) << user.why();
      ASSERT_EQ(chmod(dir.path().c_str(), c.dirMode), 0);
      for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        brix::test::ResetSettingsState(dir.path(), brix::test::SettingsStart::kZeroed);
        LoadSettings();
        EXPECT_EQ(recorder_->Texts(), std::vector<std::string>{message});
        recorder_->Clear();
        EXPECT_EQ(RecordBytes(g_settings), RecordBytes(g_defaultSettings));
        EXPECT_EQ(g_saveFailed, c.saveFailed);
        EXPECT_EQ(Listing(dir.path()), c.after);
      }
      chmod(dir.path().c_str(), 0755);
    }
    EXPECT_EQ(ReadFile(path), bytes) << "the file byte for byte as it was";
    if (c.after.size() > 1) {
      EXPECT_EQ(ReadFile(path + ".bak"), bytes);
    }
  }
}

// No copy can be made (the copy's writes fail): the file stays as it was,
// the defaults hold in memory only, and the message says so. A later save
// of the run does not replace it while the name still names that same file
// (device and inode), whatever it now holds; once another file stands
// there, saves go on as usual, also after the old file's inode number is
// free again.
//   before the save                                   the save
//   nothing changed                                   refused
//   the same file, written over in place              refused
//   another file put in its place (a rename)          saved
//   nothing changed since                             saved
TEST_F(SettingsFile, AnotherVersionThatCannotBeCopiedIsLeftAlone) {
  SettingsRecord old = g_defaultSettings;
  old.dwMagic = 0x3F800000;
  fw::CopyText(old.szRconPassword, "oldrcon");
  const std::string bytes = RecordBytes(old);
  dir_.Write("config.dmc", bytes);
  const std::vector<std::string> before = Listing(dir_.path());
  {
    FileSizeLimit limit(100);
    LoadSettings();
  }
  EXPECT_EQ(recorder_->Texts(),
            std::vector<std::string>{FilePath() + " has another version and no copy of it could be made\n"
                                     "File too large\n"
                                     "The settings are back to their defaults; the file is left as it was"});
  recorder_->Clear();
  EXPECT_EQ(RecordBytes(g_settings), RecordBytes(g_defaultSettings));
  EXPECT_EQ(FileBytes(), bytes);
  EXPECT_EQ(Listing(dir_.path()), before) << "no copy left behind";
  EXPECT_EQ(g_saveFailed, 0);

  const std::string refused = "Cannot save settings to " + FilePath() +
                              "\nIt has another version and no copy of it could be made: it is left as it was";
  struct Step {
    const char* what;
    bool saved;
  } steps[] = {
      {"nothing changed", false},
      {"written over in place", false},
      {"another file in its place", true},
      {"nothing changed since", true},
  };
  std::string held = bytes;  // what config.dmc holds before the step's save
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const std::string what = step.what;
    if (what == "written over in place") {
      held = bytes.substr(0, 100) + "written in place";
      ASSERT_TRUE(brix::test::WriteFile(FilePath(), held));  // the same inode
    } else if (what == "another file in its place") {
      held = "another file";
      dir_.Write("other", held);
      ASSERT_EQ(rename(dir_.Path("other").c_str(), FilePath().c_str()), 0);
    }
    struct stat was;
    ASSERT_EQ(stat(FilePath().c_str(), &was), 0);
    fw::CopyText(g_settings.szHostName, what.c_str());

    EXPECT_EQ(SaveSettings(), step.saved);
    if (step.saved) {
      EXPECT_TRUE(recorder_->Boxes().empty());
      EXPECT_EQ(FileBytes(), RecordBytes(g_settings));
    } else {
      EXPECT_EQ(recorder_->Texts(), std::vector<std::string>{refused});
      EXPECT_EQ(FileBytes(), held) << "the file that was left, as it is";
      struct stat is;
      ASSERT_EQ(stat(FilePath().c_str(), &is), 0);
      EXPECT_EQ(is.st_ino, was.st_ino);
    }
    recorder_->Clear();
    EXPECT_EQ(Listing(dir_.path()), before);
  }
  EXPECT_EQ(g_saveFailed, 1);
}

// Defaults that cannot be saved at start-up (config.dmc missing, or too
// short to be more than damaged) are reported as a later save is: one
// message naming config.dmc and the reason, the flag set for the main
// dialog's warning that follows it; the defaults hold in memory and
// whatever stands there is as it was. Root acts as nobody.
//   config.dmc                                   message
//   missing, in a directory of mode 0555         Cannot save settings to <path>\nPermission denied
//   2 bytes, read-only (0444)                    Cannot save settings to <path>\nPermission denied
//   missing, the program directory below a file  Cannot save settings to <path>\nNot a directory
TEST_F(SettingsFile, DefaultsThatCannotBeSavedAtStartUpAreReported) {
  struct Case {
    const char* what;
    const char* file;  // nullptr: none
    mode_t fileMode;
    mode_t dirMode;
    const char* reason;
  } cases[] = {
      {"directory takes no new file", nullptr, 0, 0555, "Permission denied"},
      {"damaged read-only file", "\xAE\x47", 0444, 0755, "Permission denied"},
      {"below a regular file", nullptr, 0, 0755, "Not a directory"},
  };
  auto row = [&](const Case& c) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    brix::test::ResetSettingsState(dir.path(), brix::test::SettingsStart::kZeroed);
    const std::string what = c.what;
    std::string path = dir.Path("config.dmc");
    if (what == "below a regular file") path = brix::test::PutInPlaceOfConfig(dir, what);
    if (c.file) {
      dir.Write("config.dmc", c.file);
      ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
    }
    const std::vector<std::string> before = Listing(dir.path());
    {
      brix::test::OrdinaryUser user({dir.path()});
      ASSERT_TRUE(user.ok()) << user.why();
      ASSERT_EQ(chmod(dir.path().c_str(), c.dirMode), 0);
      LoadSettings();
      chmod(dir.path().c_str(), 0755);
    }
    EXPECT_EQ(recorder_->Texts(), std::vector<std::string>{"Cannot save settings to " + path + "\n" + c.reason});
    ASSERT_EQ(recorder_->Boxes().size(), 1u);
    EXPECT_EQ(recorder_->Boxes()[0].caption, "brixutil");
    EXPECT_EQ(recorder_->Boxes()[0].icon, fw::kIconExclamation);
    recorder_->Clear();
    EXPECT_EQ(g_saveFailed, 1);
    EXPECT_EQ(RecordBytes(g_settings), RecordBytes(g_defaultSettings));
    EXPECT_EQ(Listing(dir.path()), before) << "nothing made";
    if (c.file) {
      EXPECT_EQ(ReadFile(path), c.file);
    }
  };
  for (const auto& c : cases) row(c);
}

TEST_F(SettingsFile, UnsoundRecordIsMadeSound) {
  // Map counts out of range: never more than 64 names, never a negative count.
  struct CountCase { std::int32_t stored; int loaded; } counts[] = {
      {-1, 0}, {65, 64}, {2147483647, 64}, {-2147483647 - 1, 0}};
  for (const auto& c : counts) {
    SettingsRecord stored = g_defaultSettings;
    stored.nMapCount = c.stored;
    char maps[65][MAP_NAME_LEN] = {};
    for (int i = 0; i < 65; ++i) std::snprintf(maps[i], MAP_NAME_LEN, "map%02d", i);
    dir_.Write("config.dmc", Image(stored, maps, 65));
    std::memset(g_mapList, 0, sizeof g_mapList);

    LoadSettings();
    EXPECT_EQ(g_settings.nMapCount, c.loaded) << c.stored;
    EXPECT_STREQ(g_mapList[0], c.loaded ? "map00" : "") << c.stored;
    EXPECT_STREQ(g_mapList[63], c.loaded ? "map63" : "") << c.stored;
  }

  // Text fields without a terminator end within their width; a map slot
  // without one holds a name over 31 bytes, which is dropped.
  SettingsRecord stored = g_defaultSettings;
  struct Text { char* field; std::size_t width; } texts[] = {
      {stored.szGameDir, 128}, {stored.szLogDir, 128}, {stored.szHostName, 32}, {stored.szLogName, 32},
      {stored.szMotd, 128}, {stored.szRconPassword, 16}, {stored.szPrivatePassword, 16}};
  for (const auto& t : texts) std::memset(t.field, 'A', t.width);
  stored.nMapCount = 2;
  char maps[2][MAP_NAME_LEN];
  std::memset(maps, 'm', sizeof maps);
  dir_.Write("config.dmc", Image(stored, maps, 2));

  LoadSettings();
  struct Loaded { const char* field; std::size_t width; } loaded[] = {
      {g_settings.szGameDir, 128}, {g_settings.szLogDir, 128}, {g_settings.szHostName, 32},
      {g_settings.szLogName, 32}, {g_settings.szMotd, 128}, {g_settings.szRconPassword, 16},
      {g_settings.szPrivatePassword, 16}};
  for (const auto& l : loaded)
    EXPECT_EQ(fw::FieldLength(l.field, l.width), l.width - 1) << "field of width " << l.width;
  EXPECT_EQ(g_settings.nFragLimit, 20) << "the integers after the texts are read as stored";
  EXPECT_EQ(g_settings.nMapCount, 0);
}

TEST_F(SettingsFile, UnwritableDirectoryIsReportedAndKeepsMemory) {
  g_settings = g_defaultSettings;
  SaveSettings();
  std::string old = FileBytes();

  g_settings.nFragLimit = 33;
  fw::CopyText(g_settings.szHostName, "edited");
  SettingsRecord edited = g_settings;
  g_programDir = brix::test::UnwritableDir(dir_);
  EXPECT_FALSE(SaveSettings());
  EXPECT_EQ(g_saveFailed, 1);
  EXPECT_EQ(recorder_->Texts(),
            std::vector<std::string>{"Cannot save settings to " + g_programDir + "/config.dmc\nNot a directory"});
  EXPECT_EQ(RecordBytes(g_settings), RecordBytes(edited)) << "the edits stay in use";
  EXPECT_EQ(FileBytes(), old);
  EXPECT_EQ(ReadFile(dir_.Path("not-a-dir")), "x");
  recorder_->Clear();

  // A directory that can be written again does not clear the flag.
  g_programDir = dir_.path();
  EXPECT_TRUE(SaveSettings());
  EXPECT_EQ(g_saveFailed, 1);
  EXPECT_EQ(FileBytes(), RecordBytes(edited));
}

// Saves that fail, root or not: one message naming config.dmc and the
// reason, the flag set, and nothing written: whatever was there is as it
// was, and no other file is left beside it.
//   at config.dmc                     reason
//   a directory                       Is a directory
//   a named pipe                      Not a regular file (at once, nobody reads it)
//   a link to itself                  Too many levels of symbolic links
//   a file, the directory a file      Not a directory
//   a file, writes stop at 100 bytes  File too large (the old 676 bytes stay whole)
//   a link of another user (root)     Link of another user (root's file it names untouched)
TEST_F(SettingsFile, FailedSaveIsReportedAndWritesNothing) {
  struct Case {
    const char* what;
    const char* reason;
  } cases[] = {
      {"directory", "Is a directory"},
      {"named pipe", "Not a regular file"},
      {"link to itself", "Too many levels of symbolic links"},
      {"below a regular file", "Not a directory"},
      {"write stops part way", "File too large"},
      {"link of another user", "Link of another user"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string what = c.what;
    if (what == "link of another user" && geteuid() != 0) continue;  // only root gives a link away
    TempDir dir;
    brix::test::ResetSettingsState(dir.path());
    g_settings.nMapCount = 3;
    for (int i = 0; i < 3; ++i) std::snprintf(g_mapList[i], MAP_NAME_LEN, "q3dm%d", i + 1);
    std::string path = brix::test::PutInPlaceOfConfig(dir, what);
    if (path.empty()) {  // a file stands there
      path = dir.Path("config.dmc");
      if (what == "link of another user") {
        dir.Write("real/settings.bin", "root's own settings");
        ASSERT_EQ(symlink("real/settings.bin", path.c_str()), 0);
        ASSERT_EQ(lchown(path.c_str(), 65534, 65534), 0);
      } else {
        ASSERT_TRUE(SaveSettings());  // the old file: 676 bytes
      }
    }
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(dir.Path("config.dmc"), ec);
    const std::string old = regular ? ReadFile(dir.Path("config.dmc")) : "";
    const std::vector<std::string> before = Listing(dir.path());
    fw::CopyText(g_settings.szHostName, "edited");
    recorder_->Clear();

    bool saved = true;
    if (what == "write stops part way") {
      FileSizeLimit limit(100);
      saved = SaveSettings();
    } else {
      saved = SaveSettings();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(g_saveFailed, 1);
    ASSERT_EQ(recorder_->Boxes().size(), 1u);
    EXPECT_EQ(recorder_->Boxes()[0].text, "Cannot save settings to " + path + "\n" + c.reason);
    EXPECT_EQ(recorder_->Boxes()[0].caption, "brixutil");
    EXPECT_EQ(recorder_->Boxes()[0].icon, fw::kIconExclamation);
    EXPECT_EQ(Listing(dir.path()), before) << "no file left beside config.dmc";
    if (regular) {
      EXPECT_EQ(ReadFile(dir.Path("config.dmc")), old);
    }
    if (what == "named pipe") {
      EXPECT_TRUE(std::filesystem::is_fifo(dir.Path("config.dmc")));
    }
    if (what == "directory") {
      EXPECT_EQ(ReadFile(dir.Path("config.dmc/inside")), "kept");
    }
    if (what == "write stops part way") {
      EXPECT_EQ(old.size(), 676u);
    }
    if (what == "link of another user") {
      EXPECT_EQ(ReadFile(dir.Path("real/settings.bin")), "root's own settings");
      EXPECT_EQ(Listing(dir.Path("real")), std::vector<std::string>{"settings.bin"});
      EXPECT_TRUE(std::filesystem::is_symlink(path));
    }
    EXPECT_STREQ(g_settings.szHostName, "edited");
    recorder_->Clear();
  }
}

// A save writes a new file beside config.dmc and puts it in its place: the
// old file's permissions carry over, a new file gets what a plain create
// gives, and a config.dmc that is a symbolic link stays that link while the
// file it names is replaced (a missing one is made). The new file is open
// to its owner alone until it takes its final mode.
//   config.dmc is                        after the save
//   missing (umask 027)                  a file of mode 0640
//   a file of mode 0604                  a file of mode 0604
//   a file of mode 0600                  a file of mode 0600
//   a link to real/settings.bin          the same link; real/settings.bin replaced, mode kept
//   a link to a link to /abs/file        both links kept; the file replaced
//   a link to a missing file             the same link; the file made
TEST_F(SettingsFile, SaveReplacesTheFileWholeKeepingItsModeAndLinks) {
  struct Case {
    const char* what;
    const char* link;   // config.dmc's link text; "" for no link, "@" for the file made absolute
    const char* file;   // the file written, relative to the directory
    bool fileBefore;    // it exists before the save
    mode_t mode;        // its mode before (when it exists) and after
  } cases[] = {
      {"missing", "", "config.dmc", false, 0640},
      {"file", "", "config.dmc", true, 0604},
      {"private file", "", "config.dmc", true, 0600},
      {"relative link", "real/settings.bin", "real/settings.bin", true, 0600},
      {"link to a link", "second.lnk", "real/deep.bin", true, 0660},
      {"dangling link", "real/new.bin", "real/new.bin", false, 0640},
  };
  const mode_t oldMask = umask(027);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    brix::test::ResetSettingsState(dir.path());
    dir.MakeDir("real");
    const std::string file = dir.Path(c.file);
    if (c.fileBefore) {
      dir.Write(c.file, "old contents");
      ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    }
    std::string link = c.link;
    if (link == "second.lnk") {
      ASSERT_EQ(symlink(file.c_str(), dir.Path("second.lnk").c_str()), 0);
    }
    if (!link.empty()) {
      ASSERT_EQ(symlink(link.c_str(), dir.Path("config.dmc").c_str()), 0);
    }
    std::vector<std::string> after = Listing(dir.path());  // what the directory holds after the save
    if (link.empty() && !c.fileBefore) after = {"config.dmc", "real"};
    fw::CopyText(g_settings.szHostName, "saved");

    std::vector<CreatedFiles::Made> created;
    {
      CreatedFiles observer;
      EXPECT_TRUE(SaveSettings());
      created = observer.Files();
    }
    ASSERT_EQ(created.size(), 1u);
    EXPECT_TRUE(created[0].path.starts_with(file + ".")) << created[0].path << " beside " << file;
    EXPECT_EQ(created[0].mode & 077, 0u) << "open to others on its way";
    EXPECT_EQ(ReadFile(file), RecordBytes(g_settings));
    struct stat st;
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    if (!link.empty()) {
      ASSERT_EQ(lstat(dir.Path("config.dmc").c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode));
      char text[256] = {};
      ASSERT_GT(readlink(dir.Path("config.dmc").c_str(), text, sizeof text - 1), 0);
      EXPECT_EQ(std::string(text), link);
    }
    EXPECT_EQ(Listing(dir.path()), after);
    for (const auto& name : Listing(dir.Path("real"))) EXPECT_EQ(name.find(".bin."), std::string::npos) << name;

    std::memset(&g_settings, 0, sizeof g_settings);
    LoadSettings();
    EXPECT_STREQ(g_settings.szHostName, "saved");
  }
  umask(oldMask);
  EXPECT_EQ(g_saveFailed, 0);
}

// Where a new file could not stand in for config.dmc as it was, the save
// writes it in place, so the file stays its owner's and every name of it
// sees the new settings; a save that can replace it keeps owner, group and
// mode. Run as root, the rows that need another user act as nobody.
//   config.dmc is                              written     owner after
//   owned by 1234:5678, mode 0640 (root)       replaced    1234:5678, 0640
//   one of two hard links                      in place    both names new
//   root's, mode 0666, saved by nobody         in place    root's
//   in a directory of mode 0555                in place    the same file
//   a hard link, writes stop at 100 bytes      not at all  "File too large", old bytes
TEST_F(SettingsFile, SaveKeepsTheFileItsOwnersAndLinks) {
  enum class Way { kReplaced, kInPlace, kFailed };
  struct Case {
    const char* what;
    bool rootOnly;     // needs root to set the file up
    bool otherUser;    // the save runs as nobody when root
    Way way;
  } cases[] = {
      {"owner and group kept", true, false, Way::kReplaced},
      {"hard link", false, false, Way::kInPlace},
      {"owner the process cannot give", true, true, Way::kInPlace},
      {"directory takes no new file", false, true, Way::kInPlace},
      {"hard link past the size limit", false, false, Way::kFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.rootOnly && geteuid() != 0) continue;
    TempDir dir;
    brix::test::ResetSettingsState(dir.path());
    const std::string what = c.what;
    const std::string path = dir.Path("config.dmc");
    dir.Write("config.dmc", "old settings");
    ASSERT_EQ(chmod(dir.path().c_str(), what == "directory takes no new file" ? 0555 : 0777), 0);
    ASSERT_EQ(chmod(path.c_str(), what == "owner and group kept" ? 0640 : 0666), 0);
    if (what == "owner and group kept") {
      ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
    }
    if (what.starts_with("hard link")) {
      ASSERT_EQ(link(path.c_str(), dir.Path("other.dmc").c_str()), 0);
    }
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    fw::CopyText(g_settings.szHostName, "new");
    recorder_->Clear();

    bool saved = false;
    {
      std::optional<brix::test::OrdinaryUser> other;
      if (c.otherUser) other.emplace();
      std::optional<FileSizeLimit> limit;
      if (c.way == Way::kFailed) limit.emplace(100);
      saved = SaveSettings();
    }
    chmod(dir.path().c_str(), 0700);
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino == before.st_ino, c.way != Way::kReplaced);
    if (c.way == Way::kFailed) {
      EXPECT_FALSE(saved);
      EXPECT_EQ(recorder_->Texts(), std::vector<std::string>{"Cannot save settings to " + path + "\nFile too large"});
      EXPECT_EQ(ReadFile(path), "old settings");
    } else {
      EXPECT_TRUE(saved);
      EXPECT_EQ(ReadFile(path), RecordBytes(g_settings));
    }
    if (what.starts_with("hard link")) {
      EXPECT_EQ(ReadFile(dir.Path("other.dmc")), ReadFile(path));
    }
    std::vector<std::string> names = {"config.dmc"};
    if (what.starts_with("hard link")) names.push_back("other.dmc");
    EXPECT_EQ(Listing(dir.path()), names) << "nothing left beside config.dmc";
    recorder_->Clear();
  }
}

TEST_F(SettingsFile, ResetSaysWhetherTheDefaultsWereWritten) {
  g_settings = g_defaultSettings;
  fw::CopyText(g_settings.szHostName, "changed");
  EXPECT_TRUE(ResetSettings());
  EXPECT_EQ(FileBytes(), RecordBytes(g_defaultSettings));

  std::filesystem::remove(FilePath());
  dir_.MakeDir("config.dmc");
  fw::CopyText(g_settings.szHostName, "changed");
  g_settings.nGameType = GAME_Q3_DM;
  g_settings.nMapCount = 1;
  fw::CopyText(g_mapList[0], "q3dm6");
  const SettingsRecord before = g_settings;
  EXPECT_FALSE(ResetSettings());
  EXPECT_EQ(RecordBytes(g_settings), RecordBytes(before)) << "a reset that was not saved changes nothing";
  EXPECT_EQ(recorder_->Texts(),
            std::vector<std::string>{"Cannot save settings to " + FilePath() + "\nIs a directory"});
  recorder_->Clear();
}

// Stored names that the archive scan would not offer are dropped as the file
// is read; the rest close up in their order. The count counts only the names
// the file holds. The file itself is not written by the load.
TEST_F(SettingsFile, StoredMapNamesThatAreNoSafeTokenAreDropped) {
  const std::string longest(31, 'x');
  struct Case {
    const char* what;
    std::int32_t count;
    std::vector<std::string> stored;  // slots in the file, each cut or padded to 32 bytes
    std::vector<std::string> loaded;
  } cases[] = {
      {"count 1000, four names", 1000, {"oa_dm1", "oa_dm2;echo INJ", "bad name", "oa_dm3"}, {"oa_dm1", "oa_dm3"}},
      {"every unsafe kind", 12,
       {"", "a\"b", "a;b", "a b", "a\tb", "a\nb", "a\x01" "b", "a\x7F" "b", "caf\xC3\xA9", std::string(32, 'y'),
        longest, "q3dm17"},
       {longest, "q3dm17"}},
      {"count below the names held", 2, {"bad name", "q3dm6", "q3dm7"}, {"q3dm6"}},
      {"all unsafe", 2, {"x;y", ""}, {}},
      {"count 3, no names held", 3, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsRecord r = g_defaultSettings;
    r.nMapCount = c.count;
    std::string file = RecordBytes(r);
    for (const auto& name : c.stored) file += (name + std::string(MAP_NAME_LEN, '\0')).substr(0, MAP_NAME_LEN);
    dir_.Write("config.dmc", file);
    std::memset(g_mapList, 'z', sizeof g_mapList);

    LoadSettings();
    ASSERT_EQ(g_settings.nMapCount, static_cast<int>(c.loaded.size()));
    for (std::size_t i = 0; i < c.loaded.size(); ++i) EXPECT_EQ(fw::FieldText(g_mapList[i]), c.loaded[i]) << i;
    const std::size_t read = std::min(c.stored.size(), static_cast<std::size_t>(c.count));
    for (std::size_t i = c.loaded.size(); i < read; ++i)
      EXPECT_EQ(fw::FieldText(g_mapList[i]), "") << "slot " << i << " given up is cleared";
    EXPECT_EQ(FileBytes(), file);
  }
}

// No program directory (the working directory could not be read at start-up):
// config.dmc is the relative path, in the working directory, and nothing is
// read from or written to the root of the file system.
TEST_F(SettingsFile, EmptyProgramDirectoryNamesConfigInTheWorkingDirectory) {
  const bool rootHadOne = brix::test::FileExists("/config.dmc");
  const std::string rootBytes = ReadFile("/config.dmc");
  g_programDir.clear();
  brix::test::WorkingDir cwd(dir_.path());

  LoadSettings();  // missing: the defaults, saved here
  EXPECT_EQ(g_saveFailed, 0);
  EXPECT_EQ(FileBytes(), RecordBytes(g_defaultSettings));

  fw::CopyText(g_settings.szHostName, "relative");
  SaveSettings();
  std::memset(&g_settings, 0, sizeof g_settings);
  LoadSettings();
  EXPECT_STREQ(g_settings.szHostName, "relative");
  EXPECT_EQ(g_saveFailed, 0);
  EXPECT_EQ(brix::test::FileExists("/config.dmc"), rootHadOne);
  EXPECT_EQ(ReadFile("/config.dmc"), rootBytes);
}

// A directory below base whose path is longer than PATH_MAX, made, used and
// removed through descriptors only (no call could take its whole path).
class DeepDir {
 public:
  explicit DeepDir(const std::string& base) : path_(base) {
    fds_.push_back(open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    while (path_.size() <= PATH_MAX && fds_.back() >= 0) {
      const std::string part(200, static_cast<char>('a' + fds_.size() % 26));
      mkdirat(fds_.back(), part.c_str(), 0700);
      fds_.push_back(openat(fds_.back(), part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      parts_.push_back(part);
      path_ += "/" + part;
    }
  }
  ~DeepDir() {
    for (std::size_t i = fds_.size(); i-- > 1;) {
      if (DIR* d = fdopendir(dup(fds_[i]))) {
        while (const dirent* e = readdir(d))
          if (e->d_type != DT_DIR) unlinkat(fds_[i], e->d_name, 0);
        closedir(d);
      }
      unlinkat(fds_[i - 1], parts_[i - 1].c_str(), AT_REMOVEDIR);
    }
    for (int fd : fds_) close(fd);
  }
  DeepDir(const DeepDir&) = delete;
  DeepDir& operator=(const DeepDir&) = delete;

  bool ok() const { return fds_.back() >= 0; }
  int fd() const { return fds_.back(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::vector<int> fds_;
  std::vector<std::string> parts_;
};

std::string ReadAt(int dir, const char* name) {
  std::string out;
  const int fd = openat(dir, name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return out;
}

bool WriteAt(int dir, const char* name, const std::string& bytes) {
  const int fd = openat(dir, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return close(fd) == 0 && ok;
}

ssize_t ReadFailsWithEio(int, void*, std::size_t, off_t) {
  errno = EIO;
  return -1;
}

// A config.dmc that the load left unread is the file its name reaches,
// through the operator's own link (config.dmc -> real.dmc). After the load,
//   the link made anew to the same file       the save is refused; the file keeps every byte
//   a new file put where the link points      the save writes it; the link stays a link
// in a program directory (the working directory) of a short path and of one
// longer than PATH_MAX.
TEST_F(SettingsFile, UnreadFileIsTheFileItsNameReaches) {
  for (bool deep : {false, true}) {
    for (bool anew : {true, false}) {
      SCOPED_TRACE(std::string(deep ? "deep, " : "short, ") + (anew ? "link made anew" : "new file"));
      TempDir top;
      std::optional<DeepDir> deepDir;
      if (deep) deepDir.emplace(top.path());
      ASSERT_TRUE(!deepDir || deepDir->ok());
      const int base = open(top.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      const int at = deep ? deepDir->fd() : base;
      const std::string programDir = deep ? deepDir->path() : top.path();
      const std::string path = programDir + "/config.dmc";
      SettingsRecord stored = g_defaultSettings;
      fw::CopyText(stored.szHostName, "kept");
      ASSERT_TRUE(WriteAt(at, "real.dmc", RecordBytes(stored)));
      ASSERT_EQ(symlinkat("real.dmc", at, "config.dmc"), 0);
      const int cwd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ASSERT_EQ(fchdir(at), 0);
      brix::test::ResetSettingsState(programDir, brix::test::SettingsStart::kZeroed);
      recorder_->Clear();

      SetSettingsReader(&ReadFailsWithEio);
      LoadSettings();
      SetSettingsReader(nullptr);
      EXPECT_EQ(recorder_->Texts(),
                std::vector<std::string>{"Cannot read " + path +
                                         "\nInput/output error\nThe settings are back to their defaults; the file "
                                         "is left as it was"});
      recorder_->Clear();
      // The new link or file is made before the old one goes, so that it is
      // another inode.
      if (anew) {
        ASSERT_EQ(symlinkat("real.dmc", at, "config.new"), 0);
        ASSERT_EQ(renameat(at, "config.new", at, "config.dmc"), 0);
      } else {
        ASSERT_TRUE(WriteAt(at, "real.new", "new file"));
        ASSERT_EQ(renameat(at, "real.new", at, "real.dmc"), 0);
      }
      fw::CopyText(g_settings.szHostName, "run");
      const bool saved = SaveSettings();

      EXPECT_EQ(saved, !anew);
      if (anew) {
        EXPECT_EQ(recorder_->Texts(), std::vector<std::string>{"Cannot save settings to " + path +
                                                               "\nIt could not be read and is left as it was"});
        EXPECT_EQ(ReadAt(at, "real.dmc"), RecordBytes(stored));
      } else {
        EXPECT_TRUE(recorder_->Texts().empty());
        EXPECT_EQ(ReadAt(at, "real.dmc"), RecordBytes(g_settings));
      }
      struct stat st;
      ASSERT_EQ(fstatat(at, "config.dmc", &st, AT_SYMLINK_NOFOLLOW), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode));
      recorder_->Clear();
      fchdir(cwd);
      close(cwd);
      close(base);
    }
  }
}

// Settings are saved in the directory they were read from. The program
// directory renamed during the run, and another directory (another user's,
// as root) put at its name, or none: the save lands in the renamed
// directory, and what stands at the old name takes nothing.
TEST_F(SettingsFile, SaveLandsInTheDirectoryTheSettingsWereReadFrom) {
  for (bool another : {true, false}) {
    SCOPED_TRACE(another ? "another directory at its name" : "nothing at its name");
    TempDir top;
    const std::string program = top.MakeDir("program");
    SettingsRecord stored = g_defaultSettings;
    fw::CopyText(stored.szHostName, "read");
    top.Write("program/config.dmc", RecordBytes(stored));
    brix::test::ResetSettingsState(program, brix::test::SettingsStart::kZeroed);
    LoadSettings();
    ASSERT_STREQ(g_settings.szHostName, "read");

    ASSERT_EQ(rename(program.c_str(), top.Path("moved").c_str()), 0);
    if (another) {
      top.Write("program/config.dmc", "theirs");
      if (geteuid() == 0) {
        ASSERT_EQ(chown(program.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(top.Path("program/config.dmc").c_str(), 65534, 65534), 0);
      }
    }
    fw::CopyText(g_settings.szRconPassword, "secret");
    EXPECT_TRUE(SaveSettings());
    EXPECT_EQ(ReadFile(top.Path("moved/config.dmc")), RecordBytes(g_settings));
    if (another) {
      EXPECT_EQ(Listing(program), std::vector<std::string>{"config.dmc"});
      EXPECT_EQ(ReadFile(top.Path("program/config.dmc")), "theirs");
    } else {
      EXPECT_FALSE(brix::test::FileExists(program));
    }
  }
}

// config.dmc as the operator's link to a file whose name has 249 to 255
// bytes: read, saved and replaced, with nothing left beside it.
TEST_F(SettingsFile, LinkToANameOf249To255BytesIsSaved) {
  for (std::size_t length = 249; length <= 255; ++length) {
    SCOPED_TRACE(length);
    TempDir dir;
    const std::string name = std::string(length - 4, 's') + ".dmc";
    SettingsRecord stored = g_defaultSettings;
    fw::CopyText(stored.szHostName, "long");
    dir.Write(name, RecordBytes(stored));
    ASSERT_EQ(symlink(name.c_str(), dir.Path("config.dmc").c_str()), 0);
    brix::test::ResetSettingsState(dir.path(), brix::test::SettingsStart::kZeroed);
    LoadSettings();
    EXPECT_STREQ(g_settings.szHostName, "long");
    fw::CopyText(g_settings.szHostName, "saved");
    EXPECT_TRUE(SaveSettings());
    EXPECT_EQ(ReadFile(dir.Path(name)), RecordBytes(g_settings));
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"config.dmc", name}));
  }
}

}  // namespace
