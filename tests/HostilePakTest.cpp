// Archives from anywhere: entry names of any 16-bit length, a header cut at
// every offset, thousands of signatures. Every case states what the list
// gets, which message shows, and that the progress bar stays within 0..100.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/ListBox.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Modeless.h"
#include "pages/readpak.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::string_literals;
using Names = std::vector<std::string>;

std::string U16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string U32(unsigned v) { return U16(v & 0xFFFF) + U16(v >> 16); }

std::string Local(const std::string& name) {
  return "PK\3\4"s + U16(10) + U16(0) + U16(0) + U16(0) + U16(0) + U32(0) + U32(0) + U32(0) +
         U16(name.size()) + U16(0) + name;
}

// A central directory file header whose name length field says nameLen.
std::string Central(const std::string& name, unsigned nameLen) {
  return "PK\1\2"s + U16(20) + U16(10) + U16(0) + U16(0) + U16(0) + U16(0) + U32(0) + U32(0) + U32(0) +
         U16(nameLen) + U16(0) + U16(0) + U16(0) + U16(0) + U32(0) + U32(0) + name;
}
std::string Central(const std::string& name) { return Central(name, name.size()); }

struct Outcome {
  Names maps;
  std::vector<std::string> messages;
  bool progressInRange = true;
  bool windowsGone = true;
};

Outcome ScanBytes(const std::string& bytes) {
  brix::test::TempDir dir;
  std::string path = dir.Write("hostile.pk3", bytes);
  fw::MessageRecorder boxes;
  fw::ModelessRecorder windows;
  fw::ListBox list(fw::ListBox::kSorted | fw::ListBox::kMultiSel);
  ScanPakForMaps(path.c_str(), list);
  Outcome o;
  for (int i = 0; i < list.GetCount(); ++i) o.maps.push_back(list.GetText(i));
  o.messages = boxes.Texts();
  for (const auto& w : windows.Windows())
    for (int pos : w->positions) o.progressInRange = o.progressInRange && pos >= 0 && pos <= 100;
  o.windowsGone = windows.AllDestroyed();
  return o;
}

}  // namespace

//   archive                                          maps offered
//   name length 65535, name cut by the end of file   none
//   name length 65535, 65535 bytes, then a header    the later entry
//   name length 128 (one past the buffer)            the later entry only
//   name length 127 ending in .bsp                   none (not a safe map name: too long)
//   10,000 bare signatures                           none
//   5,000 entries m0000.bsp .. m4999.bsp             all 5,000
TEST(HostilePak, OverlongNamesAndFloodsOfSignatures) {
  std::string many;
  Names manyNames;
  for (int i = 0; i < 5000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "m%04d", i);
    manyNames.push_back(name);
    many += Central("maps/"s + name + ".bsp");
  }
  const std::string after = Central("maps/after.bsp");
  struct Case {
    const char* what;
    std::string bytes;
    Names maps;
  } cases[] = {
      {"65535, cut", Local("x") + Central("maps/a.bsp", 65535), {}},
      {"65535, whole", Local("x") + Central(std::string(65531, 'n') + ".bsp", 65535) + after, {"after"}},
      {"128", Local("x") + Central(std::string(124, 'n') + ".bsp", 128) + after, {"after"}},
      {"127", Local("x") + Central(std::string(123, 'n') + ".bsp"), {}},
      {"10,000 signatures", Local("x") + [] {
         std::string s;
         for (int i = 0; i < 10000; ++i) s += "PK\1\2";
         return s;
       }(), {}},
      {"5,000 entries", Local("x") + many, manyNames},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome o = ScanBytes(c.bytes);
    EXPECT_EQ(o.maps, c.maps);
    EXPECT_TRUE(o.messages.empty());
    EXPECT_TRUE(o.progressInRange);
    EXPECT_TRUE(o.windowsGone);
  }
}

// A valid one-entry archive cut at every offset:
//   cut before 30 bytes            "ERROR Invalid pk3 file", nothing offered
//   cut inside the central header  no message, nothing offered
//   cut inside the name            no message, nothing offered
//   cut behind the whole name      q3dm17
TEST(HostilePak, HeaderCutAtEveryOffset) {
  const std::string name = "maps/q3dm17.bsp";
  const std::string whole = Local("maps/q3dm17.bsp") + Central(name);
  const std::size_t nameEnd = whole.size();
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    Outcome o = ScanBytes(whole.substr(0, cut));
    if (cut < 30) {
      EXPECT_EQ(o.messages, std::vector<std::string>{"ERROR Invalid pk3 file"});
    } else {
      EXPECT_TRUE(o.messages.empty());
    }
    EXPECT_EQ(o.maps, cut >= nameEnd ? Names{"q3dm17"} : Names{});
    EXPECT_TRUE(o.progressInRange);
    EXPECT_TRUE(o.windowsGone);
  }
}
