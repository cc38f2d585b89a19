// The "Reading Data" window behind CReadingDataDlg: its bar, and the bar as
// the archive scanner drives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/core/ListBox.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Modeless.h"
#include "framework/qt/App.h"
#include "pages/readpak.h"
#include "progress/ReadingDataDlg.h"
#include "res/resource.h"
#include "tests/support/ProgressWindows.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ReadingData, WindowShowsItsProgress) {
  brix::test::EnsureQtApp();
  fw::InstallQtHandlers();
  using brix::test::ReadingDataBar;
  {
    CReadingDataDlg dlg(nullptr);
    EXPECT_EQ(ReadingDataBar(), nullptr);  // no window before Create
    ASSERT_TRUE(dlg.Create(IDD_READINGDATA, nullptr));
    ASSERT_TRUE(dlg.HasWindow());
    QProgressBar* bar = ReadingDataBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 0);
    dlg.m_progress.SetPos(45);
    fw::FlushModeless();
    EXPECT_EQ(bar->value(), 45);
    dlg.m_progress.SetPos(100);
    fw::FlushModeless();
    EXPECT_EQ(bar->value(), 100);
  }
  EXPECT_EQ(ReadingDataBar(), nullptr);  // gone with the object
  fw::SetModelessFactory(nullptr);
  fw::SetMessageHandler(nullptr);
}

// The scanner moves the bar at every central header it meets: over a 700 KB
// archive of 3000 maps the window draws a few of those moves, the last one
// before it goes.
TEST(ReadingData, ScannerBarIsDrawnAtScreenRate) {
  brix::test::EnsureQtApp();
  brix::test::TempDir dir;
  auto u16 = [](unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  std::string headers;
  for (int i = 0; i < 3000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "maps/m%04d.bsp", i);
    // Signature, 24 bytes, name length, 16 bytes, name.
    headers += std::string("PK\1\2") + std::string(24, '\0') + u16(14) + std::string(16, '\0') + name;
  }
  std::string bytes = std::string("PK\3\4") + std::string(26, '\0');
  bytes.append(700000 - bytes.size() - headers.size(), 'x');
  const std::string path = dir.Write("maps.pk3", bytes + headers);

  std::vector<int> positions;
  {
    fw::ModelessRecorder recorder;
    fw::ListBox list(fw::ListBox::kSorted);
    ScanPakForMaps(path.c_str(), list);
    ASSERT_EQ(recorder.Windows().size(), 1u);
    positions = recorder.Windows()[0]->positions;
    EXPECT_EQ(list.GetCount(), 3000);
  }
  ASSERT_GT(positions.size(), 3000u);

  brix::test::ProgressWindowWatch real;
  fw::ListBox list(fw::ListBox::kSorted);
  ScanPakForMaps(path.c_str(), list);
  EXPECT_EQ(list.GetCount(), 3000);
  EXPECT_EQ(real.windows, 1);
  ASSERT_NE(real.Watch(), nullptr);
  EXPECT_LT(real.Watch()->paints, 100);
  EXPECT_EQ(real.Watch()->lastPainted, positions.back());
}

}  // namespace
