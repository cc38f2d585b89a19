// config.dmc as anything at all: every length of a valid and of a foreign
// file at start-up and at a later load, hostile counts, fields without
// terminators, and things that are no regular file. The expected outcome of
// every case is stated in its row; a config.dmc with the right version mark
// is never written by a load, and one with another mark is kept beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
std::string DefaultImage() { return Bytes(&g_defaultSettings, sizeof g_defaultSettings); }

template <std::size_t N>
bool Terminated(const char (&field)[N]) {
  return fw::FieldLength(field, N) < N;
}

bool LoadedRecordIsSound() {
  const SettingsRecord& s = g_settings;
  bool ok = s.dwMagic == SETTINGS_MAGIC && Terminated(s.szGameDir) && Terminated(s.szLogDir) &&
            Terminated(s.szHostName) && Terminated(s.szLogName) && Terminated(s.szMotd) &&
            Terminated(s.szRconPassword) && Terminated(s.szPrivatePassword) && s.nMapCount >= 0 &&
            s.nMapCount <= MAX_MAPS;
  for (int i = 0; ok && i < s.nMapCount; ++i) ok = Terminated(g_mapList[i]);
  return ok;
}

// A valid 676-byte image (three maps) followed by 24 stray bytes: 700 bytes.
std::string ValidImage() {
  SettingsRecord r = g_defaultSettings;
  fw::CopyText(r.szGameDir, "/srv/quake3");
  r.nMapCount = 3;
  r.nFragLimit = 26;  // 0x1A
  r.nPort = 27917;    // low byte 0x0D
  char maps[3][MAP_NAME_LEN] = {"q3ctf1", "q3ctf2", "q3dm17"};
  return Bytes(&r, sizeof r) + Bytes(maps, sizeof maps) + std::string(24, '\xEE');
}

// 700 bytes that begin with no version mark.
std::string ForeignBytes() {
  std::string s;
  for (int i = 0; i < 700; ++i) s += static_cast<char>((i * 37 + 11) & 0xFF);
  return s;
}

class HostileConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    brix::test::ResetSettingsState(dir_.path(), brix::test::SettingsStart::kZeroed);
  }
  void TearDown() override {
    EXPECT_TRUE(boxes_.Boxes().empty()) << "no message beyond those a test expects";
  }
  // The record and the maps as at program start, within a test: the
  // directory and the save flag stay, so a failed save is still seen.
  static void StartUp() {
    std::memset(&g_settings, 0, sizeof g_settings);
    std::memset(g_mapList, 0, sizeof g_mapList);
  }
  std::string Path() const { return dir_.Path("config.dmc"); }

  TempDir dir_;
  fw::MessageRecorder boxes_;
};

// Where the record's fields begin, as config.dmc lays them out, and where it
// ends: two paths and the count, the game type, five texts, then 4-byte integers.
std::vector<std::size_t> FieldBounds() {
  std::vector<std::size_t> b = {0x000, 0x004, 0x084, 0x104, 0x108, 0x10C, 0x12C, 0x14C, 0x1CC, 0x1DC};
  for (std::size_t at = 0x1EC; at <= 0x244; at += 4) b.push_back(at);
  return b;
}

// Every length from 0 to 700 bytes, at start-up and at a later load over a
// valid record in memory, which changes nothing: both give the same record.
//   file                       outcome
//   < 4 bytes, any             damaged: defaults installed, file = default image, no message
//   valid image, >= 4 bytes    the fields held whole from the file, the rest their defaults;
//                              the count counts the whole names held; file untouched
//   foreign bytes, >= 4 bytes  another version: its bytes kept in config.dmc.bak, one
//                              message, defaults installed, file = default image
TEST_F(HostileConfig, EveryLengthFrom0To700KeepsTheRecordSoundAndTheFileAsItMustBe) {
  const std::string sources[] = {ValidImage(), ForeignBytes()};
  const std::vector<std::size_t> bounds = FieldBounds();
  const std::string copy = dir_.Path("config.dmc.bak");
  for (int s = 0; s < 2; ++s) {
    const bool valid = s == 0;
    for (bool later : {false, true}) {
      for (std::size_t len = 0; len <= 700; ++len) {
        SCOPED_TRACE(std::string(valid ? "valid" : "foreign") + (later ? ", later" : ", start-up") +
                     ", length " + std::to_string(len));
        StartUp();
        if (later) LoadSettings();  // the defaults, as after a missing file
        const std::string file = sources[s].substr(0, len);
        dir_.Write("config.dmc", file);

        LoadSettings();
        ASSERT_TRUE(LoadedRecordIsSound());
        if (valid && len >= 4) {
          ASSERT_EQ(ReadFile(Path()), file) << "a load never writes a file with the right mark";
          std::size_t whole = 0;
          for (std::size_t b : bounds)
            if (b <= len) whole = b;
          std::string expected = file.substr(0, whole) + DefaultImage().substr(whole);
          const std::size_t held = len < 580 ? 0 : std::min<std::size_t>(3, (len - 580) / 32);
          expected[0x104] = static_cast<char>(whole > 0x104 ? held : 0);
          ASSERT_EQ(Bytes(&g_settings, sizeof g_settings), expected);
          ASSERT_TRUE(boxes_.Boxes().empty());
        } else {
          ASSERT_EQ(ReadFile(Path()), DefaultImage());
          ASSERT_EQ(Bytes(&g_settings, sizeof g_settings), DefaultImage());
          const bool kept = len >= 4;
          ASSERT_EQ(boxes_.Boxes().size(), kept ? 1u : 0u);
          ASSERT_EQ(brix::test::FileExists(copy), kept);
          if (kept) {
            ASSERT_EQ(ReadFile(copy), file);
          }
          std::remove(copy.c_str());
          boxes_.Clear();
        }
      }
    }
  }
  EXPECT_EQ(g_saveFailed, 0);
}

