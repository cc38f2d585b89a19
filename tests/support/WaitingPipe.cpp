/*
 * Makes a FIFO, then a thread blocks opening its write end until some reader opens it, writes the
 * text and closes it.
 */
#include "tests/support/WaitingPipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brix::test {

WaitingPipe::WaitingPipe(const std::string& path, const std::string& text) : path_(path) {
  made_ = mkfifo(path.c_str(), 0600) == 0;
  if (!made_) return;
  writer_ = std::thread([path, text] {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
    if (fd < 0) return;
    const ssize_t written = write(fd, text.data(), text.size());
    (void)written;
    close(fd);
  });
}

WaitingPipe::~WaitingPipe() {
  if (!made_) return;
  // Without this read end the writer's open would block forever and join would hang.
  const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // lets the writer go
  writer_.join();
  if (fd >= 0) close(fd);
}

}  // namespace brix::test
