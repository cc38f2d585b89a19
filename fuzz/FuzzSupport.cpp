/*
 * Holds the process's one scratch directory, which silences message boxes when it is made, and the
 * Check that aborts on failure.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

#include "framework/core/MessageBox.h"

namespace brixfuzz {

const brix::test::TempDir& ScratchDir() {
  // Destroyed, and so removed, at normal exit.
  static const brix::test::TempDir dir("brixfuzz");
  // From the first call on, every message box answers OK at once, so no run waits on one.
  static const bool quiet = [] {
    fw::SetMessageHandler([](const fw::MessageRequest&) { return fw::kIdOk; });
    return true;
  }();
  (void)quiet;
  return dir;
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "brixfuzz: check failed: %s\n", what);
  std::abort();
}

}  // namespace brixfuzz
