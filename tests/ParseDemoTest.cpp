// Demo files: ReplaceExtension, the file-name helper, within the buffer it
// is given.
#include <gtest/gtest.h>

#include "app/ParseDemo.h"
#include "framework/core/Text.h"

namespace {

TEST(ParseDemo, ReplaceExtension) {
  struct Row {
    const char* name;
    const char* text;
    const char* result;
  } rows[] = {
      {"demo.dm3", ".txt", "demo.txt"},
      {"a.b.c", ".x", "a.x"},
      {"noext", ".htm", "noext.htm"},
      {"demo.dm3", nullptr, "demo"},
      {"demo.dm3", "", "demo"},
      {".hidden", "x", "x"},
      {"", ".a", ".a"},
      {"name.", "", "name"},
      {"abcdef.g", ".longer-than-the-buffer", "abcdef.long"},  // cut to 11 + terminator
  };
  for (const Row& r : rows) {
    char buf[12];
    fw::CopyText(buf, r.name);
    ReplaceExtension(buf, r.text);
    EXPECT_STREQ(buf, r.result) << r.name;
  }
  char full[4] = {'a', 'b', 'c', 'd'};  // no terminator: stays inside
  ReplaceExtension(full, ".x");
  EXPECT_STREQ(full, "abc");
}

}  // namespace
