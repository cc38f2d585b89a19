// Shared helpers of the fuzz targets: a scratch directory per process, whole
// files in and out, and a hard check that stops the run with a message.
//
// Each target's LLVMFuzzerTestOneInput writes the input into files under
// ScratchDir(), points the program's globals there and runs the code under
// test. Nothing outside the scratch directory is ever written.
//
//   const std::string dir = brixfuzz::MakeDir("logs");
//   brixfuzz::WriteFile(dir + "/0.log", data, size);
//   brixfuzz::Check(g_playerCount <= MAX_PLAYERS, "player count in range");
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "framework/core/Text.h"

namespace brixfuzz {

// A directory made once per process under the system's temporary directory
// and removed at normal exit. Message boxes are silenced while fuzzing.
const std::string& ScratchDir();
// ScratchDir()/rel, made (with parents) when missing.
std::string MakeDir(std::string_view rel);
// Removes everything inside dir, keeping dir itself.
void ClearDir(const std::string& dir);
void WriteFile(const std::string& path, std::string_view bytes);
// Whole file; "" when it cannot be read.
std::string ReadFile(const std::string& path);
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
