// The whole-file writer at the edges where a file meets other users: what it
// makes is never open to them on its way, and it writes through no link of
// theirs. (Its failures under full disks and size limits are tried through
// the settings file and the server files, which it serves.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/FileReplace.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>

namespace {

using brix::test::ReadFile;
using brix::test::TempDir;

constexpr uid_t kOtherUser = 65534;

// Every file the writer makes, as it stood the moment it was made.
struct Made {
  std::string path;
  mode_t mode;
  uid_t uid;
};
std::mutex g_madeMutex;
std::vector<Made> g_made;

void RecordMade(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return;
  std::lock_guard<std::mutex> lock(g_madeMutex);
  g_made.push_back({path, st.st_mode & 07777, st.st_uid});
}

class WatchMade {
 public:
  WatchMade() {
    g_made.clear();
    fw::SetCreatedFileObserver(RecordMade);
  }
  ~WatchMade() { fw::SetCreatedFileObserver(nullptr); }
  WatchMade(const WatchMade&) = delete;
  WatchMade& operator=(const WatchMade&) = delete;
};

struct UmaskScope {
  explicit UmaskScope(mode_t mask) : old(umask(mask)) {}
  ~UmaskScope() { umask(old); }
  mode_t old;
};

// A file replaced, or made, is open to its owner alone from the moment it
// exists (seen before it takes the old file's name), and only its final
// mode opens it further; the owner is given before that mode.
//   before                        umask   made as    after
//   0600                          000     0600       0600
//   0640                          022     0600       0640
//   missing                       022     0600       0644
//   missing                       077     0600       0600
//   0644, owned by another user   022     0600       0644, still that user's (root only)
TEST(ReplaceFile, WhatItMakesIsOpenToNobodyElseOnItsWay) {
  struct Case {
    const char* what;
    int before;  // the file's mode before, -1 for missing
    mode_t mask;
    mode_t after;
    bool otherOwner;
  } cases[] = {
      {"private file", 0600, 0, 0600, false},
      {"group-readable file", 0640, 022, 0640, false},
      {"new file", -1, 022, 0644, false},
      {"new file, strict umask", -1, 077, 0600, false},
      {"another user's file", 0644, 022, 0644, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherOwner && geteuid() != 0) continue;  // only root can give a file away
    TempDir dir;
    const std::string path = dir.Path("config.dmc");
    if (c.before >= 0) {
      dir.Write("config.dmc", "old");
      ASSERT_EQ(chmod(path.c_str(), static_cast<mode_t>(c.before)), 0);
      if (c.otherOwner) {
        ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
      }
    }
    UmaskScope mask(c.mask);
    WatchMade watch;
    std::string reason;
    ASSERT_TRUE(fw::ReplaceFile(path, "new contents", &reason)) << reason;

    ASSERT_EQ(g_made.size(), 1u);
    EXPECT_NE(g_made[0].path, path) << "made beside the file, then renamed";
    EXPECT_EQ(g_made[0].mode & 077, 0u) << std::oct << g_made[0].mode;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after);
    EXPECT_EQ(st.st_uid, c.otherOwner ? kOtherUser : geteuid());
    EXPECT_EQ(ReadFile(path), "new contents");
    EXPECT_FALSE(brix::test::FileExists(g_made[0].path));
  }
}

TEST(ReplaceFile, PrivateFileIsNewAndNeverThroughALink) {
  TempDir dir;
  WatchMade watch;
  const int fd = fw::CreatePrivateFileAt(AT_FDCWD, dir.Path("a.bak"), dir.Path("a.bak"));
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_EQ(g_made.size(), 1u);
  EXPECT_EQ(g_made[0].mode & 07777, 0600u);

  dir.Write("target", "kept");
  ASSERT_EQ(symlink(dir.Path("target").c_str(), dir.Path("b.bak").c_str()), 0);
  for (const char* name : {"a.bak", "b.bak"}) {
    EXPECT_EQ(fw::CreatePrivateFileAt(AT_FDCWD, dir.Path(name), dir.Path(name)), -1) << name;
    EXPECT_EQ(errno, EEXIST) << name;
  }
  EXPECT_EQ(ReadFile(dir.Path("target")), "kept");
  EXPECT_EQ(g_made.size(), 1u);
}

