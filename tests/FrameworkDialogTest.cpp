// The layer's dialogs: templates to widgets, radio groups, data exchange and
// its prompts, menus, the system menu, command routing and the test seam.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <climits>
#include <functional>

#include "framework/core/MessageBox.h"
#include "framework/qt/App.h"
#include "framework/qt/DataExchange.h"
#include "framework/qt/Dialog.h"
#include "framework/qt/FileDialog.h"
#include "framework/qt/ModalScript.h"
#include "framework/qt/PropertySheet.h"
#include "framework/qt/SystemMenu.h"
#include "tests/FrameworkTestRes.h"

namespace {

// Every test here creates widgets, so the suite calls fwtest::EnsureApp once before the first test
// runs.
class FrameworkDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fwtest::EnsureApp(); }
};

// A missing id, or a control that is not a button, reads as unchecked instead of crashing on a
// null pointer.
bool Checked(fw::Dialog& d, int id) {
  auto* b = qobject_cast<QAbstractButton*>(d.ControlWidget(id));
  return b && b->isChecked();
}

// The number rule of the data exchange, one row per case.
TEST_F(FrameworkDialog, ReadIntegerFollowsTheParseRules) {
  // Each row's text goes to ReadInteger; ok is the expected return, and value is what the output
  // must hold when ok is true. Out-of-range numbers still succeed, clamped: "2147483648" gives
  // INT_MAX.
  struct Row {
    std::string text;
    bool ok;
    int value;
  } rows[] = {
      {"7", true, 7},
      {"007", true, 7},
      {"0", true, 0},
      {"000", true, 0},
      {"  \t 42 \t ", true, 42},
      {"-1", true, -1},
      {"+15", true, 15},
      {"99999", true, 99999},
      {"2147483647", true, INT_MAX},
      {"2147483648", true, INT_MAX},
      {"99999999999999999999", true, INT_MAX},  // twenty nines
      {"-2147483648", true, INT_MIN},
      {"-99999999999999999999", true, INT_MIN},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"-0", false, 0},  // zero counts only when the text starts with '0'
      {"+0", false, 0},
      {"12a", false, 0},
      {"a12", false, 0},
      {"1 2", false, 0},
      {"- 5", false, 0},
      {"0x10", false, 0},
      {"5\n", false, 0},
      // Only the first 31 characters are read.
      {std::string(31, ' ') + "5", false, 0},  // the 5 is the 32nd
      {std::string(30, ' ') + "5", true, 5},   // the 5 is the 31st
      {"1234567890123456789012345678901x", true, INT_MAX},
  };
  for (const Row& r : rows) {
    // The output is preset to -777 so a failed parse that wrote into it would show; failure must
    // leave it untouched.
    int v = -777;
    EXPECT_EQ(fw::ReadInteger(r.text, v), r.ok) << '"' << r.text << '"';
    if (r.ok) EXPECT_EQ(v, r.value) << '"' << r.text << '"';
    else EXPECT_EQ(v, -777) << '"' << r.text << '"';
  }
}

// Uses template 901. Each member is read and then checked before the next one, so the order of the
// exchange lines decides which members a failure leaves unread.
class EditDlg : public fw::Dialog {
 public:
  EditDlg() : fw::Dialog(901) {}
  std::string m_strPath = "start";
  int m_nCount = 5;
  std::string m_strMotd;
  int m_bTick = 0;
  int after = 0;  // a member exchanged after the validated ones

 protected:
  // Each Ddv check follows the Ddx of its own member. On reading, the value lands in the member
  // before it is checked, and a failed check ends the exchange before the later lines run.
  void DoDataExchange(fw::DataExchange& dx) override {
    fw::DdxText(dx, 1026, m_strPath);
    fw::DdvMaxChars(dx, m_strPath, 10);
    fw::DdxText(dx, 1059, m_nCount);
    fw::DdvMinMaxInt(dx, m_nCount, 1, 99);
    fw::DdxText(dx, 1065, m_strMotd);
    fw::DdvMaxChars(dx, m_strMotd, 6);
    fw::DdxCheck(dx, 1095, m_bTick);
  }
};