// Hostile records with the right mark: the load makes them sound and leaves
// the file alone; the server files and a save made on purpose stay bounded.
//   stored                          loaded count   file after the load
//   count 2^31-1, 2 names           2              untouched
//   count -1                        0              untouched
//   count -2^31                     0              untouched
//   every text and slot without NUL 0              untouched; texts cut to width-1,
//                                                  slots (names over 31 bytes) dropped
TEST_F(HostileConfig, HostileCountsAndUnterminatedFieldsAreBoundedAndTheFileKept) {
  struct Case {
    const char* what;
    std::int32_t count;
    bool unterminated;
    int slotsInFile;
    int loadedCount;
    const char* scriptHas;  // a line of vexmoor.cfg
  } cases[] = {
      {"count 2^31-1", 2147483647, false, 2, 2, "\r\nset d2 \"map q3dm1 ; set nextmap vstr d1\"\r\nvstr d1\r\n"},
      {"count -1", -1, false, 2, 0, "\r\nmap q3dm1\r\n\r\n"},
      {"count -2^31", -2147483647 - 1, false, 0, 0, "\r\nmap q3dm1\r\n\r\n"},
      {"no terminators", 3, true, 3, 0, "\r\nmap q3dm1\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartUp();
    SettingsRecord r = g_defaultSettings;
    r.nMapCount = c.count;
    r.nGameType = GAME_MOD_CTF;
    if (c.unterminated) {
      for (char* f : {r.szGameDir, r.szLogDir, r.szMotd}) std::memset(f, 'D', 128);
      for (char* f : {r.szHostName, r.szLogName}) std::memset(f, 'N', 32);
      for (char* f : {r.szRconPassword, r.szPrivatePassword}) std::memset(f, 'P', 16);
    }
    // Slots "q3dm0", "q3dm1", ..., or 32 bytes of 'M' each without a terminator.
    std::string file = Bytes(&r, sizeof r);
    for (int i = 0; i < c.slotsInFile; ++i) {
      char slot[MAP_NAME_LEN] = {};
      if (c.unterminated)
        std::memset(slot, 'M', sizeof slot);
      else
        std::snprintf(slot, sizeof slot, "q3dm%d", i);
      file += Bytes(slot, sizeof slot);
    }
    dir_.Write("config.dmc", file);

    LoadSettings();
    ASSERT_TRUE(LoadedRecordIsSound());
    EXPECT_EQ(g_settings.nMapCount, c.loadedCount);
    EXPECT_EQ(ReadFile(Path()), file);
    if (c.unterminated) {
      EXPECT_EQ(fw::FieldText(g_settings.szMotd), std::string(127, 'D'));
      EXPECT_EQ(fw::FieldText(g_settings.szRconPassword), std::string(15, 'P'));
    }

    // The server files under a game directory of our own: every text bounded.
    const std::string game = dir_.MakeDir("game");
    dir_.MakeDir("game/vexmoor");
    fw::CopyText(g_settings.szGameDir, game);
    WriteServerFiles();
    const std::string cfg = ReadFile(dir_.Path("game/vexmoor/vexmoor.cfg"));
    EXPECT_NE(cfg.find(c.scriptHas), std::string::npos) << cfg;
    if (c.unterminated) {
      EXPECT_EQ(ReadFile(dir_.Path("game/vexmoor.bat")),
                "\"" + game + "\\quake3.exe\" +set fs_game vexmoor +set dedicated 2 +exec vexmoor.cfg");
      EXPECT_NE(cfg.find("sv_hostname \"" + std::string(31, 'N') + "\"\r\n"), std::string::npos);
    }

    SaveSettings();
    EXPECT_EQ(ReadFile(Path()).size(), 580u + 32u * static_cast<unsigned>(c.loadedCount));
  }
}

// What sits at config.dmc need not be a file.
//   config.dmc is       start-up outcome
//   a directory         defaults in memory, save fails (flag set), directory kept
//   a named pipe        the same, at once: nothing waits for a writer or reader
TEST_F(HostileConfig, NoRegularFileAtConfigDmcGivesDefaultsAndAFailedSave) {
  struct Case {
    const char* what;
    bool pipe;
  } cases[] = {{"directory", false}, {"named pipe", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    brix::test::ResetSettingsState(dir.path(), brix::test::SettingsStart::kZeroed);
    const std::string path = dir.Path("config.dmc");
    if (c.pipe)
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    else
      dir.MakeDir("config.dmc/inside");

    LoadSettings();
    EXPECT_EQ(Bytes(&g_settings, sizeof g_settings), DefaultImage());
    EXPECT_EQ(g_saveFailed, 1);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(c.pipe ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
  }
}

}  // namespace
