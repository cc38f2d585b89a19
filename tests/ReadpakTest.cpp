/*
 * Tests the map scanner against archives built in memory by a small ZIP writer. ExtractBspName
 * turns a path into a map name. FindCentralHeader searches the file in steps of at most 8092
 * bytes. ScanPakForMaps ties these together, reporting unusable files in message boxes and showing
 * a progress window while it searches. Scan runs one scan with every message box and modeless
 * window recorded, then copies the list text and the recordings out before the recorders go.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/core/ListBox.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Modeless.h"
#include "pages/readpak.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::string_literals;

// --- A tiny ZIP writer: stored entries, no checksums (the scanner reads
// none of them).

std::string U16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
// Little-endian from two U16 halves: U32(0x12345678) gives the bytes 78 56 34 12.
std::string U32(unsigned v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// A 30-byte fixed part (signature, version 10, flags, method 0 for stored, time, date, CRC 0, both
// sizes, name length, extra length 0) followed by the name and the data.
std::string LocalHeader(const std::string& name, const std::string& data) {
  return "PK\3\4"s + U16(10) + U16(0) + U16(0) + U16(0) + U16(0) + U32(0) + U32(data.size()) +
         U32(data.size()) + U16(name.size()) + U16(0) + name + data;
}

// A central directory file header; nameLen may differ from the bytes given.
std::string CentralHeader(const std::string& name, unsigned offset = 0, int nameLen = -1) {
  // A negative nameLen takes the real length; any other value is written as given, so a header can
  // declare more name bytes than follow it.
  unsigned n = nameLen < 0 ? name.size() : static_cast<unsigned>(nameLen);
  // The fixed part is 46 bytes, with the name length at bytes 28–29, so "maps/x.bsp" gives a
  // 56-byte header and "maps/edge.bsp" a 59-byte one.
  return "PK\1\2"s + U16(20) + U16(10) + U16(0) + U16(0) + U16(0) + U16(0) + U32(0) + U32(0) + U32(0) +
         U16(n) + U16(0) + U16(0) + U16(0) + U16(0) + U32(0) + U32(offset) + name;
}

std::string EndRecord(unsigned entries, unsigned dirSize, unsigned dirOffset) {
  // 22 bytes: the entry count is written twice and the comment length is 0.
  return "PK\5\6"s + U16(0) + U16(0) + U16(entries) + U16(entries) + U32(dirSize) + U32(dirOffset) + U16(0);
}

// A well-formed archive of empty stored entries.
std::string Zip(const std::vector<std::string>& names) {
  std::string bytes;
  std::vector<unsigned> offsets;
  for (const auto& n : names) {
    // Each local header's offset is taken before it is appended, so every central header points at
    // its own entry.
    offsets.push_back(bytes.size());
    bytes += LocalHeader(n, "");
  }
  // The directory starts after all the local headers, and its size is whatever was appended after
  // that point.
  unsigned dir = bytes.size();
  for (std::size_t i = 0; i < names.size(); ++i) bytes += CentralHeader(names[i], offsets[i]);
  return bytes + EndRecord(names.size(), bytes.size() - dir, dir);
}

void PadTo(std::string& bytes, std::size_t offset) {
  // ASSERT in a void helper returns at once, so an offset already passed adds nothing instead of
  // wrapping the unsigned count.
  ASSERT_LE(bytes.size(), offset);
  bytes.append(offset - bytes.size(), 'x');
}

// --- Running a scan with every box and window recorded.

struct ScanResult {
  // In list order, which the sorted list box makes alphabetical.
  std::vector<std::string> maps;
  std::vector<std::string> messages;
  // Holds one record per modeless window the scan created.
  std::vector<std::shared_ptr<fw::ModelessRecorder::Record>> windows;
  // Read after the scan returns, so true means the scan itself destroyed every window it created.
  bool allDestroyed = false;
};

// Passing a list lets successive scans add to the same box; without one, a fresh sorted,
// multi-select list is used.
ScanResult Scan(const std::string& path, fw::ListBox* into = nullptr) {
  fw::MessageRecorder boxes;
  fw::ModelessRecorder windows;
  fw::ListBox own(fw::ListBox::kSorted | fw::ListBox::kMultiSel);
  fw::ListBox& list = into ? *into : own;
  ScanPakForMaps(path.c_str(), list);
  ScanResult r;
  for (int i = 0; i < list.GetCount(); ++i) r.maps.push_back(list.GetText(i));
  r.messages = boxes.Texts();
  r.windows = windows.Windows();
  r.allDestroyed = windows.AllDestroyed();
  return r;
}

using Names = std::vector<std::string>;

// The positions a scan sets after k steps that each examined a full
// 8092 bytes.
std::vector<int> FullSteps(int k) {
  std::vector<int> out;
  // Truncated integer percent of 320000: one step gives 809200 / 320000 = 2, 24 steps give 60, and
  // 39 steps give 98.
  for (int i = 1; i <= k; ++i) out.push_back(static_cast<int>(i * 8092LL * 100 / 320000));
  return out;
}

}  // namespace

TEST(ExtractBspName, CutsDirectoryAndExtension) {
  // Per these cases, the name after the last '/' or '\' keeps all but its last four bytes when it
  // ends in lowercase "bsp", so "xbsp" and "bsp" give an empty name. Uppercase and other endings
  // fail and leave the buffer as it was.
  struct Case { const char* in; bool ok; const char* out; } cases[] = {
      {"C:\\Quake III Arena\\baseq3\\maps\\q3dm17.bsp", true, "q3dm17"},
      {"C:\\maps\\mymap_bsp", true, "mymap"},
      {"maps/q3ctf1.bsp", true, "q3ctf1"},
      {"a/b\\c/d.bsp", true, "d"},
      {"q3dm1.bsp", true, "q3dm1"},
      {"maps/xbsp", true, ""},
      {"maps/bsp", true, ""},
      {"bsp", true, ""},
      {"maps/Q3DM17.BSP", false, "maps/Q3DM17.BSP"},
      {"maps/q3dm17.aas", false, "maps/q3dm17.aas"},
      {"maps/", false, "maps/"},
      {"sp", false, "sp"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    // snprintf cuts any input to the buffer, keeping the terminator.
    char buf[PAK_NAME_LEN];
    snprintf(buf, sizeof buf, "%s", c.in);
    EXPECT_EQ(ExtractBspName(buf), c.ok) << c.in;
    EXPECT_STREQ(buf, c.out) << c.in;
  }
}

// A path ending in "bsp" is named straight from the path, so no message and no window appear. Long
// directories do not matter, but a name with a space, a quote or semicolon, or 32 bytes is
// dropped.
TEST(ScanPakForMaps, BspPathGivesItsNameWithoutOpeningTheFile) {
  std::string longDir(300, 'd');
  struct Case { std::string path; Names want; } cases[] = {
      {"C:\\Quake III Arena\\baseq3\\maps\\q3dm17.bsp", {"q3dm17"}},
      {"/nowhere/mymap_bsp", {"mymap"}},
      {"/" + longDir + "/" + longDir + "/q3tourney2.bsp", {"q3tourney2"}},
      {"/nowhere/bsp", {}},
      {"/nowhere/my map.bsp", {}},
      {"/nowhere/x\";quit;\".bsp", {}},
      {"/nowhere/" + std::string(32, 'a') + ".bsp", {}},
  };
  for (const auto& c : cases) {
    ScanResult r = Scan(c.path);
    EXPECT_EQ(r.maps, c.want) << c.path;
    EXPECT_TRUE(r.messages.empty()) << c.path;
    EXPECT_TRUE(r.windows.empty()) << c.path;
  }
}

// Paths that cannot be opened (missing, a directory, a named pipe) get one message, while opened
// files that do not begin with a complete 30-byte local header get another. In both cases the scan
// ends before any window is shown.
TEST(ScanPakForMaps, UnusableFilesAreReportedWithoutAWindow) {
  brix::test::TempDir dir;
  std::string fifo = dir.Path("pipe.pk3");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case { std::string path; const char* message; } cases[] = {
      {dir.Path("missing.pk3"), "ERROR Cannot open file"},
      {dir.MakeDir("folder.pk3"), "ERROR Cannot open file"},
      {fifo, "ERROR Cannot open file"},
      {dir.Write("empty.pk3", ""), "ERROR Invalid pk3 file"},
      {dir.Write("text.pk3", "This is no archive at all, just some text.\n"), "ERROR Invalid pk3 file"},
      {dir.Write("short.pk3", LocalHeader("", "").substr(0, 29)), "ERROR Invalid pk3 file"},
      {dir.Write("Q3DM17.BSP", "IBSP\x2e\0\0\0"s + std::string(400, '\0')), "ERROR Invalid pk3 file"},
      {dir.Write("central.pk3", CentralHeader("maps/a.bsp")), "ERROR Invalid pk3 file"},
  };
  for (const auto& c : cases) {
    ScanResult r = Scan(c.path);
    EXPECT_TRUE(r.maps.empty()) << c.path;
    EXPECT_EQ(r.messages, Names{c.message}) << c.path;
    EXPECT_TRUE(r.windows.empty()) << c.path;
  }
}

// Only the two ".bsp" entries give names; "scripts/bsp" gives an empty one, which is not listed.
TEST(ScanPakForMaps, ListsBspEntriesSortedEachTimeItIsScanned) {
  brix::test::TempDir dir;
  std::string pak = dir.Write("maps.pk3", Zip({"maps/", "maps/q3dm17.bsp", "maps/q3dm17.aas", "levelshots/q3dm17.jpg",
                                               "maps/q3ctf1.bsp", "scripts/bsp"}));
  fw::ListBox list(fw::ListBox::kSorted | fw::ListBox::kMultiSel);

  ScanResult r = Scan(pak, &list);
  EXPECT_EQ(r.maps, (Names{"q3ctf1", "q3dm17"}));
  EXPECT_TRUE(r.messages.empty());
  ASSERT_EQ(r.windows.size(), 1u);
  EXPECT_EQ(r.windows[0]->templateId, 138);
  EXPECT_TRUE(r.allDestroyed);

  // A second scan into the same list adds the names again, and the sorted box keeps both copies
  // side by side.
  r = Scan(pak, &list);
  EXPECT_EQ(r.maps, (Names{"q3ctf1", "q3ctf1", "q3dm17", "q3dm17"}));
  EXPECT_TRUE(r.allDestroyed);

  // A file that is no archive, right after a good scan, adds nothing.
  r = Scan(dir.Write("bad.pk3", "PK\5\6 not a local header"), &list);
  // The invalid file adds nothing and removes nothing, so the four names from the good scans stay.
  EXPECT_EQ(r.maps.size(), 4u);
  EXPECT_EQ(r.messages, Names{"ERROR Invalid pk3 file"});
  EXPECT_TRUE(r.windows.empty());
}

TEST(ScanPakForMaps, SearchesTheLast320000BytesOrFromOffset30) {
  // A central header hidden in the local header's fields from offset 14 is
  // found only when the search starts before it: one byte more than 320000
  // moves the start from offset 30 to offset 1.
  brix::test::TempDir dir;
  // The hidden header's signature sits at offset 14. With 320000 bytes the search starts at offset
  // 30, after the local header, and misses it. With 320001 it starts at 320001 − 320000 = 1 and
  // finds it.
  for (std::size_t length : {std::size_t{320000}, std::size_t{320001}}) {
    std::string bytes = LocalHeader("", "");
    std::string hidden = CentralHeader("maps/edge.bsp");
    bytes.replace(14, 16, hidden.substr(0, 16));
    bytes += hidden.substr(16);
    // The directory size 59 is the 46-byte fixed part plus the 13-byte name.
    std::string tail = CentralHeader("maps/last.bsp") + EndRecord(1, 59, 0);
    PadTo(bytes, length - tail.size());
    bytes += tail;
    ASSERT_EQ(bytes.size(), length);
    ScanResult r = Scan(dir.Write("edge.pk3", bytes));
    EXPECT_EQ(r.maps, length == 320000 ? Names{"last"} : (Names{"edge", "last"})) << length;
  }

  // In a longer file a header that begins one byte before the last 320000
  // is not found; one that begins on the first of them is.
  for (std::size_t at : {std::size_t{79999}, std::size_t{80000}}) {
    std::string bytes = LocalHeader("", "");
    PadTo(bytes, at);
    bytes += CentralHeader("maps/edge.bsp");
    std::string tail = CentralHeader("maps/last.bsp") + EndRecord(1, 59, 0);
    // In a 400000-byte file the searched part begins at 400000 − 320000 = 80000.
    PadTo(bytes, 400000 - tail.size());
    bytes += tail;
    ScanResult r = Scan(dir.Write("long.pk3", bytes));
    EXPECT_EQ(r.maps, at == 79999 ? Names{"last"} : (Names{"edge", "last"})) << at;
  }
}

TEST(FindCentralHeader, StepsCountExaminedBytesAndPutBackAcrossLimits) {
  // The count is the number of bytes examined as possible signature starts. A byte that breaks a
  // partial match is put back and counted again by the next examination, even in the next step
  // after a limit.
  enum { F = SEARCH_FOUND, L = SEARCH_LIMIT, E = SEARCH_END };
  // 8091 fillers make the next byte the 8092nd, the last one a single step examines.
  std::string fill = std::string(8091, 'x');
  struct Step { int outcome; int count; };
  struct Case { const char* what; std::string bytes; std::vector<Step> steps; } cases[] = {
      {"empty", "", {{E, 0}}},
      {"signature", "PK\1\2", {{F, 1}, {E, 0}}},
      {"stray P", "PPK\1\2", {{F, 2}, {E, 0}}},
      {"broken match", "PK\1PK\1\2", {{F, 2}, {E, 0}}},
      {"cut signature", "xPK\1", {{E, 2}}},
      {"P is the 8092nd byte", fill + "PK\1\2", {{F, 8092}, {E, 0}}},
      {"P is the 8093rd byte", fill + "xPK\1\2tail", {{L, 8092}, {F, 1}, {E, 4}}},
      {"stray P at the limit", fill + "PPK\1\2", {{L, 8092}, {F, 1}, {E, 0}}},
      {"broken match at the limit", fill + "PK\1PK\1\2", {{L, 8092}, {F, 1}, {E, 0}}},
      {"two steps of nothing", fill + fill + "xx", {{L, 8092}, {L, 8092}, {E, 0}}},
  };
  // Each case runs its steps in order on one file, so each call continues where the one before
  // stopped.
  for (const auto& c : cases) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    std::rewind(f);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      int count = -1;
      SearchStep outcome = FindCentralHeader(f, &count);
      EXPECT_EQ(outcome, c.steps[i].outcome) << c.what << ", step " << i;
      EXPECT_EQ(count, c.steps[i].count) << c.what << ", step " << i;
    }
    std::fclose(f);
  }
}

TEST(ScanPakForMaps, FindsSignaturesWhereverTheStepsEnd) {
  brix::test::TempDir dir;
  struct Case { std::size_t fill; std::string prefix; } cases[] = {
      {0, ""}, {0, "P"}, {0, "PK\1"}, {0, "PPK\1"},
      {8091, ""}, {8090, ""}, {8092, ""}, {2 * 8092 - 1, ""},
      {8091, "P"}, {8091, "PK\1"}, {8090, "PK\1"}, {8091, "PK"},
  };
  for (const auto& c : cases) {
    // After the local header the search starts at offset 30, so each fill places a partial or full
    // signature at, just before, or across a step's end; each must still be found.
    std::string bytes = LocalHeader("", "") + std::string(c.fill, 'x') + c.prefix + CentralHeader("maps/x.bsp") +
                        EndRecord(1, 56, 0);
    ScanResult r = Scan(dir.Write("steps.pk3", bytes));
    EXPECT_EQ(r.maps, Names{"x"}) << c.fill << " + " << c.prefix.size();
  }
}

// The search does not skip stored data, so "PK\1\2" followed by a header body inside readme.txt is
// read as a header and lists "zz".
TEST(ScanPakForMaps, SignatureInsideStoredDataIsTakenForAHeader) {
  brix::test::TempDir dir;
  std::string data = "some text PK\1\2" + CentralHeader("maps/zz.bsp").substr(4) + " more text";
  std::string bytes = LocalHeader("readme.txt", data) + LocalHeader("maps/a.bsp", "");
  unsigned second = LocalHeader("readme.txt", data).size();
  unsigned dirAt = bytes.size();
  bytes += CentralHeader("readme.txt", 0) + CentralHeader("maps/a.bsp", second);
  bytes += EndRecord(2, bytes.size() - dirAt, dirAt);
  EXPECT_EQ(Scan(dir.Write("data.pk3", bytes)).maps, (Names{"a", "zz"}));
}

TEST(ScanPakForMaps, ProgressIsTheShareOf320000BytesSearched) {
  brix::test::TempDir dir;
  // 10 name bytes and 200000 data bytes before the central header: 24 full
  // steps, then a step of 5803 that finds it (200011 bytes, 62 %). The end
  // record's step meets the end of the file and sets nothing.
  std::string bytes = LocalHeader("maps/a.bsp", std::string(200000, 'x'));
  // The central header starts at 30 + 10 + 200000 = 200040. Examining from 30 to its 'P' is 200011
  // bytes, which is 24 × 8092 + 5803, and 200011 × 100 / 320000 = 62.
  unsigned dirAt = bytes.size();
  bytes += CentralHeader("maps/a.bsp");
  bytes += EndRecord(1, bytes.size() - dirAt, dirAt);
  ScanResult r = Scan(dir.Write("small.pk3", bytes));
  EXPECT_EQ(r.maps, Names{"a"});
  ASSERT_EQ(r.windows.size(), 1u);
  std::vector<int> want = FullSteps(24);
  want.push_back(62);
  EXPECT_EQ(r.windows[0]->positions, want);
  EXPECT_TRUE(r.allDestroyed);

  // A large file without any header: 39 full steps of the last 320000 bytes
  // (98 %), then the end; the bar never reaches 100.
  r = Scan(dir.Write("big.pk3", LocalHeader("", "") + std::string(400000 - 30, 'x')));
  EXPECT_TRUE(r.maps.empty());
  EXPECT_TRUE(r.messages.empty());
  ASSERT_EQ(r.windows.size(), 1u);
  EXPECT_EQ(r.windows[0]->positions, FullSteps(39));
  EXPECT_EQ(r.windows[0]->positions.back(), 98);
  EXPECT_TRUE(r.allDestroyed);

  // An archive with no header behind its local header shows the window and
  // sets nothing.
  r = Scan(dir.Write("bare.pk3", LocalHeader("", "")));
  ASSERT_EQ(r.windows.size(), 1u);
  EXPECT_TRUE(r.windows[0]->positions.empty());
  EXPECT_TRUE(r.allDestroyed);
}

// Only the final name is checked: "dir with space/fine.bsp" is listed. Control bytes, DEL,
// non-ASCII bytes, spaces, quotes, semicolons, an empty name and 32 bytes are each refused, while
// 31 letters and "ok_map-1" pass.
TEST(ScanPakForMaps, PassesOverNamesThatAreNoSafeScriptToken) {
  brix::test::TempDir dir;
  std::string a31(31, 'a');
  EXPECT_EQ(Scan(dir.Write("names.pk3",
                           Zip({"maps/ok_map-1.bsp", "maps/my map.bsp", "maps/q\"; rcon quit; \".bsp", "maps/a;b.bsp",
                                "maps/tab\t.bsp", "maps/nl\n.bsp", "maps/del\x7f.bsp", "maps/caf\xc3\xa9.bsp",
                                "maps/bell\x07.bsp", "maps/.bsp", "maps/" + a31 + ".bsp", "maps/" + a31 + "b.bsp",
                                "dir with space/fine.bsp"})))
                .maps,
            (Names{a31, "fine", "ok_map-1"}));
}

TEST(ScanPakForMaps, LongAndCutShortEntriesAreNotOffered) {
  brix::test::TempDir dir;
  // A name of 200 bytes is passed over whole, with the header hidden in it;
  // the search goes on behind it.
  std::string longName = "maps/" + CentralHeader("maps/fake.bsp") + std::string(200, 'n');
  longName.resize(196);
  longName += ".bsp";
  std::string bytes = LocalHeader("", "") + CentralHeader(longName) + CentralHeader("maps/after.bsp");
  EXPECT_EQ(Scan(dir.Write("long.pk3", bytes)).maps, Names{"after"});

  // A name of 127 bytes still fits.
  std::string name127 = std::string(119, 'd') + "/q3a.bsp";
  // 119 + 8 bytes.
  ASSERT_EQ(name127.size(), 127u);
  EXPECT_EQ(Scan(dir.Write("fits.pk3", LocalHeader("", "") + CentralHeader(name127))).maps, Names{"q3a"});

  struct Case { const char* what; std::string tail; } cases[] = {
      {"header cut", CentralHeader("maps/cut.bsp").substr(0, 30)},
      // The missing last byte would be the 'p' left in the name buffer by
      // the entry before.
      {"name cut", CentralHeader("maps/cutxx.bsp").substr(0, 46 + 13)},
      {"name length past the end", CentralHeader("maps/cut.bsp", 0, 500)},
  };
  for (const auto& c : cases) {
    // Each tail follows a good entry. Whether it stops short in the fixed part, in the name, or
    // declares a name past the end of the file, it adds nothing and raises no message, and the
    // window still shows and goes.
    ScanResult r = Scan(dir.Write("cut.pk3", LocalHeader("", "") + CentralHeader("maps/whole.bsp") + c.tail));
    EXPECT_EQ(r.maps, Names{"whole"}) << c.what;
    EXPECT_TRUE(r.messages.empty()) << c.what;
    ASSERT_EQ(r.windows.size(), 1u) << c.what;
    EXPECT_TRUE(r.allDestroyed) << c.what;
  }
}
