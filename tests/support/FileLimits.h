// The limits an operator's machine puts on writing, made by a test for as
// long as a scope lives:
//
//   brix::test::FileSizeLimit limit(100);       // writes past 100 bytes fail
//   brix::test::SmallFileSystem fs(dir.Path("full"), 64 * 1024);  // root only
//   if (!fs.mounted()) GTEST_SKIP() << fs.why();
//   brix::test::AsOtherUser other;               // root: acts as nobody
//
// The program ignores the signal a write past the size limit raises (the
// file writer's own start-up does it), so FileSizeLimit only sets the limit.
// Header-only, as the support library needs no part of the program.
#pragma once

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace brix::test {

// RLIMIT_FSIZE at `bytes` for the whole process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
};

// A tmpfs of `bytes` mounted on the directory `at` (made when missing),
// unmounted at scope end. Only root may mount: elsewhere mounted() is false
// and why() says so.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& at, std::size_t bytes) : at_(at) {
    mkdir(at.c_str(), 0755);
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      why_ = "cannot mount a small file system: " + std::string(std::strerror(errno));
    }
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

 private:
  std::string at_;
  bool mounted_ = false;
  std::string why_;
};

// Run as root, acts as the user and group nobody (65534) until scope end,
// so that file modes bind the test as they bind an operator; under any
// other user it changes nothing. Every thread of the process takes the
// change. Directories the test uses must be open to that user.
class AsOtherUser {
 public:
  static constexpr uid_t kUser = 65534;
  static constexpr gid_t kGroup = 65534;

  AsOtherUser() {
    if (geteuid() != 0) return;
    if (setegid(kGroup) != 0) return;
    active_ = seteuid(kUser) == 0;
    if (!active_) setegid(0);
  }
  ~AsOtherUser() {
    if (!active_) return;
    if (seteuid(0) == 0) setegid(0);
  }
  AsOtherUser(const AsOtherUser&) = delete;
  AsOtherUser& operator=(const AsOtherUser&) = delete;

  // True while the process acts as nobody.
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace brix::test
