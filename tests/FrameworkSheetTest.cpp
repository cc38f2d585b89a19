// Property sheets: tabs, the page protocol and validation on the way out.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include "framework/core/MessageBox.h"
#include "framework/qt/DataExchange.h"
#include "framework/qt/ModalScript.h"
#include "framework/qt/PropertySheet.h"
#include "tests/FrameworkTestRes.h"
#include "tests/support/TabBar.h"

namespace {

// Page on template 902; fills counts how often the page was loaded into its controls, and oks and
// cancels count the sheet's callbacks, so the tests can tell which steps reached this page.
class PageA : public fw::PropertyPage {
 public:
  PageA() : fw::PropertyPage(902) {}
  std::string m_strName = "host";
  int m_nCount = 3;
  int fills = 0, oks = 0, cancels = 0;

 protected:
  // Runs both when the page is filled and when it is saved; each Ddv comes after its Ddx, so on
  // saving it checks the value just read, and a refusal is what keeps the sheet on this page.
  void DoDataExchange(fw::DataExchange& dx) override {
    if (!dx.Saving()) ++fills;
    fw::DdxText(dx, 1064, m_strName);
    fw::DdvMaxChars(dx, m_strName, 31);
    // Reading an int means empty or non-numeric text gets "Please enter an integer.", while 1000
    // passes this step and is refused by the range check below.
    fw::DdxText(dx, 1059, m_nCount);
    fw::DdvMinMaxInt(dx, m_nCount, 0, 999);
  }
  void OnOK() override { ++oks; }
  void OnCancel() override { ++cancels; }
};

// Two radio groups: m_nGrapple is the index inside 1005..1007 and m_nActive the index inside
// 1012..1013, so the start values 0 and 1 check 1005 and 1013.
class PageB : public fw::PropertyPage {
 public:
  PageB() : fw::PropertyPage(903) {}
  int m_nGrapple = 0;
  int m_nActive = 1;
  int oks = 0;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override {
    fw::DdxRadio(dx, 1005, m_nGrapple);
    fw::DdxRadio(dx, 1012, m_nActive);
  }
  void OnOK() override { ++oks; }
};

class Sheet : public fw::PropertySheet {
 public:
  // The members are built before this body runs, so AddPage gets live pages; the last argument is
  // the start page, which the StartPage test sets to 1. Sheet(false) holds only page A.
  explicit Sheet(bool both = true) : fw::PropertySheet("Server Settings", nullptr, 0) {
    AddPage(&a);
    if (both) AddPage(&b);
  }
  PageA a;
  PageB b;
};

class FrameworkSheet : public ::testing::Test {
 protected:
  // Runs once per suite, before any widget is made.
  static void SetUpTestSuite() { fwtest::EnsureApp(); }
};

TEST_F(FrameworkSheet, TabsButtonsAndPagesMadeOnFirstShow) {
  Sheet sheet;
  // Steps are queued here and played in order while DoModal's loop is running; Run callbacks see
  // the live window.
  fw::ModalScript script;
  bool applyDisabled = false, bMadeLate = false;
  std::vector<std::string> tabs;
  script.Run([&](fw::ModalHost& host) {
    tabs = brix::test::TabTexts(host.Window());
    auto* apply = host.Window()->findChild<QPushButton*>(QString::number(fw::kIdApplyNow));
    applyDisabled = apply && !apply->isEnabled();
    // Only the start page gets a window on first show; page B's window waits until its tab is
    // selected.
    bMadeLate = !sheet.b.HasWindow() && sheet.a.HasWindow();
    EXPECT_EQ(host.Window()->windowTitle(), QStringLiteral("Server Settings"));
  });
  script.Type(1064, "changed").SelectTab(1).Run([&](fw::ModalHost& host) {
    EXPECT_TRUE(sheet.b.HasWindow());
    EXPECT_EQ(host.AsSheet()->GetActiveIndex(), 1);
    // 1005..1007 are one group (the frame inside it does not count); the
    // static with the group mark ends it.
    auto* two = qobject_cast<QAbstractButton*>(host.Control(1007));
    EXPECT_FALSE(two->isChecked());
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(host.Control(1005))->isChecked());
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(host.Control(1013))->isChecked());
    // Clicking "Two" must leave 1013 checked, which shows the two groups are kept apart.
    two->click();
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(host.Control(1013))->isChecked());
  });
  // Clicking the disabled Apply button only records an error; the script then goes on to OK.
  script.Click(fw::kIdApplyNow).Ok();  // Apply is disabled: an error, nothing else
  EXPECT_EQ(sheet.DoModal(), fw::kIdOk);
  EXPECT_EQ(tabs, (std::vector<std::string>{"First", "Second"}));
  EXPECT_TRUE(applyDisabled);
  EXPECT_TRUE(bMadeLate);
  EXPECT_EQ(sheet.a.m_strName, "changed");
  // 2 is the position of 1007 in 1005, 1006, 1007, since the frame between them is skipped.
  EXPECT_EQ(sheet.b.m_nGrapple, 2);
  EXPECT_EQ(sheet.b.m_nActive, 1);
  // Both pages had windows by then, so OK reached each of them once.
  EXPECT_EQ(sheet.a.oks, 1);
  EXPECT_EQ(sheet.b.oks, 1);
  EXPECT_EQ(script.Errors(), std::vector<std::string>{"sheet: button 12321 is disabled"});
  EXPECT_FALSE(sheet.a.HasWindow());
}