// Each row types a path and a count and presses OK. "4x" fails the parse and gets the integer
// prompt. "0" parses but falls outside 1..99 and gets the range prompt. "99999999999" clamps to
// INT_MAX and so gets the range prompt too. Six two-byte letters are 12 bytes, which is over the
// 10-byte limit.
TEST_F(FrameworkDialog, ExchangeFailuresPromptFocusAndKeepTheDialog) {
  struct Row {
    const char* path;
    const char* count;
    const char* prompt;  // nullptr: accepted
    int focus;
  } rows[] = {
      {"ok", "1", nullptr, 0},
      {"ok", "99", nullptr, 0},
      {"ok", " 007 ", nullptr, 0},
      {"ok", "", "Please enter an integer.", 1059},
      {"ok", "4x", "Please enter an integer.", 1059},
      {"ok", "0", "Please enter an integer between 1 and 99.", 1059},
      {"ok", "100", "Please enter an integer between 1 and 99.", 1059},
      {"ok", "99999999999", "Please enter an integer between 1 and 99.", 1059},
      {"0123456789", "5", nullptr, 0},
      {"0123456789X", "5", "Please enter no more than 10 characters.", 1026},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "5", "Please enter no more than 10 characters.", 1026},
  };
  for (const Row& r : rows) {
    fw::MessageRecorder boxes;
    EditDlg dlg;
    fw::ModalScript script;
    bool focusOk = true;
    script.SetText(1026, r.path).SetText(1059, r.count).Ok();
    if (r.prompt) {
      // This step is queued after Ok, so it looks at the dialog once the refused OK has shown its
      // prompt. It checks that the failing edit has focus with all its text selected.
      script.Run([&](fw::ModalHost& host) {
        QWidget* w = host.Control(r.focus);
        auto* e = qobject_cast<QLineEdit*>(w);
        focusOk = w && QApplication::focusWidget() == w && e && e->selectedText() == e->text();
      });
      // Cancel ends the dialog that the refused OK left open. Without it the script would run dry
      // with the dialog still open, which is itself recorded as an error.
      script.Cancel();
    }
    int result = dlg.DoModal();
    EXPECT_TRUE(script.Errors().empty()) << r.path << " / " << r.count;
    if (!r.prompt) {
      EXPECT_EQ(result, fw::kIdOk) << r.count;
      EXPECT_TRUE(boxes.Boxes().empty()) << r.count;
      continue;
    }
    EXPECT_EQ(result, fw::kIdCancel);
    ASSERT_EQ(boxes.Boxes().size(), 1u) << r.path << " / " << r.count;
    EXPECT_EQ(boxes.Boxes()[0].text, r.prompt);
    EXPECT_EQ(boxes.Boxes()[0].caption, fw::AppName());
    EXPECT_EQ(boxes.Boxes()[0].icon, fw::kIconExclamation);
    EXPECT_TRUE(focusOk) << r.prompt;
  }
}

// Create gives a modeless window, so UpdateData(true) reads the controls directly. The count of
// 500 is read into its member and then fails the 1..99 check, so the memo and the check box are
// never read.
TEST_F(FrameworkDialog, ExchangeStopsAtTheFirstFailure) {
  fw::MessageRecorder boxes;
  EditDlg dlg;
  ASSERT_TRUE(dlg.Create());
  qobject_cast<QLineEdit*>(dlg.ControlWidget(1026))->setText(QStringLiteral("new"));
  qobject_cast<QLineEdit*>(dlg.ControlWidget(1059))->setText(QStringLiteral("500"));
  qobject_cast<QPlainTextEdit*>(dlg.ControlWidget(1065))->setPlainText(QStringLiteral("later"));
  qobject_cast<QAbstractButton*>(dlg.ControlWidget(1095))->setChecked(true);
  EXPECT_FALSE(dlg.UpdateData(true));
  EXPECT_EQ(dlg.m_strPath, "new");  // before the failure: read
  EXPECT_EQ(dlg.m_nCount, 500);     // the failing range check: read too
  EXPECT_EQ(dlg.m_strMotd, "");     // after it: untouched
  EXPECT_EQ(dlg.m_bTick, 0);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter an integer between 1 and 99."});
}

