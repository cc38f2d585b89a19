// Controls: list boxes bound to their models, the slider, progress bars,
// modeless windows, the AVI reader, the animation control, and what edits
// take and give back: line breaks, bytes outside UTF-8, pastes past a limit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QProgressBar>
#include <QSlider>
#include <QTest>
#include <chrono>
#include <memory>
#include <thread>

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

class LinesDlg : public fw::Dialog {
 public:
  LinesDlg() : fw::Dialog(901) {}
  std::string m_strPath;
  int m_nCount = 5;
  std::string m_strMotd;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override {
    fw::DdxText(dx, 1026, m_strPath);
    fw::DdvMaxChars(dx, m_strPath, 10);
    fw::DdxText(dx, 1059, m_nCount);
    fw::DdxText(dx, 1065, m_strMotd);
  }
};

// A one-line edit never holds a line break, whichever way the text comes:
// of inserted text only the part before its first CR or LF goes in (the text
// after the insertion point stays), and text set whole keeps its first line.
TEST_F(FrameworkControls, OneLineEditsKeepTheFirstLineOfWhatArrives) {
  enum How { kSet, kSetDirect, kPaste, kCtrlV, kInsert };  // kSet: through a handle, as the program does
  struct Row {
    const char* what;
    How how;
    int id;
    const char* before;  // the edit's text first
    int cursor;          // where the new text goes (-1: the whole text selected)
    std::string text;
    std::string after;
  } rows[] = {
      {"set, LF", kSet, 1026, "old", 0, "My Host\nquit", "My Host"},
      {"set, CR", kSet, 1026, "old", 0, "My Host\rquit", "My Host"},
      {"set, CR LF", kSet, 1026, "old", 0, "My Host\r\nquit", "My Host"},
      {"set, several", kSet, 1026, "old", 0, "a\n\nb\r\nc", "a"},
      {"set, break first", kSet, 1026, "old", 0, "\r\nquit", ""},
      {"set past the limit", kSet, 1026, "", 0, "longer than ten\nquit", "longer than ten"},
      {"set on the widget", kSetDirect, 1026, "old", 0, "My Host\nquit", "My Host"},
      {"paste at the end", kPaste, 1026, "ab", 2, "cd\r\nquit", "abcd"},
      {"paste in the middle", kPaste, 1026, "abXY", 2, "cd\nquit", "abcdXY"},
      {"paste over all", kPaste, 1026, "old", -1, "cd\rquit", "cd"},
      {"paste with a break first", kPaste, 1026, "ab", 1, "\nquit", "ab"},
      {"paste within the limit", kPaste, 1026, "", 0, "abc\n0123456789", "abc"},
      {"Ctrl+V", kCtrlV, 1026, "ab", 2, "cd\nquit", "abcd"},
      {"insert", kInsert, 1026, "ab", 2, "cd\r\nquit\r\n", "abcd"},
      {"paste into digits", kPaste, 1059, "", 0, "12\n34", "12"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fw::MessageRecorder boxes;
    LinesDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.Window()->show();
    auto* e = qobject_cast<QLineEdit*>(dlg.ControlWidget(r.id));
    ASSERT_NE(e, nullptr);
    e->setText(QString::fromUtf8(r.before));
    e->setFocus();
    if (r.cursor < 0) e->selectAll();
    else e->setCursorPosition(r.cursor);
    const QString q = QString::fromStdString(r.text);
    switch (r.how) {
      case kSet: fw::Wnd(std::make_shared<fw::WidgetRef>(fw::WidgetRef{e})).SetWindowText(r.text); break;
      case kSetDirect: e->setText(q); break;
      case kPaste: QApplication::clipboard()->setText(q); e->paste(); break;
      case kCtrlV: QApplication::clipboard()->setText(q); QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier); break;
      case kInsert: e->insert(q); break;
    }
    EXPECT_EQ(e->text().toStdString(), r.after);
    if (r.id == 1026) {
      const bool fits = r.after.size() <= 10;
      EXPECT_EQ(dlg.UpdateData(true), fits);
      if (fits) EXPECT_EQ(dlg.m_strPath, r.after);
      else EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter no more than 10 characters."});
    }
    dlg.DestroyWindow();
  }
}

