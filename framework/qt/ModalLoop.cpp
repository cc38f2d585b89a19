#include "framework/qt/ModalLoop.h"

#include <QDialog>

namespace fw {

namespace {
ModalHandler& Handler() {
  static ModalHandler handler;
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

}  // namespace fw