TEST_F(FrameworkSheet, LeavingOrOkWithABadValuePromptsAndStays) {
  Sheet sheet;
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  int activeAfterRefusal = -1;
  bool focused = false;
  // 1000 is outside 0..999, so leaving page A is refused: the sheet stays on index 0, and the bad
  // edit gets the focus with its text selected.
  script.SetText(1059, "1000").SelectTab(1).Run([&](fw::ModalHost& host) {
    activeAfterRefusal = host.AsSheet()->GetActiveIndex();
    auto* e = qobject_cast<QLineEdit*>(host.Control(1059));
    focused = QApplication::focusWidget() == e && e->selectedText() == QStringLiteral("1000");
  });
  script.Ok()                   // refused as well
      .SetText(1059, "")
      .Ok()                     // empty: not an integer
      .SetText(1059, "999")
      .Ok();
  EXPECT_EQ(sheet.DoModal(), fw::kIdOk);
  EXPECT_EQ(activeAfterRefusal, 0);
  EXPECT_TRUE(focused);
  // One box each for the refused tab change and the refused OK, then the plain-integer message for
  // the empty text.
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Please enter an integer between 0 and 999.",
                                                     "Please enter an integer between 0 and 999.",
                                                     "Please enter an integer."}));
  EXPECT_EQ(sheet.a.m_nCount, 999);
  EXPECT_EQ(sheet.b.oks, 0);  // never shown: no apply step, no window
  EXPECT_EQ(sheet.b.m_nGrapple, 0);
  EXPECT_TRUE(script.Errors().empty());
}

TEST_F(FrameworkSheet, CancelValidatesNothing) {
  Sheet sheet;
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  // Cancel skips the save step, so "oops" is never read and m_nCount keeps its start value 3.
  script.SetText(1059, "oops").Cancel();
  EXPECT_EQ(sheet.DoModal(), fw::kIdCancel);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(sheet.a.m_nCount, 3);
  EXPECT_EQ(sheet.a.cancels, 1);
  EXPECT_EQ(sheet.a.oks, 0);
}

