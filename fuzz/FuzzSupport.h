// Shared helpers of the fuzz targets: the scratch directory of the process
// and a hard check that stops the run with a message. Files go in and out
// with the test suites' helpers (tests/support/TempDir.h).
//
// Each target's LLVMFuzzerTestOneInput writes the input into files under
// ScratchDir(), points the program's globals there and runs the code under
// test. Nothing outside the scratch directory is ever written.
//
//   static const std::string dir = brixfuzz::ScratchDir().MakeDir("logs");
//   Check(brix::test::WriteFile(dir + "/0.log", input), "writing the input");
//   brixfuzz::Check(g_playerCount <= MAX_PLAYERS, "player count in range");
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "framework/core/Text.h"
#include "tests/support/TempDir.h"

namespace brixfuzz {

// A directory made on first use under the system's temporary directory and
// removed at normal exit. Message boxes are silenced from then on.
const brix::test::TempDir& ScratchDir();
// Prints what failed and aborts, so the fuzzer keeps the input.
void Check(bool ok, const char* what);

// True when a fixed-width text field holds its terminator.
template <std::size_t N>
bool Terminated(const char (&field)[N]) {
  return fw::FieldLength(field, N) < N;
}

// The banner's clock while fuzzing, so that runs repeat exactly.
inline std::time_t FixedClock() { return 1000000000; }

}  // namespace brixfuzz
