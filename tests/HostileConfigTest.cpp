// config.dmc as anything at all: every length of a valid and of a foreign
// file at start-up and at a later load, hostile counts, fields without
// terminators, and things that are no regular file. The expected outcome of
// every case is stated in its row; a config.dmc with the right version mark
// is never written by a load, and one with another mark is kept beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "tests/support/OrdinaryUser.h"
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

// The names in a directory, sorted.
std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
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

// Ends the test program, naming what did not end, when it is still alive
// after `seconds`: a load that waits on a pipe or reads a device forever
// fails the suite within seconds instead of hanging it.
class Deadline {
 public:
  Deadline(std::string what, int seconds)
      : watch_([this, what = std::move(what), seconds] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!ended_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
            std::fprintf(stderr, "%s did not end within %d seconds\n", what.c_str(), seconds);
            std::fflush(stderr);
            std::_Exit(1);
          }
        }) {}
  ~Deadline() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ended_.notify_one();
    watch_.join();
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread watch_;  // last: it starts once the others are there
};

// A reader for config.dmc that hands on pread's bytes up to byte g_failAt
// and fails with g_failError from there; EINTR fails once, then the reads
// go on.
off_t g_failAt = 0;
int g_failError = 0;
bool g_failed = false;

ssize_t FailingRead(int fd, void* buf, std::size_t size, off_t at) {
  if (g_failError == EINTR && g_failed) return pread(fd, buf, size, at);
  if (at >= g_failAt) {
    g_failed = true;
    errno = g_failError;
    return -1;
  }
  return pread(fd, buf, std::min<std::size_t>(size, static_cast<std::size_t>(g_failAt - at)), at);
}

