#include "framework/core/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <utility>

namespace fw {
namespace {

// A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process unless it
// is ignored; ignored, the write fails with EFBIG and is reported.
const bool g_fileSizeSignalIgnored = [] { return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }();

std::string Reason(int error) { return std::strerror(error); }

// The file a path finally names once every symbolic link on its last part
// is followed (it need not exist). A relative link is taken from the
// directory of the link. On failure *reason says why.
bool FollowLinks(std::string path, std::string* target, struct stat* st, bool* exists, std::string* reason) {
  for (int hops = 0; hops < 40; ++hops) {
    if (lstat(path.c_str(), st) != 0) {
      if (errno != ENOENT) {
        *reason = Reason(errno);
        return false;
      }
      *target = path;
      *exists = false;
      return true;
    }
    if (!S_ISLNK(st->st_mode)) {
      *target = path;
      *exists = true;
      return true;
    }
    std::string link(static_cast<std::size_t>(st->st_size > 0 ? st->st_size : 0) + 256, '\0');
    ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n < 0) {
      *reason = Reason(errno);
      return false;
    }
    if (static_cast<std::size_t>(n) >= link.size()) {  // grew since the lstat
      *reason = Reason(ENAMETOOLONG);
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    path = link.starts_with('/') || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
  }
  *reason = Reason(ELOOP);
  return false;
}

// A new file "<target>.XXXXXX" of nobody else's, made as a plain create
// makes a file (mode 0666 less the umask).
int CreateBeside(const std::string& target, std::string* tempPath) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::minstd_rand random(std::random_device{}());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = target + '.';
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *tempPath = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAllAt(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Closes fd; false with errno set when the close or an earlier step failed.
bool CloseKeepingError(int fd, bool ok) {
  int error = errno;
  if (close(fd) != 0 && ok) return false;
  errno = error;
  return ok;
}

// The directory's own record of a rename reaches the disk.
void SyncDirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The existing file, overwritten: its inode, links, owner and mode stay.
// The room is taken first, so that a full file system or a size limit fails
// before the old contents are touched.
bool WriteInPlace(const std::string& target, std::string_view bytes, std::string* reason) {
  int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    *reason = Reason(errno);
    return false;
  }
  bool ok = true;
  if (!bytes.empty() && fallocate(fd, 0, 0, static_cast<off_t>(bytes.size())) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS && errno != EINVAL)
    ok = false;
  ok = ok && WriteAllAt(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
  if (!CloseKeepingError(fd, ok)) {
    *reason = Reason(errno);
    return false;
  }
  return true;
}

// Why a new file beside the target cannot stand in for it: the directory
// takes no new file. Any other failure to create is the answer itself.
bool DirectoryTakesNoNewFile(int error) {
  return error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT || error == EMLINK;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* reason) {
  std::string target;
  struct stat st;
  bool exists = false;
  if (!FollowLinks(path, &target, &st, &exists, reason)) return false;
  if (exists) {
    if (S_ISDIR(st.st_mode)) {
      *reason = Reason(EISDIR);
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      *reason = "Not a regular file";
      return false;
    }
    // A file its owner made read-only is not replaced either, as it could
    // not be written in place.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      *reason = Reason(errno);
      return false;
    }
    // Another name of the same file would keep the old contents.
    if (st.st_nlink > 1) return WriteInPlace(target, bytes, reason);
  }

  std::string tempPath;
  int fd = CreateBeside(target, &tempPath);
  if (fd < 0) {
    if (exists && DirectoryTakesNoNewFile(errno)) return WriteInPlace(target, bytes, reason);
    *reason = Reason(errno);
    return false;
  }
  if (exists) {
    struct stat made;
    const bool sameOwner = fstat(fd, &made) == 0 && made.st_uid == st.st_uid && made.st_gid == st.st_gid;
    if (!sameOwner && fchown(fd, st.st_uid, st.st_gid) != 0) {
      // An owner the process cannot give: the file stays its owner's.
      close(fd);
      unlink(tempPath.c_str());
      return WriteInPlace(target, bytes, reason);
    }
  }
  // The mode after the owner: a change of owner clears the set-id bits.
  bool ok = (!exists || fchmod(fd, st.st_mode & 07777) == 0) && WriteAllAt(fd, bytes) && fsync(fd) == 0;
  ok = CloseKeepingError(fd, ok);
  ok = ok && rename(tempPath.c_str(), target.c_str()) == 0;
  if (!ok) {
    *reason = Reason(errno);
    unlink(tempPath.c_str());
    return false;
  }
  SyncDirectoryOf(target);
  return true;
}

}  // namespace fw
