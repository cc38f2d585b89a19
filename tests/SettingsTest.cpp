#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cstdio>
#include <optional>
#include <string>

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
    for (int s = 0; s < MAX_MAPS; ++s) {
      for (int b = 0; b < MAP_NAME_LEN - 1; ++b) g_mapList[s][b] = static_cast<char>(s * 31 + b + 1);
      g_mapList[s][MAP_NAME_LEN - 1] = '\0';
    }
    g_mapList[0][3] = 0x0A, g_mapList[0][4] = 0x0D, g_mapList[0][5] = 0x1A;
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
  } cases[] = {
      {"start-up, 3 bytes", true, 3},
      {"start-up, 300 bytes", true, 300},
      {"later, empty", false, 0},
      {"later, 3 bytes", false, 3},
      {"later, record and a map and a half", false, 580 + 48},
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
    EXPECT_EQ(after.substr(0, c.length), full.substr(0, c.length));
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

  // Text fields and used map slots without a terminator end within their width.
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
      {g_settings.szPrivatePassword, 16}, {g_mapList[0], 32}, {g_mapList[1], 32}};
  for (const auto& l : loaded)
    EXPECT_EQ(fw::FieldLength(l.field, l.width), l.width - 1) << "field of width " << l.width;
  EXPECT_EQ(g_settings.nFragLimit, 20) << "the integers after the texts are read as stored";
}

TEST_F(SettingsFile, UnwritableDirectorySetsTheFlagAndKeepsMemory) {
  g_settings = g_defaultSettings;
  SaveSettings();
  std::string old = FileBytes();

  g_settings.nFragLimit = 33;
  fw::CopyText(g_settings.szHostName, "edited");
  SettingsRecord edited = g_settings;
  g_programDir = brix::test::UnwritableDir(dir_);
  SaveSettings();
  EXPECT_EQ(g_saveFailed, 1);
  EXPECT_EQ(RecordBytes(g_settings), RecordBytes(edited)) << "the edits stay in use";
  EXPECT_EQ(FileBytes(), old);
  EXPECT_EQ(ReadFile(dir_.Path("not-a-dir")), "x");

  // A directory that can be written again does not clear the flag.
  g_programDir = dir_.path();
  SaveSettings();
  EXPECT_EQ(g_saveFailed, 1);
  EXPECT_EQ(FileBytes(), RecordBytes(edited));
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