// Filling shows over-limit and out-of-range values whole and without complaint. The limits apply
// only to typing. Sixteen letters keep ten, and six two-byte letters keep five (10 bytes). The
// digits-only edit keeps "123" of "1a2-3", and the six-byte limit on the memo keeps "multi-".
TEST_F(FrameworkDialog, TextLimitsCountBytesAndBindFromFilling) {
  EditDlg dlg;
  dlg.m_strPath = "this text is longer than ten";
  dlg.m_nCount = 0;  // out of range: shown without complaint
  fw::MessageRecorder boxes;
  fw::ModalScript script;  // typing goes through the edits' own rules
  std::vector<std::string> seen;
  // This returns a script step that records the control's current text. seen is captured by
  // reference and id by value, because the step runs later, during DoModal.
  auto look = [&](int id) {
    return [&seen, id](fw::ModalHost& host) {
      QWidget* w = host.Control(id);
      if (auto* e = qobject_cast<QLineEdit*>(w)) seen.push_back(e->text().toStdString());
      else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) seen.push_back(m->toPlainText().toStdString());
    };
  };
  script.Run(look(1026)).Run(look(1059));  // shown whole
  script.Type(1026, "abcdefghijklmnop").Run(look(1026));
  script.Type(1026, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9").Run(look(1026));
  script.Type(1059, "1a2-3").Run(look(1059));          // digits only
  script.Type(1065, "multi-line").Run(look(1065));     // multi-line: limit 6
  script.Cancel();
  EXPECT_EQ(dlg.DoModal(), fw::kIdCancel);
  EXPECT_EQ(seen, (std::vector<std::string>{"this text is longer than ten", "0", "abcdefghij",
                                            "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",  // five two-byte letters
                                            "123", "multi-"}));
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(script.Errors().empty());
}

// Values 1 and 2 show checked. Filling resets any value outside 0..2 to 0 in the member itself.
// Reading back gives only 0 or 1, so 2 returns as 1.
TEST_F(FrameworkDialog, CheckBoxValuesOutsideZeroToTwoShowClear) {
  for (int v : {-1, 0, 1, 2, 3, 1000}) {
    EditDlg dlg;
    dlg.m_bTick = v;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(Checked(dlg, 1095), v == 1 || v == 2) << v;
    EXPECT_EQ(dlg.m_bTick, v < 0 || v > 2 ? 0 : v) << v;
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_bTick, v == 1 || v == 2 ? 1 : 0) << v;
  }
}

// A main-like dialog: a radio button stands before the group's first mark.
class MainDlg : public fw::Dialog {
 public:
  // Uses template 900.
  MainDlg() : fw::Dialog(900) {}
  int m_nRadio = 0;
  std::vector<int> commands;
  std::vector<unsigned> sys;
  // The listed command ids are recorded and claimed. Any other notification goes to the base
  // class, and the routing test shows an unclaimed command reaching the application.
  bool OnCmdMsg(fw::Notify code, int id) override {
    if (code == fw::kCommand && (id == 1066 || id == 1074 || id == 1081 || id == 1082 || id == 1000 || id == 32773)) {
      commands.push_back(id);
      return true;
    }
    return fw::Dialog::OnCmdMsg(code, id);
  }

 protected:
  // The base OnInitDialog runs first. Item 0x10 is appended only when a system menu exists, and
  // the routing test sends exactly that id.
  bool OnInitDialog() override {
    fw::Dialog::OnInitDialog();
    if (fw::SystemMenu* m = GetSystemMenu()) {
      m->AppendSeparator();
      m->AppendItem(0x10, "&About test...");
    }
    return true;
  }
  // The group starts at 1074, and m_nRadio is the index within it: 1074 is 0, 1081 is 1, 1082 is
  // 2, and -1 selects none.
  void DoDataExchange(fw::DataExchange& dx) override { fw::DdxRadio(dx, 1074, m_nRadio); }
  // The id is recorded before the base handler runs, so kScClose is both recorded and still closes
  // the dialog.
  void OnSysCommand(unsigned id, long lParam) override {
    sys.push_back(id);
    fw::Dialog::OnSysCommand(id, lParam);
  }
};

