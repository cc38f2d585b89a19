// Demo files: the "Parse Demo" button's work (nothing yet) and a file-name
// helper.
#pragma once

#include <cstddef>

// Takes the path of a demo file; does nothing with it.
void ParseDemo(const char* path);

// Replaces everything from the first '.' of name by text (appends text when
// name has no dot; a null or empty text cuts name at its first dot). The
// result is cut to fit cap bytes with its terminator.
void ReplaceExtension(char* name, std::size_t cap, const char* text);

template <std::size_t N>
void ReplaceExtension(char (&name)[N], const char* text) {
  ReplaceExtension(name, N, text);
}
