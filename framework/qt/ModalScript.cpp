/*
 * Each modal run is recorded and then driven from two queues filled by chained calls. The builder
 * methods wrap their step in an action and queue it through Run, while file answers go to files_.
 * The constructor installs Drive and AnswerFileDialog as the program's handlers, and the
 * destructor puts back the previous ones, so the script must outlive every DoModal it drives.
 * Drive pops actions until its run ends. An action that opens a nested dialog reenters Drive,
 * which goes on with the same queue. Failures never throw: each is kept as a string in errors_ for
 * Errors().
 */
#include "framework/qt/ModalScript.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>

#include "framework/core/MessageBox.h"
#include "framework/qt/Dialog.h"
#include "framework/qt/PropertySheet.h"
#include "framework/qt/StoredText.h"
#include "framework/qt/SystemMenu.h"

namespace fw {

namespace {
// The prefix of every action error, for example "dialog 136", or "sheet" whatever the sheet's
// caption.
std::string Where(ModalHost& host) {
  return host.AsSheet() ? "sheet" : "dialog " + std::to_string(host.TemplateId());
}
}  // namespace

// The previous handlers are kept as members are built, so a script made while another lives hands
// control back to the outer one when it goes.
ModalScript::ModalScript()
    : previousHandler_(SetModalHandler([this](const ModalRun& run) { Drive(run); })),
      previousFileHandler_(SetFileDialogHandler([this](QFileDialog& d) { return AnswerFileDialog(d); })) {}

// Restored in the reverse order of installation.
ModalScript::~ModalScript() {
  SetFileDialogHandler(std::move(previousFileHandler_));
  SetModalHandler(std::move(previousHandler_));
}

void ModalScript::Drive(const ModalRun& run) {
  opened_.push_back(run.host.TemplateId());
  run.window.show();
  // Pending events, the show among them, are handled before the first action acts on the window.
  QApplication::processEvents();
  // Checked first, so a run that OnInitDialog already ended takes no action and gives no error.
  while (!run.ended()) {
    if (actions_.empty()) {
      AddError(run.what + " left open with no action queued");
      // Ends the run through its own cancel, so DoModal returns instead of blocking the test.
      run.cancel();
      return;
    }
    // Taken off the queue before it runs, so a nested dialog it opens starts with the action after
    // it.
    Action action = std::move(actions_.front());
    actions_.pop_front();
    action(run.host);
    QApplication::processEvents();
  }
}

bool ModalScript::AnswerFileDialog(QFileDialog& dlg) {
  if (files_.empty()) {
    AddError("file dialog opened with no answer queued");
    return false;
  }
  // Answers are used one per file dialog, in order; a cancel answer returns false without showing
  // the dialog.
  const auto [ok, path] = files_.front();
  files_.pop_front();
  if (!ok) return false;
  auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  // The name box is found by object name; a dialog without one is an error and is cancelled.
  if (!name) {
    AddError("file dialog has no file name box");
    return false;
  }
  dlg.show();
  QApplication::processEvents();
  name->setFocus();
  name->setText(detail::ToQ(path));
  // A box the dialog raises on Enter (it would refuse the name) is closed
  // and noted, so the script never waits on it.
  std::string refusal;
  // Queued before Enter. If Enter raises a box in its own loop, that loop runs this call, which
  // closes the box and keeps its text. Otherwise processEvents below runs it and finds no visible
  // box.
  QMetaObject::invokeMethod(
      &dlg,
      [&dlg, &refusal] {
        for (QMessageBox* box : dlg.findChildren<QMessageBox*>()) {
          if (!box->isVisible()) continue;
          refusal = "file dialog refused the name: " + detail::FromQ(box->text());
          box->done(QMessageBox::Ok);
        }
      },
      Qt::QueuedConnection);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(name, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(name, &release);
  QApplication::processEvents();
  // Only an accepted result counts as a taken name. Otherwise the box's text, or else the path,
  // becomes the error.
  if (dlg.result() == QDialog::Accepted) return true;
  AddError(refusal.empty() ? "file dialog did not take " + path : refusal);
  return false;
}

// Like every builder, the id is looked up when the action runs, in whichever host is open then,
// not when it is queued.
ModalScript& ModalScript::Click(int id) {
  return Run([this, id](ModalHost& host) {
    auto* b = qobject_cast<QAbstractButton*>(host.Control(id));
    if (!b) return AddError(Where(host) + ": no button " + std::to_string(id));
    if (!b->isEnabled()) return AddError(Where(host) + ": button " + std::to_string(id) + " is disabled");
    b->click();
  });
}

ModalScript& ModalScript::Type(int id, std::string text) {
  return Run([this, id, text](ModalHost& host) {
    QWidget* w = host.Control(id);
    if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w))
      return AddError(Where(host) + ": no edit " + std::to_string(id));
    // As the operator types: the whole text selected, then key by key, each
    // taken or refused by the edit's rules (a line break as Shift+Enter).
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    else static_cast<QPlainTextEdit*>(w)->selectAll();
    const auto press = [w](int key, Qt::KeyboardModifiers mods, const QString& t) {
      QKeyEvent down(QEvent::KeyPress, key, mods, t);
      QApplication::sendEvent(w, &down);
      QKeyEvent up(QEvent::KeyRelease, key, mods, t);
      QApplication::sendEvent(w, &up);
    };
    const QString q = detail::ToQ(text);
    // An empty text still sends Delete, so the selected text is cleared.
    if (q.isEmpty()) press(Qt::Key_Delete, Qt::NoModifier, QString());
    for (qsizetype i = 0; i < q.size(); ++i) {
      if (q[i] == u'\r' || q[i] == u'\n') {
        // CR LF counts as one break; a lone CR or LF also gives one Shift+Enter.
        if (q[i] == u'\r' && i + 1 < q.size() && q[i + 1] == u'\n') ++i;
        press(Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
        continue;
      }
      // A surrogate pair goes as one key's text. With a pair at i = 3, len is 2, i becomes 4, and
      // the loop's ++i moves on to 5.
      const qsizetype len = q[i].isHighSurrogate() && i + 1 < q.size() ? 2 : 1;
      press(Qt::Key_unknown, Qt::NoModifier, q.mid(i, len));
      i += len - 1;
    }
  });
}

ModalScript& ModalScript::SetText(int id, std::string text) {
  return Run([this, id, text](ModalHost& host) {
    QWidget* w = host.Control(id);
    if (!w) return AddError(Where(host) + ": no control " + std::to_string(id));
    // As the program sets it, through the same handle (dialog or page alike).
    Wnd(std::make_shared<WidgetRef>(WidgetRef{w})).SetWindowText(text);
  });
}

ModalScript& ModalScript::Command(int id) {
  return Run([this, id](ModalHost& host) {
    QWidget* win = host.Window();
    auto* bar = win ? win->findChild<QMenuBar*>() : nullptr;
    if (bar) {
      for (QAction* a : bar->findChildren<QAction*>()) {
        // The first action of the window's menu bar whose fwCommand property equals the id is
        // triggered.
        if (a->property("fwCommand").isValid() && a->property("fwCommand").toInt() == id) {
          a->trigger();
          return;
        }
      }
    }
    AddError(Where(host) + ": no menu command " + std::to_string(id));
  });
}

ModalScript& ModalScript::SysCommand(unsigned id) {
  return Run([this, id](ModalHost& host) {
    Dialog* d = host.AsDialog();
    SystemMenu* menu = d ? d->GetSystemMenu() : nullptr;
    // kScClose is sent whenever the dialog has a system menu, listed or not; any other id must be
    // a nonzero item of that menu.
    if (menu && id == kScClose) return d->SendSysCommand(id);
    if (menu)
      for (const SystemMenu::Item& item : menu->Items())
        if (item.id == id && id != 0) return d->SendSysCommand(id);
    AddError(Where(host) + ": no system-menu item " + std::to_string(id));
  });
}

ModalScript& ModalScript::SelectTab(int index) {
  return Run([this, index](ModalHost& host) {
    QWidget* win = host.Window();
    auto* tabs = win ? win->findChild<QTabBar*>() : nullptr;
    if (!host.AsSheet() || !tabs || index < 0 || index >= tabs->count())
      return AddError(Where(host) + ": no tab " + std::to_string(index));
    // Press and release at the tab's centre reach SheetTabBar as a real click does, so the sheet
    // still validates the page being left.
    const QPointF at = tabs->tabRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(tabs, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(tabs, &release);
  });
}

ModalScript& ModalScript::Ok() {
  return Run([](ModalHost& host) {
    // Sheet: as its OK button, validating the current page first. Dialog: as the kIdOk command. A
    // host that is neither is left untouched.
    if (PropertySheet* s = host.AsSheet()) s->PressButton(kIdOk);
    else if (Dialog* d = host.AsDialog()) d->SendCommand(kCommand, kIdOk);
  });
}

ModalScript& ModalScript::Cancel() {
  return Run([](ModalHost& host) {
    if (PropertySheet* s = host.AsSheet()) s->PressButton(kIdCancel);
    else if (Dialog* d = host.AsDialog()) d->SendCommand(kCommand, kIdCancel);
  });
}

ModalScript& ModalScript::Run(Action action) {
  // Actions run first in, first out, across nested dialogs alike.
  actions_.push_back(std::move(action));
  return *this;
}

ModalScript& ModalScript::FileAnswer(std::string path) {
  // true with a path to type; FileCancel queues false to cancel.
  files_.emplace_back(true, std::move(path));
  return *this;
}

ModalScript& ModalScript::FileCancel() {
  files_.emplace_back(false, std::string());
  return *this;
}

}  // namespace fw
