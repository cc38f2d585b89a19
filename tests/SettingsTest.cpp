#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "tests/support/SettingsState.h"
#include "tests/support/TempDir.h"

namespace {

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

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    brix::test::ResetSettingsState(dir_.path(), brix::test::SettingsStart::kZeroed);  // as at start-up
    recorder_.emplace();
  }
  void TearDown() override { EXPECT_TRUE(recorder_->Boxes().empty()) << "settings I/O shows no message"; }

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

TEST_F(SettingsFile, WrongVersionMarkResetsToDefaults) {
  SettingsRecord stored = g_defaultSettings;
  stored.dwMagic = 0x3F800000;  // the float 1.0
  stored.nMapCount = 2;
  stored.nFragLimit = 99;
  char maps[2][MAP_NAME_LEN] = {"q3dm6", "q3dm17"};
  dir_.Write("config.dmc", Image(stored, maps, 2));

  LoadSettings();
  EXPECT_EQ(RecordBytes(g_settings), RecordBytes(g_defaultSettings));
  EXPECT_EQ(g_settings.nMapCount, 0);
  EXPECT_EQ(FileBytes(), RecordBytes(g_defaultSettings)) << "the file is overwritten with the defaults";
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

// A short file replaces the bytes it holds; every byte beyond keeps its value.
// A map count read from the file counts only the whole names it holds.
TEST_F(SettingsFile, ShortFileReplacesOnlyLeadingBytes) {
  SettingsRecord custom = g_defaultSettings;
  fw::CopyText(custom.szGameDir, "/srv/quake3");
  custom.nFragLimit = 40;
  custom.nMapCount = 3;
  char customMaps[3][MAP_NAME_LEN] = {"new0", "new1-with-a-long-name-1234567", "new2"};
  std::string full = Image(custom, customMaps, 3);

  SettingsRecord earlier = g_defaultSettings;
  fw::CopyText(earlier.szHostName, "earlier host");
  earlier.nBotSkill = 4;
  char earlierMaps[3][MAP_NAME_LEN] = {"old0", "old1-and-some-more-letters-abc", "old2"};

  struct Case {
    const char* what;
    bool atStartUp;      // g_settings all zero before the load
    std::size_t length;  // bytes of `full` in the file
    int mapCount;        // loaded, when the file holds the count
  } cases[] = {
      {"start-up, 3 bytes", true, 3, 0},
      {"start-up, 300 bytes", true, 300, 0},
      {"later, empty", false, 0, 0},
      {"later, 3 bytes", false, 3, 0},
      {"later, record and a map and a half", false, 580 + 48, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.atStartUp) {
      std::memset(&g_settings, 0, sizeof g_settings);
      std::memset(g_mapList, 0, sizeof g_mapList);
    } else {
      g_settings = earlier;
      std::memcpy(g_mapList, earlierMaps, sizeof earlierMaps);
    }
    std::string before = Image(g_settings, g_mapList, 3);
    dir_.Write("config.dmc", full.substr(0, c.length));

    LoadSettings();
    std::string after = Image(g_settings, g_mapList, 3);
    if (c.atStartUp && c.length < 4) {
      // The zero mark left by the short read fails the test: defaults, saved.
      EXPECT_EQ(RecordBytes(g_settings), RecordBytes(g_defaultSettings));
      EXPECT_EQ(FileBytes(), RecordBytes(g_defaultSettings));
      continue;
    }
    std::string expected = full.substr(0, c.length);
    if (c.length >= 0x108) expected.replace(0x104, 4, Le32(static_cast<std::uint32_t>(c.mapCount)));
    EXPECT_EQ(after.substr(0, c.length), expected);
    EXPECT_EQ(after.substr(c.length), before.substr(c.length));
    EXPECT_EQ(FileBytes(), full.substr(0, c.length)) << "a load that needs no reset writes nothing";
  }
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

// The names in a directory, sorted.
std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Keeps the size of any file this process writes to `bytes` while alive;
// a write past it then fails ("File too large") instead of raising a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

// Saves that fail, root or not: one message naming config.dmc and the
// reason, the flag set, and nothing written: whatever was there is as it
// was, and no other file is left beside it.
//   at config.dmc                     reason
//   a directory                       Is a directory
//   a named pipe                      Not a regular file (at once, nobody reads it)
//   a link to itself                  Too many levels of symbolic links
//   a file, the directory a file      Not a directory
//   a file, writes stop at 100 bytes  File too large (the old 676 bytes stay whole)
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    brix::test::ResetSettingsState(dir.path());
    g_settings.nMapCount = 3;
    for (int i = 0; i < 3; ++i) std::snprintf(g_mapList[i], MAP_NAME_LEN, "q3dm%d", i + 1);
    std::string path = dir.Path("config.dmc");
    const std::string what = c.what;
    if (what == "directory") {
      dir.Write("config.dmc/inside", "kept");
    } else if (what == "named pipe") {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (what == "link to itself") {
      ASSERT_EQ(symlink("config.dmc", path.c_str()), 0);
    } else if (what == "below a regular file") {
      g_programDir = brix::test::UnwritableDir(dir);
      path = g_programDir + "/config.dmc";
    } else {
      ASSERT_TRUE(SaveSettings());  // the old file: 676 bytes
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
    EXPECT_STREQ(g_settings.szHostName, "edited");
    recorder_->Clear();
  }
}

// A save writes a new file beside config.dmc and puts it in its place: the
// old file's permissions carry over, a new file gets what a plain create
// gives, and a config.dmc that is a symbolic link stays that link while the
// file it names is replaced (a missing one is made).
//   config.dmc is                        after the save
//   missing (umask 027)                  a file of mode 0640
//   a file of mode 0604                  a file of mode 0604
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

    EXPECT_TRUE(SaveSettings());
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

}  // namespace
