/*
 * For the object's lifetime, swaps in a handler that prints every box and keeps the ERROR ones
 * with errno, which is saved first because fprintf may change it.
 */
#include "ToolMessages.h"

#include <cerrno>
#include <cstdio>

namespace tool {

ToolMessages::ToolMessages() {
  previous_ = fw::SetMessageHandler([this](const fw::MessageRequest& request) {
    const int err = errno;
    std::fprintf(stderr, "MESSAGE: %s\n", request.text.c_str());
    if (request.text.rfind("ERROR", 0) == 0) errors_.push_back({request.text, err});
    return static_cast<int>(fw::kIdOk);
  });
}

ToolMessages::~ToolMessages() { fw::SetMessageHandler(std::move(previous_)); }

}  // namespace tool