TEST_F(FrameworkDialog, RadioGroupsFollowTheGroupMarkInTemplateOrder) {
  MainDlg dlg;
  ASSERT_TRUE(dlg.Create());
  // Filling selects index 0 of the group from 1074; 1066 is in the group before.
  EXPECT_TRUE(Checked(dlg, 1074));
  EXPECT_FALSE(Checked(dlg, 1066));
  auto click = [&](int id) { qobject_cast<QAbstractButton*>(dlg.ControlWidget(id))->click(); };
  // 1066 stands before 1074's group mark, so selecting 1081 afterwards leaves it checked.
  click(1066);
  click(1081);
  EXPECT_TRUE(Checked(dlg, 1066));  // not cleared by its neighbours' group
  EXPECT_TRUE(Checked(dlg, 1081));
  EXPECT_FALSE(Checked(dlg, 1074));
  click(1081);  // a second click keeps it selected
  EXPECT_TRUE(Checked(dlg, 1081));
  // Arrow keys walk the group, wrapping around, and select as they go.
  dlg.Window()->show();
  QTest::keyClick(dlg.ControlWidget(1081), Qt::Key_Down);
  EXPECT_TRUE(Checked(dlg, 1082));
  QTest::keyClick(dlg.ControlWidget(1082), Qt::Key_Down);
  EXPECT_TRUE(Checked(dlg, 1074));
  QTest::keyClick(dlg.ControlWidget(1074), Qt::Key_Up);
  EXPECT_TRUE(Checked(dlg, 1082));
  EXPECT_FALSE(Checked(dlg, 1074));
  QTest::keyClick(dlg.ControlWidget(1082), Qt::Key_Up);
  EXPECT_TRUE(Checked(dlg, 1081));
  EXPECT_TRUE(Checked(dlg, 1066));  // the other group stays as it was
  // Every click and every selection made by an arrow sends a command, including the repeated click
  // on 1081. Down from 1082 wraps to 1074, and Up from 1074 wraps back to 1082.
  EXPECT_EQ(dlg.commands, (std::vector<int>{1066, 1081, 1081, 1082, 1074, 1082, 1081}));
  ASSERT_TRUE(dlg.UpdateData(true));
  // 1081 is selected, which is index 1 of the group.
  EXPECT_EQ(dlg.m_nRadio, 1);
  dlg.m_nRadio = -1;  // selects none
  dlg.UpdateData(false);
  EXPECT_FALSE(Checked(dlg, 1074) || Checked(dlg, 1081) || Checked(dlg, 1082));
  ASSERT_TRUE(dlg.UpdateData(true));
  EXPECT_EQ(dlg.m_nRadio, -1);
}

TEST_F(FrameworkDialog, ControlsComeFromTheTemplate) {
  MainDlg dlg;
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.Window()->windowTitle(), QStringLiteral("Main Test"));
  EXPECT_EQ(qobject_cast<QAbstractButton*>(dlg.ControlWidget(1000))->text(), QStringLiteral("Go"));
  EXPECT_FALSE(dlg.ControlWidget(1002)->isEnabled());
  EXPECT_TRUE(dlg.ControlWidget(1000)->isEnabled());
  // An id that is not in the template gives nullptr.
  EXPECT_EQ(dlg.ControlWidget(4242), nullptr);
  auto* bar = dlg.Window()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QStringList titles;
  for (QAction* a : bar->actions()) titles << a->text();
  EXPECT_EQ(titles.join(u','), QStringLiteral("&Setup,&Help"));
  // Dialog units through the font's base units: wider dialogs, wider windows.
  QWidget* go = dlg.ControlWidget(1000);
  QWidget* exit = dlg.ControlWidget(1);
  // Exit sits in the same column as Go and below it.
  EXPECT_EQ(go->x(), exit->x());
  EXPECT_GT(exit->y(), go->y());
  EXPECT_GT(go->width(), go->height());
}

// Records every id it is offered and claims only kCommand notifications.
class RoutingApp : public fw::App {
 public:
  std::vector<int> commands;
  bool OnCmdMsg(fw::Notify code, int id) override {
    commands.push_back(id);
    return code == fw::kCommand;
  }
};

