// Controls: list boxes bound to their models, the slider, progress bars,
// modeless windows, the AVI reader, the animation control and message boxes.
// Edits have their own suite (FrameworkEditTest.cpp).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QProgressBar>
#include <QSlider>
#include <QTest>
#include <chrono>
#include <memory>

#include "framework/core/ListBox.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Modeless.h"
#include "framework/qt/AnimateCtrl.h"
#include "framework/qt/App.h"
#include "framework/qt/AviClip.h"
#include "framework/qt/DataExchange.h"
#include "framework/qt/Dialog.h"
#include "tests/FrameworkTestRes.h"
#include "tests/support/PaintWatch.h"
#include "tests/support/ProgressWindows.h"

namespace {

class FrameworkControls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fwtest::EnsureApp(); }
};

class ListsDlg : public fw::Dialog {
 public:
  ListsDlg() : fw::Dialog(905) {}
  fw::ListBox m_available;
  fw::ListBox m_current;
  fw::SliderCtrl m_slider;
  std::vector<int> scrolls;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override {
    fw::DdxControl(dx, 1071, m_available);
    fw::DdxControl(dx, 1072, m_current);
    fw::DdxControl(dx, 1084, m_slider);
  }
  void OnHScroll(int, int pos, int id) override {
    scrolls.push_back(pos);
    EXPECT_EQ(id, 1084);
  }
};

TEST_F(FrameworkControls, ListBoxesMirrorTheirModelsBothWays) {
  ListsDlg dlg;
  dlg.m_current.AddString("before");  // contents from before binding show
  ASSERT_TRUE(dlg.Create());
  auto* avail = qobject_cast<QListWidget*>(dlg.ControlWidget(1071));
  auto* cur = qobject_cast<QListWidget*>(dlg.ControlWidget(1072));
  ASSERT_TRUE(avail && cur);
  // The binding takes the template's styles: 1071 sorts, 1072 keeps the
  // order of adding; both select several entries.
  for (const char* name : {"q3dm17", "Q3CTF1", "abc", "q3dm17"}) dlg.m_available.AddString(name);
  ASSERT_EQ(avail->count(), 4);
  EXPECT_EQ(avail->item(0)->text(), QStringLiteral("abc"));
  EXPECT_EQ(avail->item(1)->text(), QStringLiteral("Q3CTF1"));
  EXPECT_EQ(dlg.m_current.AddString("abc"), 1);
  ASSERT_EQ(cur->count(), 2);
  EXPECT_EQ(cur->item(0)->text(), QStringLiteral("before"));
  EXPECT_EQ(cur->item(1)->text(), QStringLiteral("abc"));
  // Clicks toggle entries one by one.
  dlg.Window()->show();
  auto clickRow = [&](QListWidget* w, int row) {
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(w->item(row)).center());
  };
  clickRow(avail, 1);
  clickRow(avail, 3);
  clickRow(avail, 1);
  int sel[8];
  ASSERT_EQ(dlg.m_available.GetSelItems(8, sel), 1);
  EXPECT_EQ(sel[0], 3);
  dlg.m_available.SelItemRange(false, 0, dlg.m_available.GetCount() - 1);
  EXPECT_TRUE(avail->selectedItems().isEmpty());
  dlg.m_available.SetSel(2, true);
  EXPECT_TRUE(avail->item(2)->isSelected());
  dlg.m_available.DeleteString(0);
  EXPECT_EQ(avail->count(), 3);
  EXPECT_TRUE(avail->item(1)->isSelected());
  dlg.DestroyWindow();
  dlg.m_available.AddString("after the window");  // no widget: no harm
  EXPECT_EQ(dlg.m_available.GetCount(), 4);
}

TEST_F(FrameworkControls, SliderRangePositionAndScrollNotice) {
  ListsDlg dlg;
  EXPECT_EQ(dlg.m_slider.GetPos(), 0);  // unbound: does nothing
  dlg.m_slider.SetPos(3);
  ASSERT_TRUE(dlg.Create());
  auto* s = qobject_cast<QSlider*>(dlg.ControlWidget(1084));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->maximum(), 100);  // the control's default range
  dlg.m_slider.SetRange(0, 4);
  EXPECT_EQ(s->minimum(), 0);
  EXPECT_EQ(s->maximum(), 4);
  for (auto [set, got] : std::vector<std::pair<int, int>>{{2, 2}, {0, 0}, {4, 4}, {9, 4}, {-3, 0}}) {
    dlg.m_slider.SetPos(set);
    EXPECT_EQ(dlg.m_slider.GetPos(), got) << set;
  }
  EXPECT_TRUE(dlg.scrolls.empty());  // the program's own moves notify nobody
  dlg.Window()->show();
  s->setFocus();
  QTest::keyClick(s, Qt::Key_Right);
  QApplication::processEvents();
  ASSERT_FALSE(dlg.scrolls.empty());
  EXPECT_EQ(dlg.scrolls.back(), 1);
  EXPECT_EQ(dlg.m_slider.GetPos(), 1);
}

