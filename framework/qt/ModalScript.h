// Test seam: drives modal dialogs, sheets and file dialogs without a
// modal loop.
//
// While a ModalScript is alive, DoModal of a dialog or sheet does not block:
// the script is the modal handler (ModalLoop.h), which shows the window, then
// takes actions from the script's queue, one after another, until the dialog
// ends. An action that opens a nested dialog lets that dialog take the next
// actions. A dialog still open when the queue is empty is cancelled and the
// fact is recorded in Errors(), so a test never hangs. A file dialog is shown
// too: its queued file answer is typed into the dialog's file name box and
// Enter pressed, and a name the dialog refuses is recorded in Errors() and
// the dialog cancelled. Message boxes are seen through fw::MessageRecorder
// (framework/core/MessageBox.h).
//
//   fw::ModalScript script;
//   script.Command(32773)           // main dialog: Help, About
//         .Click(fw::kIdOk)         // the About box: OK
//         .Click(fw::kIdOk);        // main dialog: Exit
//   dlg.DoModal();
//   EXPECT_TRUE(script.Errors().empty());
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "framework/qt/ModalLoop.h"

namespace fw {

class ModalScript {
 public:
  using Action = std::function<void(ModalHost&)>;

  ModalScript();
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;


  // Clicks the enabled button (push, check or radio) with that id.
  ModalScript& Click(int id);
  // Replaces the edit's text by typing text key by key, as the operator
  // types: the whole text selected first, each key taken or refused by the
  // edit's own rules; a line break is Shift+Enter.
  ModalScript& Type(int id, std::string text);
  // Sets the edit's text as the program does, past every typing limit (a
  // one-line edit keeps the first line).
  ModalScript& SetText(int id, std::string text);
  // A menu command of the dialog.
  ModalScript& Command(int id);
  // Chooses the item id of the dialog's system menu.
  ModalScript& SysCommand(unsigned id);
  // Clicks tab index of a sheet with the mouse (refused when the page does
  // not validate).
  ModalScript& SelectTab(int index);
  // OK / Enter and Cancel / Escape of a dialog or sheet.
  ModalScript& Ok();
  ModalScript& Cancel();
  ModalScript& Run(Action action);

  // Answers for the next file dialogs: a path typed into the dialog (kIdOk
  // when the dialog takes it) or a cancel.
  ModalScript& FileAnswer(std::string path);
  ModalScript& FileCancel();

  const std::vector<std::string>& Errors() const { return errors_; }
  // Template ids of the modal dialogs run, in order (0 for a sheet).
  const std::vector<int>& Opened() const { return opened_; }

 private:
  // The modal handler: notes the window in Opened() (host.TemplateId()),
  // shows it and runs the queued actions until it ends; when none is left,
  // "<what> left open with no action queued" is noted and the run cancelled.
  void Drive(const ModalRun& run);
  // The file dialog handler: types the next queued file answer into the
  // dialog's file name box and presses Enter; a cancel, a missing answer or a
  // name the dialog refuses (noted in Errors()) cancels it.
  bool AnswerFileDialog(QFileDialog& dialog);
  void AddError(std::string error) { errors_.push_back(std::move(error)); }

  std::deque<Action> actions_;
  std::deque<std::pair<bool, std::string>> files_;
  std::vector<std::string> errors_;
  std::vector<int> opened_;
  ModalHandler previousHandler_;
  FileDialogHandler previousFileHandler_;
};

}  // namespace fw