// What sits at config.dmc may be there and yet not be read: it may hold
// every setting the operator made, so the start-up load leaves it as it is,
// byte for byte, and copies nothing from it; the defaults hold in memory
// only, the save flag stays clear, the map names in memory stay, and one
// message says why, within seconds (nothing waits on a pipe or reads a
// device forever). A later save of the run does not replace it while it is
// there; once it is moved away, saves go on. Only a path where no file is
// gives the defaults, saved; when that save fails, a message says so. Root
// acts as nobody where a permission must hold; the links of another user
// (nobody's, made by root) name a file of root's (0644, of another version,
// which would be copied were it read) in a directory of mode 0700.
//   config.dmc is                        outcome
//   a file of mode 0200                  left: Permission denied
//   a directory                          left: Is a directory
//   a named pipe                         left: Not a regular file (at once: nothing waits for a writer)
//   a link to /dev/zero                  left: Not a regular file (no endless read)
//   a link to itself                     left: Too many levels of symbolic links
//   a link to /proc/self/mem             left: Input/output error (its first read fails)
//   a link of another user (root)        left: Link of another user (nothing copied, the file untouched)
//   ... a dangling one (root)            left: Link of another user (nothing made where it points)
//   a file whose read fails at byte 2    left: Input/output error (no damaged file to replace)
//   ... at byte 300, in the record       left: Input/output error (no file cut short)
//   ... at byte 620, in the names        left: Input/output error
//   a file whose read is interrupted     loaded whole, no message
//     at byte 300 (EINTR)
//   below a regular file (not a dir)     missing: the defaults; their save fails: a message, the flag set
TEST_F(HostileConfig, AConfigDmcThatCannotBeReadIsLeftAsItIs) {
  enum class Outcome { kLeft, kLoaded, kMissing };
  struct Case {
    const char* what;
    Outcome outcome;
    const char* reason;
    off_t failAt;    // a read fails there (0: no failing reader)
    int failError;
  } cases[] = {
      {"mode 0200", Outcome::kLeft, "Permission denied", 0, 0},
      {"directory", Outcome::kLeft, "Is a directory", 0, 0},
      {"named pipe", Outcome::kLeft, "Not a regular file", 0, 0},
      {"link to /dev/zero", Outcome::kLeft, "Not a regular file", 0, 0},
      {"link to itself", Outcome::kLeft, "Too many levels of symbolic links", 0, 0},
      {"link to /proc/self/mem", Outcome::kLeft, "Input/output error", 0, 0},
      {"link of another user", Outcome::kLeft, "Link of another user", 0, 0},
      {"dangling link of another user", Outcome::kLeft, "Link of another user", 0, 0},
      {"read fails at byte 2", Outcome::kLeft, "Input/output error", 2, EIO},
      {"read fails in the record", Outcome::kLeft, "Input/output error", 300, EIO},
      {"read fails in the names", Outcome::kLeft, "Input/output error", 620, EIO},
      {"read interrupted", Outcome::kLoaded, "", 300, EINTR},
      {"below a regular file", Outcome::kMissing, "Not a directory", 0, 0},
  };
  const std::string image = ValidImage();
  auto row = [&](const Case& c) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    brix::test::ResetSettingsState(dir.path(), brix::test::SettingsStart::kZeroed);
    const char earlier[4][MAP_NAME_LEN] = {"earlier0", "earlier1", "earlier2", "earlier3"};
    std::memcpy(g_mapList, earlier, sizeof earlier);
    const std::string what = c.what;
    const bool strangers = what.ends_with("link of another user");
    if (strangers && geteuid() != 0) return;  // only root gives a link away
    std::string path = brix::test::PutInPlaceOfConfig(dir, what);
    // The file of root's that a link of another user names, in its private
    // directory: it must stay as it is, and nothing may be made beside it.
    const std::string target = dir.Path(what.starts_with("dangling") ? "private/none" : "private/settings.bin");
    if (strangers) {
      dir.Write("private/settings.bin", ForeignBytes());
      ASSERT_EQ(chmod(dir.Path("private/settings.bin").c_str(), 0644), 0);
      ASSERT_EQ(chmod(dir.Path("private").c_str(), 0700), 0);
    }
    if (path.empty()) {
      path = dir.Path("config.dmc");
      if (what == "link to /dev/zero") {
        ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
      } else if (strangers) {
        ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
        ASSERT_EQ(lchown(path.c_str(), 65534, 65534), 0);
      } else {
        dir.Write("config.dmc", image);
      }
    }
    // What stands at the path, or on its way when it is below a file.
    const std::string there = what == "below a regular file" ? dir.Path("not-a-dir") : path;
    const std::vector<std::string> before = Listing(dir.path());
    const std::vector<std::string> privateBefore =
        strangers ? Listing(dir.Path("private")) : std::vector<std::string>{};
    auto targetUntouched = [&] {
      if (!strangers) return;
      EXPECT_EQ(Listing(dir.Path("private")), privateBefore) << "nothing made beside the file a link names";
      if (!what.starts_with("dangling")) {
        EXPECT_EQ(ReadFile(target), ForeignBytes()) << "root's file as it was";
      }
    };
    struct stat was;
    ASSERT_EQ(lstat(there.c_str(), &was), 0);
    const std::string bytes = S_ISREG(was.st_mode) ? ReadFile(there) : "";  // a pipe is never opened here

    {
      std::optional<brix::test::OrdinaryUser> user;
      if (what == "mode 0200") {
        ASSERT_EQ(chmod(path.c_str(), 0200), 0);
        user.emplace(std::initializer_list<std::string>{dir.path()});
        ASSERT_TRUE(user->ok()) << user->why();
      }
      g_failAt = c.failAt;
      g_failError = c.failError;
      g_failed = false;
      if (c.failAt > 0) SetSettingsReader(&FailingRead);
      {
        Deadline deadline(std::string("the load of config.dmc as ") + c.what, 5);
        LoadSettings();
      }
      SetSettingsReader(nullptr);
    }
    if (c.failAt > 0) {
      EXPECT_TRUE(g_failed) << "the reader failed where it was told to";
    }

    struct stat is;
    ASSERT_EQ(lstat(there.c_str(), &is), 0);
    EXPECT_EQ(is.st_ino, was.st_ino);
    EXPECT_EQ(is.st_mode & S_IFMT, was.st_mode & S_IFMT);
    EXPECT_EQ(Listing(dir.path()), before) << "nothing made beside it";
    if (S_ISREG(is.st_mode)) {
      chmod(there.c_str(), 0600);
      EXPECT_EQ(ReadFile(there), bytes) << "byte for byte as it was";
    }
    if (what == "directory") {
      EXPECT_EQ(ReadFile(dir.Path("config.dmc/inside")), "kept");
    }
    targetUntouched();
    if (c.outcome == Outcome::kLoaded) {
      EXPECT_TRUE(boxes_.Boxes().empty());
      EXPECT_STREQ(g_settings.szGameDir, "/srv/quake3");
      ASSERT_EQ(g_settings.nMapCount, 3);
      EXPECT_STREQ(g_mapList[2], "q3dm17");
      EXPECT_EQ(g_saveFailed, 0);
      return;
    }
    EXPECT_EQ(Bytes(&g_settings, sizeof g_settings), DefaultImage());
    EXPECT_EQ(Bytes(g_mapList, sizeof earlier), Bytes(earlier, sizeof earlier)) << "the names in memory stay";
    if (c.outcome == Outcome::kMissing) {
      EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"Cannot save settings to " + path + "\n" + c.reason});
      boxes_.Clear();
      EXPECT_EQ(g_saveFailed, 1);
      return;
    }
    EXPECT_EQ(g_saveFailed, 0) << "nothing was saved, nothing failed to be";
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"Cannot read " + path + "\n" + c.reason +
                                                       "\nThe settings are back to their defaults; "
                                                       "the file is left as it was"});
    boxes_.Clear();

    // Nor does a later save of the run replace it (root could write it).
    fw::CopyText(g_settings.szHostName, "typed later");
    EXPECT_FALSE(SaveSettings());
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"Cannot save settings to " + path +
                                                       "\nIt could not be read and is left as it was"});
    EXPECT_EQ(g_saveFailed, 1);
    ASSERT_EQ(lstat(there.c_str(), &is), 0);
    EXPECT_EQ(is.st_ino, was.st_ino);
    if (S_ISREG(is.st_mode)) {
      EXPECT_EQ(ReadFile(there), bytes) << "byte for byte as it was";
    }
    EXPECT_EQ(Listing(dir.path()), before) << "nothing made beside it";
    targetUntouched();
    boxes_.Clear();

    // Moved away, it no longer stops the saves: a new config.dmc holds the
    // settings of the run, and what was there is as it was.
    const std::string away = dir.Path("moved-away");
    ASSERT_EQ(rename(there.c_str(), away.c_str()), 0);
    EXPECT_TRUE(SaveSettings());
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(ReadFile(path).substr(0, sizeof g_settings), Bytes(&g_settings, sizeof g_settings));
    EXPECT_STREQ(g_settings.szHostName, "typed later");
    ASSERT_EQ(lstat(away.c_str(), &is), 0);
    EXPECT_EQ(is.st_ino, was.st_ino);
    if (S_ISREG(is.st_mode)) {
      EXPECT_EQ(ReadFile(away), bytes) << "byte for byte as it was";
    }
    targetUntouched();
    boxes_.Clear();
  };
  for (const auto& c : cases) row(c);
}

}  // namespace
