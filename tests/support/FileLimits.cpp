/*
 * Implements the two failure conditions. FileSizeLimit lowers only the soft RLIMIT_FSIZE and, if
 * that succeeded, restores the saved limits when destroyed. SmallFileSystem makes a fresh
 * temporary directory and mounts a tmpfs of the given size on it. A failed step records its reason
 * in why_ and stops there, so the destructor undoes only the steps that succeeded.
 */
#include "tests/support/FileLimits.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace brix::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  if (getrlimit(RLIMIT_FSIZE, &old_) != 0) return;
  rlimit limit = old_;
  limit.rlim_cur = bytes;
  set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  if (set_) setrlimit(RLIMIT_FSIZE, &old_);
}

SmallFileSystem::SmallFileSystem(std::size_t bytes) {
  if (geteuid() != 0) {
    why_ = "mounting a file system takes root";
    return;
  }
  std::string templ = (std::filesystem::temp_directory_path() / "brixfs-XXXXXX").string();
  if (!mkdtemp(templ.data())) {
    why_ = "cannot make " + templ + ": " + std::strerror(errno);
    return;
  }
  path_ = templ;
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    why_ = "cannot mount a tmpfs on " + path_ + ": " + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

SmallFileSystem::~SmallFileSystem() {
  // MNT_DETACH lets the unmount go through even while files on it are still open; the directory
  // can only be removed once it is no longer a mount point.
  if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  if (!path_.empty()) rmdir(path_.c_str());
}

}  // namespace brix::test