TEST_F(FrameworkDialog, ScriptDrivesMenusSystemMenuAndRoutesUnhandledCommands) {
  RoutingApp app;
  MainDlg dlg;
  fw::ModalScript script;
  // Actions run in the order queued. Only the final OK closes the dialog, so the result is kIdOk.
  script.Command(32775)       // not handled by the dialog: goes to the application
      .Command(32773)         // handled by the dialog
      .SysCommand(0x10)       // the appended system-menu item
      .Click(1002)            // disabled: recorded as an error, nothing happens
      .Click(1000)
      .Click(fw::kIdOk);      // Exit
  EXPECT_EQ(dlg.DoModal(), fw::kIdOk);
  // 32773 and 1000 were claimed by the dialog, so only 32775 fell through to the application.
  EXPECT_EQ(app.commands, std::vector<int>{32775});
  EXPECT_EQ(dlg.commands, (std::vector<int>{32773, 1000}));
  EXPECT_EQ(dlg.sys, std::vector<unsigned>{0x10});
  ASSERT_EQ(script.Errors().size(), 1u);
  EXPECT_EQ(script.Errors()[0], "dialog 900: button 1002 is disabled");
  // Opened lists the template id of each dialog the script met. Once DoModal returns, the dialog
  // has no window.
  EXPECT_EQ(script.Opened(), std::vector<int>{900});
  EXPECT_FALSE(dlg.HasWindow());
}

TEST_F(FrameworkDialog, EscapeCloseAndAnEmptyScriptCancel) {
  {
    MainDlg dlg;
    fw::ModalScript script;
    script.Cancel();
    EXPECT_EQ(dlg.DoModal(), fw::kIdCancel);
    EXPECT_TRUE(script.Errors().empty());
  }
  {
    MainDlg dlg;
    fw::ModalScript script;
    script.SysCommand(fw::kScClose);  // the close box and the menu's Close
    EXPECT_EQ(dlg.DoModal(), fw::kIdCancel);
    EXPECT_EQ(dlg.sys, std::vector<unsigned>{fw::kScClose});
  }
  {
    MainDlg dlg;
    fw::ModalScript script;
    // An empty script still ends the dialog with Cancel, but records that nothing was queued.
    EXPECT_EQ(dlg.DoModal(), fw::kIdCancel);
    EXPECT_EQ(script.Errors(), std::vector<std::string>{"dialog 900 left open with no action queued"});
  }
  fw::Dialog unknown(12345);
  // Template id 12345 makes DoModal return -1 instead of running.
  EXPECT_EQ(unknown.DoModal(), -1);
}

// With no script in force a dialog and a sheet run the program's own loop:
// modal to the whole application, and ended by their OK button.
TEST_F(FrameworkDialog, WithoutAScriptDialogsAndSheetsRunTheirOwnModalLoop) {
  MainDlg dlg;
  fw::PropertyPage page(902);
  fw::PropertySheet sheet("Server Settings");
  sheet.AddPage(&page);
  // Bundling the accessors lets one loop apply the same checks to the dialog and to the sheet.
  struct Run {
    std::function<QWidget*()> window;
    std::function<int()> doModal;
    std::function<void()> end;
  } runs[] = {
      {[&] { return dlg.Window(); }, [&] { return dlg.DoModal(); }, [&] { dlg.EndDialog(-2); }},
      {[&] { return sheet.Window(); }, [&] { return sheet.DoModal(); }, [&] { sheet.EndDialog(-2); }},
  };
  for (const Run& r : runs) {
    bool modal = false;
    // A zero-delay timer fires only once DoModal's own loop is running, so the window can be
    // inspected while it is modal.
    QTimer::singleShot(0, [&r, &modal] {
      QWidget* win = r.window();
      modal = win && QApplication::activeModalWidget() == win && win->isVisible();
      // The OK button is found by its object name, which is kIdOk written as a number.
      if (auto* ok = win ? win->findChild<QAbstractButton*>(QString::number(fw::kIdOk)) : nullptr) ok->click();
      // The fallback EndDialog(-2) keeps the test from hanging. It makes DoModal return -2, so the
      // kIdOk expectation still fails.
      if (win && win->isVisible()) r.end();  // the click did not end it: end it all the same
    });
    EXPECT_EQ(r.doModal(), fw::kIdOk);
    EXPECT_TRUE(modal);
    // After DoModal returns, the window is gone.
    EXPECT_EQ(r.window(), nullptr);
  }
}

