// The clan list file as an operator's editor may leave it: ten thousand
// records, tokens far over their fields, a huge token, an incomplete last
// record. A whole pass runs over a log with the clans ABC, XYZ and ABCDEFG;
// each row states what those clans are called afterwards, and every text
// stays inside its field. Then the clan list as no regular file or another
// user's link: read as no list, and named.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "stats/LogReader.h"
#include "stats/PlayerStats.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/SettingsState.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitingPipe.h"

namespace {

using brix::test::ReadFile;
using brix::test::TempDir;

std::string Joins(int client, const std::string& name) {
  return "  0:10 ClientUserinfoChanged: " + std::to_string(client) + " n\\" + name + "\\t\\0\n" +
         "  0:10 ClientBegin: " + std::to_string(client) + "\n";
}

struct Named {
  std::string name, homePage, email;
};

Named ClanByTag(const char* tag) {
  for (int c = 0; c < g_clanCount; ++c) {
    if (std::strcmp(g_clans[c].szTag, tag) == 0)
      return {g_clans[c].szName, g_clans[c].szHomePage, g_clans[c].szEmail};
  }
  ADD_FAILURE() << "no clan " << tag;
  return {};
}

template <std::size_t N>
bool Terminated(const char (&field)[N]) {
  return fw::FieldLength(field, N) < N;
}

}  // namespace

//   clan list                                   ABC                  XYZ        ABCDEFG
TEST(HostileClanList, EveryRecordStaysInsideItsFields) {
  std::string tenThousand;
  for (int i = 0; i < 10000; ++i) {
    static const char* const tags[] = {"ABC", "XYZ", "QQQ", "none"};
    char record[96];
    std::snprintf(record, sizeof record, "%s N%d %s e%d\n", tags[i % 4], i,
                  i % 2 ? "none" : ("http://h" + std::to_string(i) + "/").c_str(), i);
    tenThousand += record;
  }
  const std::string h300 = "http://" + std::string(293, 'h');
  struct Case {
    const char* what;
    std::string list;
    Named abc, xyz, abcdefg;
  } cases[] = {
      {"10,000 records: the last of each tag counts", tenThousand,
       {"N9996", "http://h9996/", "e9996"}, {"N9997", "", "e9997"}, {"", "", ""}},
      {"over-long tokens are cut to their fields",
       "ABCDEFG " + std::string(100, 'N') + " " + h300 + " " + std::string(50, 'e') + "\nABC " +
           std::string(40, 'M') + " none none\n",
       {std::string(31, 'M'), "", ""}, {"", "", ""},
       {std::string(31, 'N'), h300.substr(0, 127), std::string(19, 'e')}},
      {"a tag of 10 characters is no clan's tag, not even cut to 7",
       "ABCDEFG Right none none\nABCDEFGHIJ Wrong http://wrong/ w@x\nABCDEFGH Wrong2 none none\n",
       {"", "", ""}, {"", "", ""}, {"Right", "", ""}},
      {"a 1 MB clan name", "XYZ " + std::string(1 << 20, 'Z') + " none none",
       {"", "", ""}, {std::string(31, 'Z'), "", ""}, {"", "", ""}},
      {"an incomplete last record is ignored", "ABC Alpha none none\nABC Beta",
       {"Alpha", "", ""}, {"", "", ""}, {"", "", ""}},
  };

  TempDir logs, game;
  brix::test::ResetSettingsState(game.path());
  fw::CopyText(g_settings.szLogDir, logs.path());
  fw::CopyText(g_settings.szGameDir, game.path());
  logs.Write("a.log", "  0:00 InitGame:\n" + Joins(0, "[ABC]Bob") + Joins(1, "[XYZ]Al") +
                          Joins(2, "ABCDEFG|Longname") + " 10:10 Exit:\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game.Write("vexmoor/clanlist.txt", c.list);
    fw::MessageRecorder boxes;
    RunPlayerStats();
    ASSERT_EQ(g_clanCount, 3);
    for (int k = 0; k < g_clanCount; ++k) {
      const ClanRecord& clan = g_clans[k];
      ASSERT_TRUE(Terminated(clan.szName) && Terminated(clan.szHomePage) && Terminated(clan.szEmail));
    }
    const Named want[] = {c.abc, c.xyz, c.abcdefg};
    const char* tags[] = {"ABC", "XYZ", "ABCDEFG"};
    for (int k = 0; k < 3; ++k) {
      Named got = ClanByTag(tags[k]);
      EXPECT_EQ(got.name, want[k].name) << tags[k];
      EXPECT_EQ(got.homePage, want[k].homePage) << tags[k];
      EXPECT_EQ(got.email, want[k].email) << tags[k];
    }
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"pstats.htm written"});
    const std::string clans = ReadFile(logs.Path("clans.htm"));
    EXPECT_NE(clans.find(want[1].name.empty() ? "XYZ" : want[1].name), std::string::npos);
  }
}

