// The string table: the system-menu item and the three prompts of the data
// exchange (%1 and %2 stand for the limits).
#include "framework/core/Template.h"
#include "res/resource.h"

namespace {

struct StringEntry {
  int id;
  const char* text;
};

constexpr StringEntry kStrings[] = {
    {IDS_ABOUTBOX, "&About brixutil..."},
    {IDS_PARSE_INT, "Please enter an integer."},
    {IDS_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {IDS_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
};

}  // namespace

namespace fw {

const char* LoadResString(int id) {
  for (const StringEntry& s : kStrings)
    if (s.id == id) return s.text;
  return "";
}

}  // namespace fw