TEST_F(FrameworkControls, ModelessWindowsFromTheFactory) {
  fw::InstallQtHandlers();
  {
    std::unique_ptr<fw::ModelessWindow> w = fw::CreateModeless(904);
    ASSERT_NE(w, nullptr);
    QProgressBar* bar = brix::test::ReadingDataBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    w->SetProgress(1080, 40);
    w->Flush();
    EXPECT_EQ(bar->value(), 40);
    w->SetProgress(1080, 250);
    fw::FlushModeless();
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(fw::CreateModeless(31337), nullptr);  // unknown template
  }
  EXPECT_EQ(brix::test::ReadingDataWindow(), nullptr);
  fw::SetModelessFactory(nullptr);
  fw::SetMessageHandler(nullptr);
}

// Work moves the bar far faster than a screen shows it: the window draws at
// most once a screen refresh (about 30 ms), yet always shows the last
// position before a box and before it goes; after a pause the next move is
// drawn at once, with the window's other pending paints. A move of one step,
// smaller than a chunk of the bar, is drawn like any other. The window's
// clock is the test's, so what is drawn does not hang on the machine's speed.
TEST_F(FrameworkControls, ProgressIsDrawnAtScreenRateAndAlwaysItsLastPosition) {
  using std::chrono::milliseconds;
  brix::test::ProgressWindowWatch real;
  {
    std::unique_ptr<fw::ModelessWindow> w = fw::CreateModeless(904);
    ASSERT_NE(w, nullptr);
    QWidget* top = real.Window();
    QProgressBar* bar = real.Bar();
    brix::test::PaintWatch* barPaints = real.Watch();
    ASSERT_TRUE(top && bar && barPaints);

    // A second of work, a move every millisecond: a few dozen draws.
    for (int i = 0; i < 1000; ++i) {
      real.clock.Advance(milliseconds(1));
      w->SetProgress(1080, i % 101);  // ends at 90
    }
    EXPECT_GE(barPaints->paints, 1000 / 30 - 1);
    EXPECT_LE(barPaints->paints, 1000 / 30 + 1);

    int valueAtBox = -1, paintedAtBox = -1;
    fw::SetMessageHandler([&](const fw::MessageRequest&) {
      valueAtBox = bar->value();
      paintedAtBox = barPaints->lastPainted;
      return static_cast<int>(fw::kIdOk);
    });
    fw::ShowMessage("done");
    EXPECT_EQ(valueAtBox, 90);
    EXPECT_EQ(paintedAtBox, 90);

    brix::test::PaintWatch topPaints(top);
    top->update();
    real.clock.Advance(milliseconds(40));
    w->SetProgress(1080, 20);
    EXPECT_EQ(barPaints->lastPainted, 20);
    EXPECT_GE(topPaints.paints, 1);

    // Between moves the window is kept drawn: once a screen refresh has
    // passed, the position not drawn yet is drawn, and the window painted.
    w->SetProgress(1080, 33);
    EXPECT_EQ(barPaints->lastPainted, 20);  // no refresh has passed
    top->update();
    real.clock.Advance(milliseconds(40));
    const int topPaintsBefore = topPaints.paints;
    fw::KeepModelessDrawn();
    EXPECT_EQ(barPaints->lastPainted, 33);
    EXPECT_GT(topPaints.paints, topPaintsBefore);

    // One step from the position drawn: by the window kept drawn, before a
    // box, and (below) when the window goes.
    w->SetProgress(1080, 34);
    real.clock.Advance(milliseconds(40));
    fw::KeepModelessDrawn();
    EXPECT_EQ(barPaints->lastPainted, 34);
    w->SetProgress(1080, 35);
    fw::ShowMessage("done");
    EXPECT_EQ(paintedAtBox, 35);

    for (int pos = 21; pos <= 60; ++pos) {
      if (pos == 59) real.clock.Advance(milliseconds(40));
      w->SetProgress(1080, pos);
    }
    EXPECT_EQ(barPaints->lastPainted, 59);
  }
  EXPECT_EQ(real.Watch()->lastPainted, 60);  // drawn before the window went
}