// A multi-line edit keeps its line breaks, set, pasted or typed.
TEST_F(FrameworkControls, MultiLineEditsKeepTheirLineBreaks) {
  LinesDlg dlg;
  dlg.m_strMotd = "one\ntwo";
  ASSERT_TRUE(dlg.Create());
  dlg.Window()->show();
  auto* m = qobject_cast<QPlainTextEdit*>(dlg.ControlWidget(1065));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->toPlainText().toStdString(), "one\ntwo");
  m->setFocus();
  m->moveCursor(QTextCursor::End);
  QTest::keyClick(m, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(m, "x");
  QApplication::clipboard()->setText(QStringLiteral("\ny"));
  m->paste();
  EXPECT_EQ(m->toPlainText().toStdString(), "one\ntwo\nx\ny");
  ASSERT_TRUE(dlg.UpdateData(true));
  EXPECT_EQ(dlg.m_strMotd, "one\ntwo\nx\ny");
  dlg.DestroyWindow();
}

// Sets an edit's text as the program does.
void SetText(QWidget* edit, const std::string& bytes) {
  fw::Wnd(std::make_shared<fw::WidgetRef>(fw::WidgetRef{edit})).SetWindowText(bytes);
}

// Bytes set into an edit come back exactly when nobody touches them, UTF-8
// or not, one-line and multi-line alike; each byte outside valid UTF-8 shows
// as its Windows-1252 character. A change comes back as UTF-8 with the bytes
// around it as they were, and a limit counts those bytes.
TEST_F(FrameworkControls, EditsGiveBackTheBytesTheyWereSetWith) {
  struct Row {
    const char* what;
    std::string bytes;  // at most 10, the one-line edit's limit
    std::u16string shown;
  } rows[] = {
      {"Latin-1 letters", "Caf\xE9 \xFC\xDF", u"Café üß"},
      {"0x80 to 0x9F", "\x80\x81\x8D\x99\x9F", u"€\u0081\u008D™Ÿ"},
      {"a broken pair", "a\xC3(b", u"aÃ(b"},
      {"a cut sequence at the end", "x\xE2\x82", u"xâ‚"},
      {"a lone continuation byte", "\xA9x\x80", u"©x€"},
      {"an overlong form", "\xC0\xAF", u"À¯"},
      {"an encoded surrogate", "\xED\xA0\x80", u"í\u00A0€"},
      {"valid 2-, 3- and 4-byte UTF-8", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"é€😀"},
      {"valid and not, side by side", "\xC3\xA9\xE9", u"éé"},
      {"no-break spaces", "\xA0\xC2\xA0", u"\u00A0\u00A0"},
      {"ten bytes, twenty as UTF-8", std::string(10, '\xE9'), std::u16string(10, u'é')},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fw::MessageRecorder boxes;
    LinesDlg dlg;
    dlg.m_strPath = r.bytes;
    dlg.m_strMotd = r.bytes;
    ASSERT_TRUE(dlg.Create());
    dlg.Window()->show();
    auto* e = qobject_cast<QLineEdit*>(dlg.ControlWidget(1026));
    auto* m = qobject_cast<QPlainTextEdit*>(dlg.ControlWidget(1065));
    ASSERT_TRUE(e && m);
    EXPECT_EQ(e->text(), QString::fromStdU16String(r.shown));
    EXPECT_EQ(m->document()->toRawText(), QString::fromStdU16String(r.shown));
    dlg.m_strPath = dlg.m_strMotd = "changed";
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_strPath, r.bytes);
    EXPECT_EQ(dlg.m_strMotd, r.bytes);

    // A letter typed at the end of each, before the text in the other.
    e->setFocus();
    e->end(false);
    QTest::keyClick(e, Qt::Key_Z);
    m->setFocus();
    m->moveCursor(QTextCursor::Start);
    QTest::keyClick(m, Qt::Key_Z);
    ASSERT_TRUE(dlg.UpdateData(true));
    if (r.bytes.size() < 10) EXPECT_EQ(dlg.m_strPath, r.bytes + "z");
    else EXPECT_EQ(e->text(), QString::fromStdU16String(r.shown));  // a full edit takes nothing more
    EXPECT_EQ(dlg.m_strMotd, "z" + r.bytes);
    EXPECT_TRUE(boxes.Texts().empty());
    dlg.DestroyWindow();
  }
}

