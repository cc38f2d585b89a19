// The modal run of a dialog or sheet.
//
// Dialog::DoModal and PropertySheet::DoModal build their window, then hand
// it to RunModal, which returns once the dialog or sheet has ended. The
// program's own run is the window's application-modal loop: the other
// windows take no input meanwhile, and EndDialog ends the loop through
// QDialog::done. A modal handler, when one is installed, runs the window
// instead of that loop; the test seam (fw::ModalScript, ModalScript.h)
// installs one while it is alive, so a test never blocks. File dialogs
// (FileDialog.h) run the same way, through RunFileDialog and a handler of
// their own.
//
//   DialogHost host(*this);                       // a ModalHost of the dialog
//   fw::RunModal({*frame, host, [this] { return ended; },
//                 [this] { EndDialog(kIdCancel); }, "dialog 136"});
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
class PropertySheet;

// The dialog or sheet being run, as a modal handler sees it.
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

// One modal run: the built window, its owner, and how the run tells that it
// has ended or ends it.
struct ModalRun {
  QDialog& window;
  ModalHost& host;
  std::function<bool()> ended;   // true once EndDialog ran
  std::function<void()> cancel;  // ends the run with kIdCancel
  std::string what;              // names the run: "dialog 136", "sheet \"...\""
};

using ModalHandler = std::function<void(const ModalRun&)>;

// Installs the handler that runs every modal window until run.ended() holds,
// in place of the window's own loop (nullptr: the own loop again); returns
// the previous one.
ModalHandler SetModalHandler(ModalHandler handler);

// Runs the built window modally until run.ended() holds; returns at once
// when it already does (OnInitDialog may end a dialog).
void RunModal(const ModalRun& run);

// A file dialog's run: the handler gets the built dialog and returns true
// when the dialog took a name.
using FileDialogHandler = std::function<bool(QFileDialog&)>;

// Installs the handler that runs every file dialog in place of its own loop
// (nullptr: the own loop again); returns the previous one.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// Runs the built file dialog: the handler when one is installed, else its
// own modal loop. True when it was accepted.
bool RunFileDialog(QFileDialog& dialog);

}  // namespace fw
