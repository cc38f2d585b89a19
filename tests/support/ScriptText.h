// What every server script must be, whatever its values hold: lines that
// each end in CR LF, with no other CR or LF, and with two double quotes or
// none (a value never ends its quotes early).
//
//   EXPECT_EQ(brix::test::ScriptLines(ReadFile(cfg)), 33);
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace brix::test {

// The number of lines of a script when each of them ends in CR LF (the last
// one included), holds no other CR or LF and holds two double quotes or none;
// -1 when that does not hold.
inline int ScriptLines(const std::string& text) {
  int lines = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos || text.find_first_of("\r\n", at) != end) return -1;
    const auto quotes = std::count(text.begin() + static_cast<std::ptrdiff_t>(at),
                                   text.begin() + static_cast<std::ptrdiff_t>(end), '"');
    if (quotes != 0 && quotes != 2) return -1;
    ++lines;
    at = end + 2;
  }
  return lines;
}

}  // namespace brix::test
