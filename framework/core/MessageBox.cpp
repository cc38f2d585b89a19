/*
 * Every box goes through Dispatch: it flushes the progress windows, then calls the installed
 * handler, or prints to standard error when there is none. The handler and the application name
 * are function-local statics, made on first use. A MessageRecorder installs itself when built and
 * puts back the handler it replaced when destroyed, so recorders nest when destroyed in reverse
 * order.
 */
#include "MessageBox.h"

#include <cstdio>

#include "Modeless.h"

namespace fw {
namespace {

std::string& AppNameStorage() {
  static std::string name = "brixutil";
  return name;
}

MessageHandler& Handler() {
  static MessageHandler handler;
  return handler;
}

int Dispatch(const MessageRequest& request) {
  // A box stands over the work's progress window: show where it got first.
  FlushModeless();
  if (Handler()) return Handler()(request);
  std::fprintf(stderr, "MESSAGE: %s\n", request.text.c_str());
  return kIdOk;
}

}  // namespace

const std::string& AppName() { return AppNameStorage(); }
void SetAppName(std::string name) { AppNameStorage() = std::move(name); }

int ShowMessage(const std::string& text) {
  return Dispatch({text, AppName(), kOk, kIconExclamation, false});
}

int ShowMessage(const std::string& text, const std::string& caption, unsigned style) {
  // The low nibble is the buttons and the high nibble the icon: kOkCancel | kIconQuestion = 0x21
  // gives buttons 1 and icon 0x20.
  return Dispatch({text, caption, style & 0x0Fu, style & 0xF0u, false});
}

int ShowOwnedMessage(const std::string& text, unsigned style) {
  return Dispatch({text, AppName(), style & 0x0Fu, style & 0xF0u, true});
}

MessageHandler SetMessageHandler(MessageHandler handler) {
  MessageHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

MessageRecorder::MessageRecorder() {
  // The lambda holds this, so the recorder must stay alive while it is installed. Answers are used
  // first in, first out.
  previous_ = SetMessageHandler([this](const MessageRequest& r) {
    boxes_.push_back(r);
    if (answers_.empty()) return static_cast<int>(kIdOk);
    int a = answers_.front();
    answers_.pop_front();
    return a;
  });
}

MessageRecorder::~MessageRecorder() { SetMessageHandler(std::move(previous_)); }

std::vector<std::string> MessageRecorder::Texts() const {
  std::vector<std::string> out;
  for (const auto& b : boxes_) out.push_back(b.text);
  return out;
}

}  // namespace fw
