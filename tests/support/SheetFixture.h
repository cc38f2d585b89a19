// The "Server Settings" sheet as its suites drive it: opened by "Setup
// Server" of the main dialog, on real widgets (offscreen), through the
// layer's test seam. Each test starts from the default settings in a
// program directory of its own, which is also the game directory (with its
// vexmoor and baseq3 folders), with Vexmoor CTF selected and the rotation
// a, b, c; Store() writes that as config.dmc, as the last save did.
//
//   using Sheet = brix::test::SheetFixture;
//   TEST_F(Sheet, OkKeepsTheRotation) {
//     Store();
//     fw::ModalScript script;
//     script.SelectTab(brix::test::kMaps).Ok();
//     main_.OnSetupServer();
//     EXPECT_EQ(Maps(), (std::vector<std::string>{"a", "b", "c"}));
//   }
//
// For GUI suites that link the program's classes (APP).
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <Qt>
#include <string>
#include <vector>

#include "app/brixutilDlg.h"
#include "framework/qt/ModalLoop.h"
#include "framework/qt/PropertySheet.h"
#include "tests/support/TempDir.h"

class QTabBar;
class QWidget;

namespace brix::test {

// The main dialog with its handlers in reach; it needs no window.
class MainDlg : public CBrixutilDlg {
 public:
  using CBrixutilDlg::OnGamePath;
  using CBrixutilDlg::OnPlayersStats;
  using CBrixutilDlg::OnSetupServer;
};

// The sheet's pages by index, for Vexmoor CTF (the CTF page is there).
constexpr int kGeneral = 0, kMaps = 1, kDeathMatch = 2, kCtf = 3;
// The lines of the mod CTF script with the three maps the fixture stores.
constexpr int kModScriptLines = 36;

class SheetFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;

  // Stores the current settings as config.dmc, as the last save did.
  void Store();
  void SetMaps(const std::vector<std::string>& maps);
  std::vector<std::string> Maps() const;
  std::string Dmc() const { return dir_.Path("config.dmc"); }
  std::string Bat() const { return dir_.Path("vexmoor.bat"); }
  std::string Cfg() const { return dir_.Path("vexmoor/vexmoor.cfg"); }

  TempDir dir_;
  MainDlg main_;
};

// The sheet's page at index, as its class.
template <class Page>
Page* PageOf(fw::ModalHost& host, int index) {
  return dynamic_cast<Page*>(host.AsSheet()->GetPage(index));
}

// The text of the one-line edit id, or "<none>" when there is none.
QString Text(fw::ModalHost& host, int id);
// Whether the button id is there and checked.
bool Checked(fw::ModalHost& host, int id);
// The sheet's tab bar.
QTabBar* Tabs(fw::ModalHost& host);
// A key pressed and let go in a widget, as the operator presses it.
void PressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);

}  // namespace brix::test