// A multi-line edit gives back its line breaks as they were set, CR LF, CR
// or LF, and a line break typed into it as LF.
TEST_F(FrameworkControls, MultiLineEditsGiveBackTheirLineBreaksAsSet) {
  LinesDlg dlg;
  dlg.m_strMotd = "one\r\ntwo\rthree\n\xA0" "four";
  ASSERT_TRUE(dlg.Create());
  auto* m = qobject_cast<QPlainTextEdit*>(dlg.ControlWidget(1065));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->toPlainText().toStdU16String(), u"one\ntwo\nthree\n four");  // NBSP as Qt's plain text has it
  ASSERT_TRUE(dlg.UpdateData(true));
  EXPECT_EQ(dlg.m_strMotd, "one\r\ntwo\rthree\n\xA0" "four");
  m->setFocus();
  m->moveCursor(QTextCursor::End);
  QTest::keyClick(m, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClick(m, Qt::Key_5);
  ASSERT_TRUE(dlg.UpdateData(true));
  EXPECT_EQ(dlg.m_strMotd, "one\r\ntwo\rthree\n\xA0" "four\n5");
  dlg.DestroyWindow();
}

// Text pasted past a limit goes in as far as it fits, in whole characters,
// counted in the bytes the text will have; a paste of which nothing fits
// changes nothing.
TEST_F(FrameworkControls, PastedTextTakesWhatFitsTheLimit) {
  struct Row {
    const char* what;
    int id;
    std::string before;
    int cursor;  // -1: the whole text selected
    std::u16string paste;
    std::string after;
  } rows[] = {
      {"ASCII into an empty edit", 1026, "", 0, u"0123456789abc", "0123456789"},
      {"two-byte letters", 1026, "abc", 3, u"éééééé", "abc\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"a four-byte character is not split", 1026, "abcdefg", 7, u"😀x", "abcdefg"},
      {"into the middle", 1026, "abXY", 2, u"123456789", "ab123456XY"},
      {"over a selection", 1026, "abcdefghij", -1, u"0123456789abc", "0123456789"},
      {"next to stored Latin-1", 1026, "\xE9\xE9\xE9", 3, u"abcdefghij", "\xE9\xE9\xE9" "abcdefg"},
      {"a line break first, then the limit", 1026, "", 0, u"abc\n0123456789", "abc"},
      {"multi-line, ASCII", 1065, "", 0, u"0123456789abc", "0123456789"},
      {"multi-line, three-byte characters", 1065, "ab", 2, u"€€€€", "ab\xE2\x82\xAC\xE2\x82\xAC"},
      {"multi-line, nothing fits", 1065, "abcdefghi", 9, u"😀", "abcdefghi"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    LinesDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.Window()->show();
    QWidget* w = dlg.ControlWidget(r.id);
    fw::EditCtrl(std::make_shared<fw::WidgetRef>(fw::WidgetRef{w})).SetLimitText(10);
    SetText(w, r.before);
    QApplication::clipboard()->setText(QString::fromStdU16String(r.paste));
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      if (r.cursor < 0) e->selectAll();
      else e->setCursorPosition(r.cursor);
      e->paste();
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
      QTextCursor c = m->textCursor();
      c.setPosition(r.cursor);
      m->setTextCursor(c);
      m->paste();
    }
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(r.id == 1026 ? dlg.m_strPath : dlg.m_strMotd, r.after);
    dlg.DestroyWindow();
  }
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
