// Counts the lines of a text written with CR LF line ends, as the server
// files are:
//
//   EXPECT_EQ(brix::test::CrLfLines(ReadFile(cfg)), 36);
#pragma once

#include <string>

namespace brix::test {

// The number of lines when each of them ends in CR LF and holds no other CR
// or LF (the last one included); -1 when that does not hold.
int CrLfLines(const std::string& text);

}  // namespace brix::test
