// The modal run of a dialog or sheet.
//
// Dialog::DoModal and PropertySheet::DoModal build their window and hand it
// to RunModal, which returns once the dialog or sheet has ended;
// FileDialog::DoModal hands its built dialog to RunFileDialog. These two are
// all the program uses: each runs the window's own application-modal loop
// (the other windows take no input meanwhile), which EndDialog ends through
// QDialog::done.
//
//   DialogHost host(*this);                       // a ModalHost of the dialog
//   fw::RunModal({*frame, host, [this] { return ended; },
//                 [this] { EndDialog(kIdCancel); }, "dialog 136"});
//
// The rest is what the test seam (fw::ModalScript, ModalScript.h) needs, so
// that a test never blocks: while it is alive it installs a modal handler
// and a file dialog handler, which run each window in place of its loop. A
// handler sees the run's window through a ModalHost (its controls, the
// dialog or sheet behind it), and is given how to cancel the run and a name
// for it in its errors; the program's loop fills these in and never reads
// them.
//
//   fw::ModalHandler previous = fw::SetModalHandler(
//       [](const fw::ModalRun& run) { ... until run.ended() ... });
#pragma once

#include <functional>
#include <string>

class QDialog;
class QFileDialog;
class QWidget;

namespace fw {

class Dialog;
class ModalHost;
class PropertySheet;

// ---- The program's loop ----

// One modal run: the built window and how the run tells that it has ended;
// the rest for a modal handler.
struct ModalRun {
  QDialog& window;
  ModalHost& host;               // for a handler: the dialog or sheet run
  std::function<bool()> ended;   // true once EndDialog ran
  std::function<void()> cancel;  // for a handler: ends the run with kIdCancel
  std::string what;              // for a handler: "dialog 136", "sheet \"...\""
};

// Runs the built window modally until run.ended() holds; returns at once
// when it already does (OnInitDialog may end a dialog). A modal handler,
// when one is installed, runs it instead of the window's own loop.
void RunModal(const ModalRun& run);

// Runs the built file dialog: the file dialog handler when one is
// installed, else its own modal loop. True when it was accepted.
bool RunFileDialog(QFileDialog& dialog);

// ---- What the test seam needs ----

// The dialog or sheet being run, as a modal handler sees it. The program
// implements it for its runs (Dialog.cpp, PropertySheet.cpp) and calls none
// of it.
class ModalHost {
 public:
  virtual ~ModalHost() = default;
  virtual QWidget* Window() = 0;
  // The control with that id: in the current page first for a sheet.
  virtual QWidget* Control(int id) = 0;
  virtual Dialog* AsDialog() { return nullptr; }
  virtual PropertySheet* AsSheet() { return nullptr; }
  // The template id of a dialog; 0 for a sheet.
  virtual int TemplateId() { return 0; }
};

using ModalHandler = std::function<void(const ModalRun&)>;

// Installs the handler that runs every modal window until run.ended() holds,
// in place of the window's own loop (nullptr: the own loop again); returns
// the previous one.
ModalHandler SetModalHandler(ModalHandler handler);

// A file dialog's run: the handler gets the built dialog and returns true
// when the dialog took a name.
using FileDialogHandler = std::function<bool(QFileDialog&)>;

// Installs the handler that runs every file dialog in place of its own loop
// (nullptr: the own loop again); returns the previous one.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

}  // namespace fw
