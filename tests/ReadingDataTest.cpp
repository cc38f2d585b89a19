// The "Reading Data" window behind CReadingDataDlg: its bar, and the bar as
// the archive scanner drives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <chrono>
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
// archive of 3000 maps the window draws a few of those moves, and always the
// last one before it goes, however fast the machine: on one too fast for a
// screen refresh to pass during the scan none is drawn as it is set, and
// only the last position is drawn, when the window goes; on one so loaded
// that every move takes a refresh every move is drawn as it is set; and when
// a refresh passes just as the scan sets the position one step before its
// last, that one is drawn as it is set and then the last, although the move
// is smaller than a chunk of the bar.
TEST(ReadingData, ScannerBarIsDrawnAtScreenRate) {
  using std::chrono::milliseconds;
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
  // The moves that change the position from the bar's 0, and the position
  // before the last.
  std::vector<int> moves;
  int before = 0, shown = 0;
  for (int pos : positions)
    if (pos != shown) {
      moves.push_back(pos);
      before = shown;
      shown = pos;
    }
  ASSERT_EQ(before, positions.back() - 1);

  struct Machine {
    const char* name;
    milliseconds clockStepPerReading;
    int refreshAt;  // a refresh passes as this position is set; -1: none
    std::vector<int> drawnAsSet;
    int maxPaints;
  } machines[] = {
      {"fast", milliseconds(0), -1, {}, 1},
      {"loaded", milliseconds(30), -1, moves, static_cast<int>(moves.size())},
      {"refresh one step before the end", milliseconds(0), before, {before}, 2},
  };
  for (const Machine& m : machines) {
    brix::test::ProgressWindowWatch real(m.clockStepPerReading);
    real.beforeMove = [&](int pos) {
      if (pos == m.refreshAt) real.clock.Advance(milliseconds(30));
    };
    fw::ListBox list(fw::ListBox::kSorted);
    ScanPakForMaps(path.c_str(), list);
    EXPECT_EQ(list.GetCount(), 3000) << m.name;
    EXPECT_EQ(real.windows, 1) << m.name;
    ASSERT_NE(real.Watch(), nullptr) << m.name;
    EXPECT_EQ(real.drawnAsSet, m.drawnAsSet) << m.name;
    EXPECT_GE(real.Watch()->paints, 1) << m.name;
    EXPECT_LE(real.Watch()->paints, m.maxPaints) << m.name;
    EXPECT_EQ(real.Watch()->lastPainted, positions.back()) << m.name;
  }
}

}  // namespace
