// Conditions under which writing a file fails part way, for tests of
// writers that must leave the old file whole.
//
//   brix::test::FileSizeLimit limit(4096);   // any user: files stop at 4 KiB
//   brix::test::SmallFileSystem fs(64 * 1024);
//   if (!fs.mounted()) GTEST_SKIP() << fs.why();   // mounting takes root
//   ... write into fs.path() until it is full ...
#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <string>

namespace brix::test {

// While alive, no file that this process writes grows past `bytes`
// (RLIMIT_FSIZE, soft limit); such a write fails with "File too large". The
// program ignores the signal that the kernel raises at the limit (the
// whole-file writer sees to it at start-up), so this sets no handler.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  bool set_ = false;
};

// A file system of `bytes` of its own (tmpfs), mounted while alive on a new
// directory under the system temporary directory, then unmounted and
// removed. Mounting takes root: otherwise, or where the system refuses it,
// mounted() is false and why() says why.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(std::size_t bytes);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& path() const { return path_; }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string why_;
  bool mounted_ = false;
};

}  // namespace brix::test