TEST_F(FrameworkDialog, EnterAndEscapeKeysReachOkAndCancel) {
  struct Row {
    Qt::Key key;
    int focus;
    int result;
  } rows[] = {
      {Qt::Key_Return, 1026, fw::kIdOk},      // in an edit: the default button
      {Qt::Key_Enter, 1065, fw::kIdOk},       // in the multi-line edit too
      {Qt::Key_Return, fw::kIdCancel, fw::kIdCancel},  // on a button: that button
      {Qt::Key_Escape, 1026, fw::kIdCancel},
  };
  for (const Row& r : rows) {
    EditDlg dlg;
    fw::ModalScript script;
    // Focus is set before the key so it goes to that control. Return on the Cancel button presses
    // that button rather than the default OK.
    script.Run([&](fw::ModalHost& host) {
      QWidget* w = host.Control(r.focus);
      w->setFocus();
      QTest::keyClick(w, r.key);
    });
    EXPECT_EQ(dlg.DoModal(), r.result) << r.focus;
    EXPECT_TRUE(script.Errors().empty()) << r.focus;
  }
}

TEST_F(FrameworkDialog, NestedDialogsTakeTheNextActions) {
  struct Outer : MainDlg {
    int inner = 0;
    bool OnCmdMsg(fw::Notify code, int id) override {
      // Command 1000 opens an EditDlg inside the outer dialog's modal run. The queued Type and
      // first OK go to the inner dialog, and the second OK closes the outer one.
      if (code == fw::kCommand && id == 1000) {
        EditDlg d;
        d.m_strPath = "x";
        inner = d.DoModal();
        innerPath = d.m_strPath;
        return true;
      }
      return MainDlg::OnCmdMsg(code, id);
    }
    std::string innerPath;
  } dlg;
  fw::ModalScript script;
  script.Click(1000).Type(1026, "typed").Click(fw::kIdOk).Click(fw::kIdOk);
  EXPECT_EQ(dlg.DoModal(), fw::kIdOk);
  EXPECT_EQ(dlg.inner, fw::kIdOk);
  EXPECT_EQ(dlg.innerPath, "typed");
  // The outer dialog opens first, then the inner one.
  EXPECT_EQ(script.Opened(), (std::vector<int>{900, 901}));
  EXPECT_TRUE(script.Errors().empty());
}

TEST_F(FrameworkDialog, FileDialogFiltersAndQueuedAnswers) {
  using P = std::vector<std::pair<std::string, std::string>>;
  // The filter is read as description|pattern pairs ended by a double bar. An empty string gives
  // no pairs.
  EXPECT_EQ(fw::FileDialog::ParseFilter("Quake 3 Paks (*.pk3)|*.pk3|Maps (*.bsp)|*.bsp||"),
            (P{{"Quake 3 Paks (*.pk3)", "*.pk3"}, {"Maps (*.bsp)", "*.bsp"}}));
  EXPECT_EQ(fw::FileDialog::ParseFilter("Quake 3 Demos (*.dm3)|*.dm3||"), (P{{"Quake 3 Demos (*.dm3)", "*.dm3"}}));
  EXPECT_EQ(fw::FileDialog::ParseFilter(""), P{});
  // Each answer is typed into the real dialog: a file that is not there is
  // taken (no "file must exist"); a folder is opened, not returned.
  fw::ModalScript script;
  // The answers are used one per file dialog, in order: a takes the missing file, b cancels, and c
  // is given the folder "/". A folder is opened rather than returned, so c ends with Cancel and an
  // empty path, and d finds no answer left.
  script.FileAnswer("/no/such/folder/a.pk3").FileCancel().FileAnswer("/");
  fw::FileDialog a("Maps (*.bsp)|*.bsp||"), b("Maps (*.bsp)|*.bsp||"), c, d;
  EXPECT_EQ(a.DoModal(), fw::kIdOk);
  EXPECT_EQ(a.GetPathName(), "/no/such/folder/a.pk3");
  EXPECT_EQ(b.DoModal(), fw::kIdCancel);
  EXPECT_EQ(c.DoModal(), fw::kIdCancel);
  EXPECT_EQ(c.GetPathName(), "");
  EXPECT_EQ(d.DoModal(), fw::kIdCancel);
  EXPECT_EQ(script.Errors(),
            (std::vector<std::string>{"file dialog did not take /", "file dialog opened with no answer queued"}));
}

}  // namespace
