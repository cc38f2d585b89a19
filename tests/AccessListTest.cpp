// A file the program replaces keeps its POSIX access list: with a list, the
// mode's group bits are the list's mask, so a new file given the mode alone
// would open the file to its own group and shut out the groups the list
// names. Every way a file is replaced is tried: a page, a save of
// config.dmc, the server script, and the copy of a config.dmc of another
// version (with the defaults that replace it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "stats/PageWriter.h"
#include "tests/support/SettingsState.h"
#include "tests/support/TempDir.h"

namespace {

using brix::test::TempDir;

constexpr char kAccessList[] = "system.posix_acl_access";
constexpr gid_t kOwnGroup = 5678;    // the file's group: the list gives it nothing
constexpr gid_t kNamedGroup = 4321;  // a group the list names: it may read
constexpr uid_t kNobody = 65534;

// The access list as the kernel keeps it in the attribute: a version, then
// entries of tag, permission and id, sorted by tag.
std::string AccessList() {
  struct Entry {
    std::uint16_t tag, perm;
    std::uint32_t id;
  };
  constexpr std::uint32_t kNoId = 0xFFFFFFFF;
  const Entry entries[] = {
      {0x01, 6, kNoId},         // the owner: read and write
      {0x04, 0, kNoId},         // the file's group: nothing
      {0x08, 4, kNamedGroup},   // the named group: read
      {0x10, 4, kNoId},         // the mask: read
      {0x20, 0, kNoId},         // others: nothing
  };
  const std::uint32_t version = 2;
  std::string out(reinterpret_cast<const char*>(&version), sizeof version);
  out.append(reinterpret_cast<const char*>(entries), sizeof entries);
  return out;
}

std::string ListOf(const std::string& path) {
  char buf[256];
  const ssize_t n = getxattr(path.c_str(), kAccessList, buf, sizeof buf);
  return n < 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

// Whether a process of user nobody in group `group` alone opens path to read.
bool CanRead(const std::string& path, gid_t group) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(kNobody) != 0) _exit(2);
    _exit(open(path.c_str(), O_RDONLY) >= 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives path the owner root, the group kOwnGroup and the access list.
void Protect(const std::string& path) {
  ASSERT_EQ(chown(path.c_str(), 0, kOwnGroup), 0);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  const std::string list = AccessList();
  ASSERT_EQ(setxattr(path.c_str(), kAccessList, list.data(), list.size(), 0), 0) << std::strerror(errno);
}

//   replaced by                       files checked
//   a page written                    pstats.htm
//   a save of the settings            config.dmc
//   the server files written          vexmoor/vexmoor.cfg (holds the rcon password)
//   a config.dmc of another version   config.dmc.bak (its copy) and config.dmc (the defaults)
// Each checked file keeps the list, its group cannot read it, the named group can.
TEST(AccessList, AReplacedFileKeepsItsAccessList) {
  if (geteuid() != 0) GTEST_SKIP() << "groups of other users take root to try";
  {
    TempDir probe;
    const std::string file = probe.Write("probe", "x");
    const std::string list = AccessList();
    if (setxattr(file.c_str(), kAccessList, list.data(), list.size(), 0) != 0)
      GTEST_SKIP() << "this file system keeps no access list: " << std::strerror(errno);
  }
  struct Case {
    const char* what;
    const char* protectedFile;                // given the list before
    std::vector<const char*> checked;         // after
    std::function<void(const TempDir&)> act;  // replaces it
  } cases[] = {
      {"page", "pstats.htm", {"pstats.htm"},
       [](const TempDir& dir) {
         PageWriter writer;
         writer.Write(dir.Path("pstats.htm"), "<html>new page</html>");
         EXPECT_TRUE(writer.Finish().empty());
       }},
      {"save", "config.dmc", {"config.dmc"},
       [](const TempDir&) {
         fw::CopyText(g_settings.szRconPassword, "secret");
         EXPECT_TRUE(SaveSettings());
       }},
      {"server files", "vexmoor/vexmoor.cfg", {"vexmoor/vexmoor.cfg"},
       [](const TempDir& dir) {
         fw::CopyText(g_settings.szGameDir, dir.path());
         fw::CopyText(g_settings.szRconPassword, "secret");
         g_settings.nGameType = GAME_MOD_CTF;
         WriteServerFiles();
       }},
      {"another version", "config.dmc", {"config.dmc.bak", "config.dmc"},
       [](const TempDir&) { LoadSettings(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0711), 0);  // nobody may pass through
    brix::test::ResetSettingsState(dir.path());
    const std::string old = std::string("XXXX") + std::string(576, 'o');  // not the settings' version mark
    dir.Write(c.protectedFile, old);
    dir.MakeDir("vexmoor");
    ASSERT_EQ(chmod(dir.Path("vexmoor").c_str(), 0711), 0);
    dir.Write("vexmoor.bat", "old bat");
    Protect(dir.Path(c.protectedFile));
    ASSERT_FALSE(CanRead(dir.Path(c.protectedFile), kOwnGroup)) << "the list gives the file's group nothing";
    ASSERT_TRUE(CanRead(dir.Path(c.protectedFile), kNamedGroup));
    fw::MessageRecorder recorder;

    c.act(dir);

    for (const char* name : c.checked) {
      SCOPED_TRACE(name);
      const std::string path = dir.Path(name);
      const bool copy = std::string(name).ends_with(".bak");
      EXPECT_EQ(brix::test::ReadFile(path) == old, copy) << "replaced, or its copy";
      EXPECT_EQ(ListOf(path), AccessList());
      EXPECT_FALSE(CanRead(path, kOwnGroup));
      EXPECT_TRUE(CanRead(path, kNamedGroup));
      struct stat st;
      ASSERT_EQ(stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_gid, kOwnGroup);
      EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
  }
}

}  // namespace
