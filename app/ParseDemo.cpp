/*
 * Holds the demo entry point and an in-place extension swap for a fixed-size name buffer.
 */
#include "app/ParseDemo.h"

#include "framework/core/Text.h"

void ParseDemo(const char*) {}

void ReplaceExtension(char* name, std::size_t cap, const char* text) {
  if (!name || cap == 0) return;
  std::size_t dot = fw::FieldLength(name, cap);
  for (std::size_t i = 0; i < dot; ++i) {
    if (name[i] == '.') {
      dot = i;
      break;
    }
  }
  // A full buffer with no dot gives back its last byte, so the terminator still fits.
  if (dot >= cap) dot = cap - 1;
  fw::CopyText(name + dot, cap - dot, text ? text : "");
}
