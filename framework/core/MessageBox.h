// Message boxes, as the system's code asks for them, without any toolkit.
//
// The program shows three forms of box:
//   ShowMessage(text)                    OK button, exclamation icon, caption =
//                                        the application name ("brixutil").
//   ShowMessage(text, caption, style)    a caption of its own and a style
//                                        (kOk or kOkCancel, plus an icon).
//   ShowOwnedMessage(text, style)        owned by the main window, no icon,
//                                        caption = the application name.
// Each returns the button that closed it (kIdOk or kIdCancel).
//
// Who answers is a handler: the Qt layer installs one that shows a real box;
// with no handler installed the text goes to standard error as
// "MESSAGE: <text>" and the answer is kIdOk (headless drivers rely on that).
// Tests use MessageRecorder: it records every box and answers from a queue.
// Before any handler runs, the progress windows alive draw their last
// positions (fw::FlushModeless).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace fw {

enum : unsigned {
  kOk = 0x0,
  kOkCancel = 0x1,
  kIconNone = 0x00,
  kIconQuestion = 0x20,
  kIconExclamation = 0x30,
};
enum : int { kIdOk = 1, kIdCancel = 2 };

struct MessageRequest {
  std::string text;
  std::string caption;
  unsigned buttons = kOk;   // kOk or kOkCancel
  unsigned icon = kIconNone;
  bool owned = false;       // true for the form owned by the main window
};

using MessageHandler = std::function<int(const MessageRequest&)>;

// The application name: the program file's name without folder and extension.
const std::string& AppName();
void SetAppName(std::string name);

int ShowMessage(const std::string& text);
int ShowMessage(const std::string& text, const std::string& caption, unsigned style);
int ShowOwnedMessage(const std::string& text, unsigned style);

// Installs the handler that answers every box; returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

// Test seam: records every box while alive and answers from a queue
// (kIdOk when the queue is empty). Restores the previous handler when
// destroyed.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  void QueueAnswer(int answer) { answers_.push_back(answer); }
  const std::vector<MessageRequest>& Boxes() const { return boxes_; }
  std::vector<std::string> Texts() const;
  void Clear() { boxes_.clear(); }

 private:
  std::deque<int> answers_;
  std::vector<MessageRequest> boxes_;
  MessageHandler previous_;
};

}  // namespace fw