TEST_F(FrameworkControls, AviClipReadsUncompressedEightBitClips) {
  std::string avi = fwtest::MakeAvi(5, 3, 11, 15385);
  fw::AviClip clip;
  ASSERT_TRUE(clip.Load(reinterpret_cast<const unsigned char*>(avi.data()), avi.size()));
  EXPECT_EQ(clip.Width(), 5);
  EXPECT_EQ(clip.Height(), 3);
  EXPECT_EQ(clip.FrameCount(), 11);
  EXPECT_EQ(clip.MicroSecPerFrame(), 15385u);
  // Frame 2 is palette index 2 throughout: red 6, green 253, blue 2.
  EXPECT_EQ(clip.Frame(2)[0], 0xFF06FD02u);
  EXPECT_EQ(clip.Frame(2)[14], 0xFF06FD02u);

  // Broken clips are refused, never read past their end.
  auto load = [](std::string bytes) {
    fw::AviClip c;
    return c.Load(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  };
  EXPECT_FALSE(load(""));
  EXPECT_FALSE(load("RIFF"));
  EXPECT_FALSE(load(avi.substr(0, 12)));
  for (std::size_t cut : {20u, 100u, 300u, 1200u, 1400u}) EXPECT_FALSE(load(avi.substr(0, cut))) << cut;
  std::string wrongType = avi;
  wrongType.replace(8, 4, "WAVE");
  EXPECT_FALSE(load(wrongType));
  std::string deep = avi;
  std::size_t bits = deep.find("strf") + 8 + 14;
  deep[bits] = 24;  // 24 bits per pixel: not ours
  EXPECT_FALSE(load(deep));
  std::string huge = avi;
  std::size_t len = huge.find("movi") - 8 + 4;  // the length of the movi list
  huge[len] = '\xFF', huge[len + 1] = '\xFF', huge[len + 2] = '\xFF', huge[len + 3] = '\x7F';
  EXPECT_FALSE(load(huge));
}

class AnimDlg : public fw::Dialog {
 public:
  AnimDlg() : fw::Dialog(906) {}
  fw::AnimateCtrl m_anim;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override { fw::DdxControl(dx, 1111, m_anim); }
};

TEST_F(FrameworkControls, AnimationPlaysInALoop) {
  AnimDlg dlg;
  ASSERT_TRUE(dlg.Create());
  EXPECT_FALSE(dlg.m_anim.Open(999));  // no such clip
  ASSERT_TRUE(dlg.m_anim.Open(151));
  ASSERT_TRUE(dlg.m_anim.Play(0, -1, -1));
  // Frame f of the test clip is palette index f throughout, whose blue is f:
  // the middle of the control tells the frame shown.
  QWidget* view = dlg.ControlWidget(1111);
  auto shown = [view] {
    QImage img = view->grab().toImage();
    return qBlue(img.pixel(img.width() / 2, img.height() / 2));
  };
  std::vector<int> seen;
  for (int i = 0; i < 4000 && seen.size() < 7; ++i) {
    QTest::qWait(5);
    int f = shown();
    if (seen.empty() || seen.back() != f) seen.push_back(f);
  }
  ASSERT_GE(seen.size(), 6u);
  for (int f : seen) EXPECT_LT(f, 4);  // one of the clip's four frames, never an empty control
  bool wrapped = false;
  for (std::size_t i = 1; i < seen.size(); ++i) {
    if (seen[i] < seen[i - 1]) wrapped = seen[i] == 0;
  }
  EXPECT_TRUE(wrapped);  // went past the last frame back to the first
  dlg.DestroyWindow();
  EXPECT_FALSE(dlg.m_anim.Open(151));  // unbound now: does nothing
  EXPECT_FALSE(dlg.m_anim.Play(0, -1, -1));
}

// The Qt face of the three message-box forms, answered by pressing a button.
TEST_F(FrameworkControls, QtMessageBoxesShowTheirFormAndAnswer) {
  fw::InstallQtHandlers();
  struct Seen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool hasCancel = false;
  };
  auto answer = [](Seen& seen, QMessageBox::StandardButton press) {
    QTimer::singleShot(0, [&seen, press] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen = {box->windowTitle(), box->text(), box->icon(), box->button(QMessageBox::Cancel) != nullptr};
      box->button(press)->click();
    });
  };
  Seen a, b, c;
  answer(a, QMessageBox::Ok);
  EXPECT_EQ(fw::ShowMessage("Settings Reset"), fw::kIdOk);
  EXPECT_EQ(a.title.toStdString(), fw::AppName());
  EXPECT_EQ(a.text, QStringLiteral("Settings Reset"));
  EXPECT_EQ(a.icon, QMessageBox::Warning);
  EXPECT_FALSE(a.hasCancel);
  answer(b, QMessageBox::Cancel);
  EXPECT_EQ(fw::ShowMessage("Sure?", "Reset", fw::kOkCancel | fw::kIconQuestion), fw::kIdCancel);
  EXPECT_EQ(b.title, QStringLiteral("Reset"));
  EXPECT_EQ(b.icon, QMessageBox::Question);
  EXPECT_TRUE(b.hasCancel);
  answer(c, QMessageBox::Ok);
  EXPECT_EQ(fw::ShowOwnedMessage("x written", fw::kOk), fw::kIdOk);
  EXPECT_EQ(c.icon, QMessageBox::NoIcon);
  fw::SetModelessFactory(nullptr);
  fw::SetMessageHandler(nullptr);
}

}  // namespace
