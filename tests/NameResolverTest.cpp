// The one way the program resolves a name of its own, where the directory
// tree is shared with other accounts: whose links it follows on each part of
// a name, that a link traded between the look-up and the use sends nothing
// elsewhere, that a read never waits, and which second names of a file are
// written in place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/FileReplace.h"
#include "framework/core/NameResolver.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace {

using brix::test::ReadFile;
using brix::test::TempDir;

constexpr uid_t kNobody = 65534;
constexpr uid_t kStranger = 1234;  // neither the test's user nor root

// The whole file open at fd; closes it.
std::string ReadAll(int fd) {
  std::string bytes;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return bytes;
}

// A link at `at`, naming `to`, owned by uid.
void Link(const std::string& to, const std::string& at, uid_t uid) {
  ASSERT_EQ(symlink(to.c_str(), at.c_str()), 0) << at;
  ASSERT_EQ(lchown(at.c_str(), uid, uid), 0) << at;
}

// A link on any part of a name is followed only when it belongs to the
// running user or to root; the name through another user's link is
// refused, for a read and for a write, and what it names stays as it was.
// The rows run as root (its own links are root's) and as nobody.
//   runs as   link's owner   where                    followed
//   root      root           last part                yes
//   root      nobody         last part                no
//   root      root           directory part           yes
//   root      nobody         directory part           no
//   root      nobody         link to a link's dir     no  (own link -> other's link -> dir)
//   nobody    nobody         last part                yes
//   nobody    root           last part                yes
//   nobody    1234           last part                no
//   nobody    root           directory part           yes
//   nobody    1234           directory part           no
TEST(NameResolver, FollowsOnlyLinksOfTheUserOrRootOnEveryPart) {
  if (geteuid() != 0) GTEST_SKIP() << "links of other users take root to make";
  enum class Where { kLast, kDir, kChainToDir };
  struct Case {
    const char* what;
    bool asNobody;
    uid_t owner;
    Where where;
    bool followed;
  } cases[] = {
      {"root's own link, last part", false, 0, Where::kLast, true},
      {"another user's link, last part", false, kNobody, Where::kLast, false},
      {"root's own link, directory part", false, 0, Where::kDir, true},
      {"another user's link, directory part", false, kNobody, Where::kDir, false},
      {"own link to another user's directory link", false, kNobody, Where::kChainToDir, false},
      {"nobody's own link, last part", true, kNobody, Where::kLast, true},
      {"root's link for nobody, last part", true, 0, Where::kLast, true},
      {"a stranger's link for nobody, last part", true, kStranger, Where::kLast, false},
      {"root's link for nobody, directory part", true, 0, Where::kDir, true},
      {"a stranger's link for nobody, directory part", true, kStranger, Where::kDir, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    const std::string realDir = dir.MakeDir("real");
    ASSERT_EQ(chmod(realDir.c_str(), 0777), 0);
    const std::string file = dir.Write("real/page.htm", "before");
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    std::string name;  // the name used, through the link
    switch (c.where) {
      case Where::kLast:
        Link(file, dir.Path("page.htm"), c.owner);
        name = dir.Path("page.htm");
        break;
      case Where::kDir:
        Link(realDir, dir.Path("logs"), c.owner);
        name = dir.Path("logs/page.htm");
        break;
      case Where::kChainToDir:
        Link(realDir, dir.Path("theirs"), c.owner);
        Link("theirs", dir.Path("logs"), 0);
        name = dir.Path("logs/page.htm");
        break;
    }
    std::optional<brix::test::OrdinaryUser> user;
    if (c.asNobody) {
      user.emplace();
      ASSERT_TRUE(user->ok()) << user->why();
    }
    std::string reason;
    int error = 0;
    const int fd = fw::OpenForReading(name, &reason, &error);
    if (c.followed) {
      ASSERT_GE(fd, 0) << reason;
      EXPECT_EQ(ReadAll(fd), "before");
    } else {
      EXPECT_EQ(fd, -1);
      EXPECT_EQ(reason, "Link of another user");
      EXPECT_EQ(error, ELOOP);
    }
    reason.clear();
    error = 0;
    EXPECT_EQ(fw::ReplaceFile(name, "after", &reason, &error), c.followed) << reason;
    user.reset();
    EXPECT_EQ(ReadFile(file), c.followed ? "after" : "before");
    if (!c.followed) {
      EXPECT_EQ(reason, "Link of another user");
      EXPECT_EQ(error, ELOOP);
      std::vector<std::string> left;
      for (const auto& entry : std::filesystem::directory_iterator(realDir)) left.push_back(entry.path().filename());
      EXPECT_EQ(left, std::vector<std::string>{"page.htm"}) << "nothing made through the link";
    }
  }
}

// What a name resolves to: the directory reached through the links and the
// name in it, and the path a file beside it is named from.
TEST(NameResolver, NamesTheDirectoryReached) {
  TempDir dir;
  dir.MakeDir("real/deeper");
  dir.Write("real/deeper/config.dmc", "x");
  ASSERT_EQ(symlink("real/deeper/config.dmc", dir.Path("config.dmc").c_str()), 0);
  ASSERT_EQ(symlink(dir.Path("real").c_str(), dir.Path("abs").c_str()), 0);
  // A target far longer than the room first given to it.
  std::string longTarget;
  for (int i = 0; i < 400; ++i) longTarget += "./";
  ASSERT_EQ(symlink((longTarget + "real").c_str(), dir.Path("long").c_str()), 0);
  struct Case {
    std::string path;
    std::string reached;
    bool exists;
  } cases[] = {
      {dir.Path("real/deeper/config.dmc"), dir.Path("real/deeper/config.dmc"), true},
      {dir.Path("config.dmc"), dir.Path("real/deeper/config.dmc"), true},
      {dir.Path("abs/deeper/new.htm"), dir.Path("real/deeper/new.htm"), false},
      {dir.Path("long/deeper/config.dmc"), dir.Path("real/deeper/config.dmc"), true},
      {dir.Path("real/../real/./deeper//config.dmc"), dir.Path("real/../real/./deeper//config.dmc"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    fw::ResolvedName name;
    std::string reason;
    ASSERT_TRUE(fw::ResolveName(c.path, &name, &reason)) << reason;
    EXPECT_EQ(name.path(), c.reached);
    EXPECT_EQ(name.exists(), c.exists);
    const std::string leaf = c.reached.substr(c.reached.rfind('/') + 1);
    EXPECT_EQ(name.name(), leaf);
    struct stat at, real;
    ASSERT_EQ(fstatat(name.dir(), ".", &at, 0), 0);
    ASSERT_EQ(stat(dir.Path("real/deeper").c_str(), &real), 0);
    EXPECT_EQ(at.st_ino, real.st_ino);
  }
  fw::ResolvedName name;
  std::string reason;
  int error = 0;
  {
    // The kernel's own links show no size: a working directory deeper than
    // the room first given to such a link's target is still followed whole.
    std::string deep = "real/deeper";
    for (int i = 0; i < 8; ++i) deep += "/" + std::string(60, 'd');
    dir.Write(deep + "/config.dmc", "deep");
    brix::test::WorkingDir cwd(dir.Path(deep));
    ASSERT_TRUE(fw::ResolveName("/proc/self/cwd/config.dmc", &name, &reason)) << reason;
    EXPECT_EQ(name.path(), dir.Path(deep + "/config.dmc"));
  }
  EXPECT_FALSE(fw::ResolveName(dir.Path("missing/x"), &name, &reason, &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(fw::ResolveName(dir.Path("config.dmc/x"), &name, &reason, &error));
  EXPECT_EQ(error, ENOTDIR);
  ASSERT_EQ(symlink("loop", dir.Path("loop").c_str()), 0);
  EXPECT_FALSE(fw::ResolveName(dir.Path("loop"), &name, &reason, &error));
  EXPECT_EQ(error, ELOOP);
  EXPECT_EQ(reason, "Too many levels of symbolic links");
}

// Another user who may rename in the directory trades the operator's own
// link for one of theirs, over and over, while the program writes and reads
// by that name: the write lands in the operator's file or is refused, and
// the read gives the operator's file or nothing, never root's private file.
// The same holds for a directory part traded the same way.
TEST(NameResolver, LinkTradedBetweenLookUpAndUseSendsNothingElsewhere) {
  if (geteuid() != 0) GTEST_SKIP() << "links of other users take root to make";
  for (const bool dirPart : {false, true}) {
    SCOPED_TRACE(dirPart ? "directory part" : "last part");
    TempDir dir;
    const std::string mine = dir.MakeDir("mine");
    const std::string secretDir = dir.MakeDir("secret");
    ASSERT_EQ(chmod(secretDir.c_str(), 0700), 0);
    dir.Write("mine/page.htm", "operator's");
    const std::string secret = dir.Write("secret/page.htm", "root's secret");
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    const std::string shared = dir.MakeDir("shared");
    // Two links that trade places, again and again, in one step each.
    const std::string traded = shared + "/name";
    const std::string spare = shared + "/spare";
    Link(dirPart ? mine : mine + "/page.htm", traded, 0);
    Link(dirPart ? secretDir : secret, spare, kNobody);
    const std::string name = dirPart ? traded + "/page.htm" : traded;
    std::atomic<bool> stop{false};
    std::atomic<int> trades{0};
    std::thread trader([&] {
      while (!stop.load()) {
        if (renameat2(AT_FDCWD, traded.c_str(), AT_FDCWD, spare.c_str(), RENAME_EXCHANGE) == 0) ++trades;
      }
    });
    int written = 0, refused = 0, read = 0;
    for (int i = 0; i < 1000; ++i) {
      std::string reason;
      if (fw::ReplaceFile(name, "operator's", &reason)) {
        ++written;
      } else {
        EXPECT_TRUE(reason == "Link of another user" || reason == "No such file or directory") << reason;
        ++refused;
      }
      const int fd = fw::OpenForReading(name, &reason);
      if (fd >= 0) {
        EXPECT_EQ(ReadAll(fd), "operator's");
        ++read;
      }
    }
    stop = true;
    trader.join();
    EXPECT_EQ(ReadFile(secret), "root's secret");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(secretDir)) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"page.htm"});
    EXPECT_GT(trades.load(), 0);
    EXPECT_GT(written + refused, 0);
    EXPECT_LE(read, 1000);
  }
}

// Reading a name never waits and reads nothing but a regular file: a pipe
// (no writer: an open that waits would never return), a link to a device
// that never ends, a directory and a missing name each give their answer
// at once.
TEST(NameResolver, ReadOpensOnlyRegularFilesAndNeverWaits) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.Path("pipe.log").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", dir.Path("zero.log").c_str()), 0);
  dir.MakeDir("dir.log");
  dir.Write("plain.log", "line\n");
  struct Case {
    const char* name;
    int error;
    const char* reason;
  } cases[] = {
      {"pipe.log", EINVAL, "Not a regular file"},
      {"zero.log", EINVAL, "Not a regular file"},
      {"dir.log", EISDIR, "Is a directory"},
      {"missing.log", ENOENT, "No such file or directory"},
      {"plain.log", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reason;
    int error = 0;
    const int fd = fw::OpenForReading(dir.Path(c.name), &reason, &error);
    if (c.error == 0) {
      ASSERT_GE(fd, 0) << reason;
      EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "reads of the file block as usual";
      EXPECT_EQ(ReadAll(fd), "line\n");
    } else {
      EXPECT_EQ(fd, -1);
      EXPECT_EQ(error, c.error);
      EXPECT_EQ(reason, c.reason);
    }
  }
  std::string reason;
  int error = 0;
  EXPECT_EQ(fw::OpenDirectory(dir.Path("plain.log"), &reason, &error), -1);
  EXPECT_EQ(error, ENOTDIR);
  const int listed = fw::OpenDirectory(dir.path(), &reason, &error);
  EXPECT_GE(listed, 0) << reason;
  close(listed);
}

// A file with other names is written in place, so that they all keep
// naming the new contents; but a second name left in another user's
// directory, of a file that user does not own, is replaced by a new file,
// and the file's other names keep what they held.
//   directory's owner   file's owner        written
//   root (running)      root                in place: both names new
//   nobody              nobody              in place: both names new
//   nobody              root                new file: root's other name kept
TEST(NameResolver, SecondNameInAStrangersDirectoryIsNotWrittenThrough) {
  if (geteuid() != 0) GTEST_SKIP() << "files of other users take root to make";
  struct Case {
    const char* what;
    uid_t dirOwner;
    uid_t fileOwner;
    bool inPlace;
  } cases[] = {
      {"own directory", 0, 0, true},
      {"the directory owner's file", kNobody, kNobody, true},
      {"root's file in nobody's directory", kNobody, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string rootsName = dir.Write("private/root.conf", "root's");
    ASSERT_EQ(chmod(rootsName.c_str(), 0644), 0);
    ASSERT_EQ(chown(rootsName.c_str(), c.fileOwner, c.fileOwner), 0);
    const std::string theirDir = dir.MakeDir("theirs");
    ASSERT_EQ(chown(theirDir.c_str(), c.dirOwner, c.dirOwner), 0);
    const std::string page = theirDir + "/pstats.htm";
    ASSERT_EQ(link(rootsName.c_str(), page.c_str()), 0);
    std::string reason;
    ASSERT_TRUE(fw::ReplaceFile(page, "page", &reason)) << reason;
    EXPECT_EQ(ReadFile(page), "page");
    EXPECT_EQ(ReadFile(rootsName), c.inPlace ? "page" : "root's");
    struct stat a, b;
    ASSERT_EQ(stat(page.c_str(), &a), 0);
    ASSERT_EQ(stat(rootsName.c_str(), &b), 0);
    EXPECT_EQ(a.st_ino == b.st_ino, c.inPlace);
    EXPECT_EQ(a.st_mode & 07777, 0644u);
  }
}

}  // namespace
