/*
 * Holds one replaceable handler for modal windows and one for file dialogs, each in a
 * function-local static. A set handler runs in place of Qt's own exec, and each setter returns the
 * handler it replaced so the caller can put it back.
 */
#include "framework/qt/ModalLoop.h"

#include <QDialog>
#include <QFileDialog>

namespace fw {

namespace {
ModalHandler& Handler() {
  static ModalHandler handler;
  return handler;
}

FileDialogHandler& FileHandler() {
  static FileDialogHandler handler;
  return handler;
}
}  // namespace

ModalHandler SetModalHandler(ModalHandler handler) {
  ModalHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

void RunModal(const ModalRun& run) {
  if (run.ended()) return;
  // A copy: the handler may be replaced while it runs (a nested script).
  if (ModalHandler handler = Handler()) {
    handler(run);
    return;
  }
  run.window.setWindowModality(Qt::ApplicationModal);
  run.window.exec();
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
  FileDialogHandler previous = std::move(FileHandler());
  FileHandler() = std::move(handler);
  return previous;
}

bool RunFileDialog(QFileDialog& dialog) {
  // Without a handler, the result is whether the dialog was accepted.
  if (FileDialogHandler handler = FileHandler()) return handler(dialog);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace fw