// A name that is a symbolic link is written through only when the link is
// the running user's or root's; anywhere on a chain of links, another user's
// link stops the write, and the file behind it stays as it was.
//   config.dmc is                                  written
//   own link -> file                               the file
//   own link -> own link -> file                   the file
//   other's link -> file                           nothing: "Link of another user"
//   own link -> other's link -> file               nothing
//   other's link -> missing file                   nothing, and no file made
TEST(ReplaceFile, FollowsNoLinkOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user takes root to make";
  struct Case {
    const char* what;
    std::vector<bool> others;  // the chain from config.dmc: whether each link is another user's
    bool targetExists;
    bool written;
  } cases[] = {
      {"own link", {false}, true, true},
      {"own link to own link", {false, false}, true, true},
      {"other's link", {true}, true, false},
      {"own link to other's link", {false, true}, true, false},
      {"other's link to nothing", {true}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string target = dir.Path("root-only.txt");
    if (c.targetExists) dir.Write("root-only.txt", "root's own");
    // The last link of the chain names the target; each before names the next.
    std::string next = target;
    for (std::size_t i = c.others.size(); i-- > 0;) {
      const std::string link = i == 0 ? dir.Path("config.dmc") : dir.Path("link" + std::to_string(i));
      ASSERT_EQ(symlink(next.c_str(), link.c_str()), 0);
      if (c.others[i]) {
        ASSERT_EQ(lchown(link.c_str(), kOtherUser, kOtherUser), 0);
      }
      next = link;
    }
    WatchMade watch;
    std::string reason;
    int error = 0;
    const bool ok = fw::ReplaceFile(dir.Path("config.dmc"), "page", &reason, &error);
    EXPECT_EQ(ok, c.written) << reason;
    if (c.written) {
      EXPECT_EQ(ReadFile(target), "page");
    } else {
      EXPECT_EQ(reason, "Link of another user");
      EXPECT_EQ(error, ELOOP);
      EXPECT_EQ(brix::test::FileExists(target), c.targetExists);
      if (c.targetExists) {
        EXPECT_EQ(ReadFile(target), "root's own");
      }
      EXPECT_TRUE(g_made.empty());
    }
    struct stat st;
    ASSERT_EQ(lstat(dir.Path("config.dmc").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
}

// A failure names its reason and the error number behind it, which is what
// a caller chooses its message by.
TEST(ReplaceFile, FailureGivesReasonAndErrorNumber) {
  TempDir dir;
  dir.MakeDir("a directory");
  ASSERT_EQ(mkfifo(dir.Path("a pipe").c_str(), 0600), 0);
  dir.Write("a file", "x");
  struct Case {
    std::string path;
    int error;
    std::string reason;
  } cases[] = {
      {dir.Path("missing/vexmoor.cfg"), ENOENT, "No such file or directory"},
      {dir.Path("a file/vexmoor.cfg"), ENOTDIR, "Not a directory"},
      {dir.Path("a directory"), EISDIR, "Is a directory"},
      {dir.Path("a pipe"), EINVAL, "Not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string reason;
    int error = 0;
    EXPECT_FALSE(fw::ReplaceFile(c.path, "x", &reason, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(reason, c.reason);
  }
}

// A file written in place (here: it has a second name) is only opened and
// given its room when it is made ready. Given up then, every name of it
// keeps every byte, its size, its time and the room it had; committed, both
// names hold the new bytes. The room asked for is less than the file, a
// little more, and a mebibyte more.
TEST(FileReplacement, InPlaceFileIsUnchangedUntilItsCommit) {
  const std::string old(6000, 'o');
  for (std::size_t size : {std::size_t{10}, std::size_t{6100}, std::size_t{1} << 20}) {
    for (bool commit : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (commit ? " bytes, committed" : " bytes, given up"));
      TempDir dir;
      const std::string path = dir.Write("vexmoor.bat", old);
      const std::string second = dir.Path("second name");
      ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
      const struct timespec past[2] = {{946684800, 0}, {946684800, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
      struct stat before;
      ASSERT_EQ(stat(path.c_str(), &before), 0);
      const std::string bytes(size, 'n');
      std::string reason;
      {
        fw::FileReplacement file;
        ASSERT_TRUE(file.Prepare(path, bytes, &reason)) << reason;
        struct stat ready;
        ASSERT_EQ(stat(path.c_str(), &ready), 0);
        EXPECT_EQ(ready.st_size, before.st_size) << "made ready, not grown";
        EXPECT_EQ(ReadFile(path), old);
        if (commit) {
          ASSERT_TRUE(file.Commit(&reason)) << reason;
        }
      }
      struct stat after;
      ASSERT_EQ(stat(path.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(ReadFile(path), commit ? bytes : old);
      EXPECT_EQ(ReadFile(second), commit ? bytes : old);
      if (!commit) {
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_blocks, before.st_blocks) << "the room taken is given back";
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
      }
      EXPECT_EQ(brix::test::ReadFile(dir.Path("vexmoor.bat")), commit ? bytes : old);
      int entries = 0;
      for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
      EXPECT_EQ(entries, 2) << "nothing beside the file";
    }
  }
}

// Any name a directory takes can be replaced, and made: the new file beside
// it is named within the 255 bytes a name may have, and is gone afterwards.
TEST(ReplaceFile, NamesOf249To255BytesAreReplacedAndMade) {
  for (std::size_t length = 249; length <= 255; ++length) {
    SCOPED_TRACE(length);
    TempDir dir;
    const std::string name = std::string(length - 4, 'n') + ".htm";
    const std::string other = std::string(length - 4, 'm') + ".htm";
    dir.Write(name, "old page");
    for (const std::string& target : {name, other}) {
      std::string reason;
      EXPECT_TRUE(fw::ReplaceFile(dir.Path(target), "new page " + target.substr(0, 1), &reason)) << reason;
      EXPECT_EQ(ReadFile(dir.Path(target)), "new page " + target.substr(0, 1));
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{other, name}));
  }
}

}  // namespace
