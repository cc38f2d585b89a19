/*
 * Walks the text from one CR LF to the next and counts them; a CR or LF found before the next CR
 * LF, or a tail with no CR LF, gives -1.
 */
#include "tests/support/CrLfLines.h"

namespace brix::test {

int CrLfLines(const std::string& text) {
  int lines = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos || text.find_first_of("\r\n", at) != end) return -1;
    ++lines;
    at = end + 2;
  }
  return lines;
}

}  // namespace brix::test