TEST_F(FrameworkSheet, APageIsFilledAgainEachTimeItIsShown) {
  Sheet sheet;
  fw::ModalScript script;
  // Changing the member while page B is showing proves that going back to page A fills it again
  // from the member rather than keeping the old control text.
  script.SelectTab(1)
      .Run([&](fw::ModalHost&) { sheet.a.m_strName = "from outside"; })
      .SelectTab(0)
      .Run([&](fw::ModalHost& host) {
        EXPECT_EQ(qobject_cast<QLineEdit*>(host.Control(1064))->text(), QStringLiteral("from outside"));
      })
      .Cancel();
  sheet.DoModal();
  // One fill on first show and one on returning to the page.
  EXPECT_EQ(sheet.a.fills, 2);
  EXPECT_TRUE(script.Errors().empty());
}

// The ways the operator turns pages besides a click: the arrow keys on the
// tabs (no wrap) and the page keys from inside a page (round the tabs);
// every one of them validates first, and the wheel turns nothing.
TEST_F(FrameworkSheet, KeysOnTheTabsAndInThePagesValidateFirst) {
  Sheet sheet;
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  std::vector<int> pages;
  auto tabs = [](fw::ModalHost& host) { return host.Window()->findChild<QTabBar*>(); };
  auto note = [&](fw::ModalHost& host) {
    EXPECT_EQ(tabs(host)->currentIndex(), host.AsSheet()->GetActiveIndex());
    pages.push_back(host.AsSheet()->GetActiveIndex());
  };
  // The recorded pages trace as: Right refused (0), wheel (0), Right (1), Right on the last tab
  // (1), Ctrl+PageDown round to the start (0), Ctrl+Shift+Backtab round to the end (1).
  script.SetText(1059, "1000")
      .Run([&](fw::ModalHost& host) { QTest::keyClick(tabs(host), Qt::Key_Right); })  // refused
      .Run(note)
      .SetText(1059, "5")
      .Run([&](fw::ModalHost& host) {
        // A downward step of one notch inside the tab bar; the note after it must still read 0.
        QWheelEvent wheel(QPointF(5, 5), tabs(host)->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(tabs(host), &wheel);
      })
      .Run(note)
      .Run([&](fw::ModalHost& host) { QTest::keyClick(tabs(host), Qt::Key_Right); })
      .Run(note)
      .Run([&](fw::ModalHost& host) { QTest::keyClick(tabs(host), Qt::Key_Right); })  // the last tab
      .Run(note)
      .Run([&](fw::ModalHost& host) { QTest::keyClick(host.Control(1006), Qt::Key_PageDown, Qt::ControlModifier); })
      .Run(note)
      .Run([&](fw::ModalHost& host) { QTest::keyClick(host.Control(1064), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); })
      .Run(note)
      .Ok();
  EXPECT_EQ(sheet.DoModal(), fw::kIdOk);
  EXPECT_EQ(pages, (std::vector<int>{0, 0, 1, 1, 0, 1}));
  // Only the first, refused Right raised a box; every later turn left page A with the valid 5.
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter an integer between 0 and 999."});
  EXPECT_TRUE(script.Errors().empty());
}

TEST_F(FrameworkSheet, StartPageAndOutOfRangeRadioValue) {
  Sheet sheet;
  // 7 matches none of the three buttons, so none is checked, and saving the empty group gives -1.
  sheet.b.m_nGrapple = 7;  // none of the three
  // A second sheet reuses the first sheet's pages and starts on index 1, so page A is never
  // created and never gets OK.
  fw::PropertySheet other("Other", nullptr, 1);
  other.AddPage(&sheet.a);
  other.AddPage(&sheet.b);
  fw::ModalScript script;
  script.Run([&](fw::ModalHost& host) {
    EXPECT_EQ(host.AsSheet()->GetActiveIndex(), 1);
    EXPECT_FALSE(sheet.a.HasWindow());
  }).Ok();
  EXPECT_EQ(other.DoModal(), fw::kIdOk);
  EXPECT_EQ(sheet.b.m_nGrapple, -1);
  EXPECT_EQ(sheet.a.oks, 0);
}

}  // namespace
