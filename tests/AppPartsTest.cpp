// Smaller parts of the program: ReplaceExtension and the "Reading Data"
// window behind CReadingDataDlg.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>

#include "app/ParseDemo.h"
#include "framework/core/Text.h"
#include "progress/ReadingDataDlg.h"
#include "framework/core/MessageBox.h"
#include "framework/qt/App.h"
#include "framework/qt/ModalScript.h"
#include "res/resource.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempDir.h"

namespace {

// The rows expect the extension to start at the first dot, even a leading one ("a.b.c" becomes
// "a.x", ".hidden" becomes "x"), and a null or empty text to only remove it.
TEST(AppParts, ReplaceExtension) {
  struct Row {
    const char* name;
    const char* text;
    const char* result;
  } rows[] = {
      {"demo.dm3", ".txt", "demo.txt"},
      {"a.b.c", ".x", "a.x"},
      {"noext", ".htm", "noext.htm"},
      {"demo.dm3", nullptr, "demo"},
      {"demo.dm3", "", "demo"},
      {".hidden", "x", "x"},
      {"", ".a", ".a"},
      {"name.", "", "name"},
      {"abcdef.g", ".longer-than-the-buffer", "abcdef.long"},  // cut to 11 + terminator
  };
  for (const Row& r : rows) {
    // Twelve bytes is what shortens the last row: "abcdef" plus ".long" fills 11 of them.
    char buf[12];
    fw::CopyText(buf, r.name);
    ReplaceExtension(buf, r.text);
    EXPECT_STREQ(buf, r.result) << r.name;
  }
  char full[4] = {'a', 'b', 'c', 'd'};  // no terminator: stays inside
  ReplaceExtension(full, ".x");
  // With no terminator in all four bytes, the last byte becomes the terminator and the result
  // stays "abc".
  EXPECT_STREQ(full, "abc");
}

TEST(AppParts, ReadingDataWindowShowsItsProgress) {
  brix::test::EnsureQtApp();
  fw::InstallQtHandlers();
  // Returns the child named "1080" of a visible top-level window titled "Reading Data", or null
  // when no such window is shown.
  auto findBar = []() -> QProgressBar* {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle() == QStringLiteral("Reading Data"))
        return top->findChild<QProgressBar*>(QStringLiteral("1080"));
    return nullptr;
  };
  {
    CReadingDataDlg dlg(nullptr);
    EXPECT_EQ(findBar(), nullptr);  // no window before Create
    ASSERT_TRUE(dlg.Create(IDD_READINGDATA, nullptr));
    ASSERT_TRUE(dlg.HasWindow());
    QProgressBar* bar = findBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 0);
    dlg.m_progress.SetPos(45);
    EXPECT_EQ(bar->value(), 45);
    dlg.m_progress.SetPos(100);
    EXPECT_EQ(bar->value(), 100);
  }
  EXPECT_EQ(findBar(), nullptr);  // gone with the object
  // Clears the handlers set by InstallQtHandlers, so later tests start without them.
  fw::SetModelessFactory(nullptr);
  fw::SetMessageHandler(nullptr);
}

TEST(AppParts, AppMainNamesTheApplicationAndRunsTheMainDialog) {
  brix::test::TempDir dir;
  // The run happens inside an empty temporary working directory.
  brix::test::WorkingDir cwd(dir.path());
  // Static and non-const because argv needs writable char pointers.
  static char path[] = "/opt/tools/brixutil";
  char* argv[] = {path, nullptr};
  int argc = 1;
  fw::SetAppName("renamed");
  fw::ModalScript script;
  script.Click(fw::kIdOk);  // Exit
  EXPECT_EQ(fw::AppMain(argc, argv), 0);
  // The name comes from the last part of argv[0] and replaces the one set before.
  EXPECT_EQ(fw::AppName(), "brixutil");
  EXPECT_EQ(script.Opened(), std::vector<int>{IDD_BRIXUTIL_DIALOG});
  EXPECT_TRUE(script.Errors().empty());
}

}  // namespace
