// The one QApplication of a GUI test executable, made on first use.
//
//   static void SetUpTestSuite() { brix::test::EnsureQtApp(); }
//
// Header-only: only GUI suites include it, so the support library itself
// stays free of Qt.
#pragma once

#include <QApplication>

#include <cstdio>

namespace brix::test {

inline void EnsureQtApp(const char* programName = "brixutil") {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[64];
  std::snprintf(name, sizeof name, "%s", programName);
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

}  // namespace brix::test