// A clan list that is there but cannot be read is read as none (the clans
// keep empty names) and named in the closing box with the reason; the pass
// ends, and no record of a list it refused reaches the pages. A missing
// list changes nothing; root's own link is followed. The device is one that
// ends (/dev/null), so that a pass that read it would end too and fail for
// want of the message.
//   vexmoor/clanlist.txt is                                 ABC       named with
//   missing                                                 ""        -
//   a named pipe (a writer waits with "ABC Piped")          ""        Not a regular file
//   a link to /dev/null                                     ""        Not a regular file
//   a directory                                             ""        Is a directory
//   without read permission (as an ordinary user)           ""        Permission denied
//   another user's link to a private list of root's         ""        Link of another user
//   below vexmoor, another user's link to root's directory  ""        Link of another user
//   root's own link to that list                            "Secret"  -
TEST(HostileClanList, ListThatCannotBeReadIsNamedAndReadAsNone) {
  enum class List {
    kMissing, kPipe, kDevice, kDirectory, kNoPermission, kOtherUsersLink, kBelowOtherUsersLink, kOwnLink
  };
  struct Case {
    const char* what;
    List list;
    const char* abc;
    const char* reason;  // "" when nothing is named
  } cases[] = {
      {"missing", List::kMissing, "", ""},
      {"a named pipe", List::kPipe, "", "Not a regular file"},
      {"a link to /dev/null", List::kDevice, "", "Not a regular file"},
      {"a directory", List::kDirectory, "", "Is a directory"},
      {"without read permission", List::kNoPermission, "", "Permission denied"},
      {"another user's link to a private list of root's", List::kOtherUsersLink, "", "Link of another user"},
      {"vexmoor another user's link to a private directory of root's", List::kBelowOtherUsersLink, "",
       "Link of another user"},
      {"root's own link to that list", List::kOwnLink, "Secret", ""},
  };
  TempDir privateDir;  // root's, 0700
  const std::string secret = privateDir.Write("clanlist.txt", "ABC Secret none none\n");
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool givesLinkAway = c.list == List::kOtherUsersLink || c.list == List::kBelowOtherUsersLink;
    if (givesLinkAway && geteuid() != 0) continue;  // giving a link away takes root, as CI runs
    TempDir logs, game;
    brix::test::ResetSettingsState(game.path());
    fw::CopyText(g_settings.szLogDir, logs.path());
    fw::CopyText(g_settings.szGameDir, game.path());
    logs.Write("a.log", "  0:00 InitGame:\n" + Joins(0, "[ABC]Bob") + " 10:10 Exit:\n");
    const std::string list = game.Path("vexmoor/clanlist.txt");
    if (c.list != List::kBelowOtherUsersLink) game.MakeDir("vexmoor");
    std::unique_ptr<brix::test::WaitingPipe> pipe;
    switch (c.list) {
      case List::kMissing:
        break;
      case List::kPipe:
        pipe = std::make_unique<brix::test::WaitingPipe>(list, "ABC Piped none none\n");
        ASSERT_TRUE(pipe->made());
        break;
      case List::kDevice:
        ASSERT_EQ(symlink("/dev/null", list.c_str()), 0);
        break;
      case List::kDirectory:
        game.MakeDir("vexmoor/clanlist.txt");
        break;
      case List::kNoPermission:
        ASSERT_EQ(chmod(game.Write("vexmoor/clanlist.txt", "ABC Secret none none\n").c_str(), 0), 0);
        break;
      case List::kOtherUsersLink:
      case List::kOwnLink:
        ASSERT_EQ(symlink(secret.c_str(), list.c_str()), 0);
        if (c.list == List::kOtherUsersLink) {
          ASSERT_EQ(lchown(list.c_str(), 65534, 65534), 0);
        }
        break;
      case List::kBelowOtherUsersLink:
        ASSERT_EQ(symlink(privateDir.path().c_str(), game.Path("vexmoor").c_str()), 0);
        ASSERT_EQ(lchown(game.Path("vexmoor").c_str(), 65534, 65534), 0);
        break;
    }
    fw::MessageRecorder boxes;
    {
      std::optional<brix::test::OrdinaryUser> user;
      if (c.list == List::kNoPermission) {
        user.emplace(std::initializer_list<std::string>{logs.path(), game.path()});
        ASSERT_TRUE(user->ok()) << user->why();
      }
      RunPlayerStats();
    }
    pipe.reset();
    ASSERT_EQ(g_clanCount, 1);
    EXPECT_EQ(ClanByTag("ABC").name, c.abc);
    std::vector<std::string> want;
    if (*c.reason) want.push_back("ERROR Cannot read " + list + "\n" + c.reason);
    want.push_back("pstats.htm written");
    EXPECT_EQ(boxes.Texts(), want);
    const std::string clans = ReadFile(logs.Path("clans.htm"));
    EXPECT_EQ(clans.find("Piped"), std::string::npos);
    EXPECT_EQ(clans.find("Secret") != std::string::npos, std::string(c.abc) == "Secret");
  }
}
