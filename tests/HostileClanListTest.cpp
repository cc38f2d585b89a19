// The clan list file as an operator's editor may leave it: ten thousand
// records, tokens far over their fields, a huge token, an incomplete last
// record. A whole pass runs over a log with the clans ABC, XYZ and ABCDEFG;
// each row states what those clans are called afterwards, and every text
// stays inside its field.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "stats/LogReader.h"
#include "stats/PlayerStats.h"
#include "tests/support/SettingsState.h"
#include "tests/support/TempDir.h"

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
