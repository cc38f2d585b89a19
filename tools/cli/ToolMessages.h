// Message boxes in a headless tool: each is printed on standard error as
// "MESSAGE: <text>" and answered OK, as the layer does with no handler,
// and the ones whose text starts with "ERROR" are kept, with errno as it
// stood when the box was asked for, so the tool can exit 1 with a reason.
//
//   tool::ToolMessages boxes;
//   RunPlayerStats();
//   for (const tool::ToolMessages::Error& e : boxes.Errors()) ...
#pragma once

#include <string>
#include <vector>

#include "framework/core/MessageBox.h"

namespace tool {

class ToolMessages {
 public:
  struct Error {
    std::string text;
    int err;  // errno when the box was asked for

    // The text less its "ERROR " lead-in: "Invalid pk3 file".
    std::string What() const { return text.substr(text.rfind("ERROR ", 0) == 0 ? 6 : 0); }
  };

  // Installs the handler; the destructor puts the previous one back.
  ToolMessages();
  ~ToolMessages();
  ToolMessages(const ToolMessages&) = delete;
  ToolMessages& operator=(const ToolMessages&) = delete;

  const std::vector<Error>& Errors() const { return errors_; }

 private:
  std::vector<Error> errors_;
  fw::MessageHandler previous_;
};

}  // namespace tool
