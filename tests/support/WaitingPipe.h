// A named pipe with a writer that waits for a reader, for tests of readers
// that must never open a pipe in a way that waits: a reader that opened it
// and waited would get the text and the end of it, so the test ends either
// way and the text shows where it must not.
//
//   brix::test::WaitingPipe pipe(dir.Path("b.log"), "0:00 InitGame: \n");
//   ASSERT_TRUE(pipe.made());
//   ... run the reader: it must pass the pipe over ...
//   // going, it lets a writer that nobody read from go
#pragma once

#include <string>
#include <thread>

namespace brix::test {

class WaitingPipe {
 public:
  WaitingPipe(const std::string& path, const std::string& text);
  ~WaitingPipe();
  WaitingPipe(const WaitingPipe&) = delete;
  WaitingPipe& operator=(const WaitingPipe&) = delete;

  bool made() const { return made_; }

 private:
  std::string path_;
  bool made_ = false;
  std::thread writer_;
};

}  // namespace brix::test
