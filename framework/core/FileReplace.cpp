#include "framework/core/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>

#include "framework/core/Text.h"

namespace fw {
namespace {

// A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process unless it
// is ignored; ignored, the write fails with EFBIG and is reported.
const bool g_fileSizeSignalIgnored = [] { return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }();

// The process's umask, without setting it (the page writer's thread may be
// making a file at that moment): the kernel shows it in /proc/self/status.
// Where it does not, the umask at start-up, read while the process was
// still one thread.
const mode_t g_startUmask = [] {
  mode_t mask = umask(022);
  umask(mask);
  return mask;
}();

mode_t CurrentUmask() {
  int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return g_startUmask;
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return g_startUmask;
  buf[n] = '\0';
  const char* at = std::strstr(buf, "\nUmask:");
  if (!at) return g_startUmask;
  return static_cast<mode_t>(std::strtoul(at + 7, nullptr, 8)) & 0777;
}

std::atomic<void (*)(const std::string&)> g_createdObserver{nullptr};

// A failure: *reason gets the words (those of the error number unless
// given), *error the number.
bool Fail(int number, std::string* reason, int* error, const char* words = nullptr) {
  *reason = words ? std::string(words) : ErrorText(number);
  if (error) *error = number;
  return false;
}

// The file a path finally names once every symbolic link on its last part
// is followed (it need not exist). A relative link is taken from the
// directory of the link. Only links of the running user or of root are
// followed. On failure *reason and *error say why.
bool FollowLinks(std::string path, std::string* target, struct stat* st, bool* exists, std::string* reason,
                 int* error) {
  const uid_t self = geteuid();
  for (int hops = 0; hops < 40; ++hops) {
    if (lstat(path.c_str(), st) != 0) {
      if (errno != ENOENT) return Fail(errno, reason, error);
      *target = path;
      *exists = false;
      return true;
    }
    if (!S_ISLNK(st->st_mode)) {
      *target = path;
      *exists = true;
      return true;
    }
    // Another user's link could send the file anywhere that user chose,
    // into a file of ours that they cannot write themselves.
    if (st->st_uid != self && st->st_uid != 0) return Fail(ELOOP, reason, error, "Link of another user");
    std::string link(static_cast<std::size_t>(st->st_size > 0 ? st->st_size : 0) + 256, '\0');
    ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n < 0) return Fail(errno, reason, error);
    if (static_cast<std::size_t>(n) >= link.size()) return Fail(ENAMETOOLONG, reason, error);  // grew since the lstat
    link.resize(static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    path = link.starts_with('/') || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
  }
  return Fail(ELOOP, reason, error);
}

// A new file "<target>.XXXXXX", made by CreatePrivateFile.
int CreateBeside(const std::string& target, std::string* tempPath) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::minstd_rand random(std::random_device{}());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = target + '.';
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    int fd = CreatePrivateFile(name);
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
// before the old contents are touched. The target is no link (FollowLinks
// followed them all); one put there since is not followed.
bool WriteInPlace(const std::string& target, std::string_view bytes, std::string* reason, int* error) {
  int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return Fail(errno, reason, error);
  bool ok = true;
  if (!bytes.empty() && fallocate(fd, 0, 0, static_cast<off_t>(bytes.size())) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS && errno != EINVAL)
    ok = false;
  ok = ok && WriteAllAt(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
  if (!CloseKeepingError(fd, ok)) return Fail(errno, reason, error);
  return true;
}

// Why a new file beside the target cannot stand in for it: the directory
// takes no new file. Any other failure to create is the answer itself.
bool DirectoryTakesNoNewFile(int error) {
  return error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT || error == EMLINK;
}

}  // namespace

int CreatePrivateFile(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    if (auto observer = g_createdObserver.load()) {
      const int saved = errno;
      observer(path);
      errno = saved;
    }
  }
  return fd;
}

void SetCreatedFileObserver(void (*observer)(const std::string& path)) { g_createdObserver.store(observer); }

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* reason, int* error) {
  std::string target;
  struct stat st;
  bool exists = false;
  if (!FollowLinks(path, &target, &st, &exists, reason, error)) return false;
  if (exists) {
    if (S_ISDIR(st.st_mode)) return Fail(EISDIR, reason, error);
    if (!S_ISREG(st.st_mode)) return Fail(EINVAL, reason, error, "Not a regular file");
    // A file its owner made read-only is not replaced either, as it could
    // not be written in place.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Fail(errno, reason, error);
    // Another name of the same file would keep the old contents.
    if (st.st_nlink > 1) return WriteInPlace(target, bytes, reason, error);
  }

  std::string tempPath;
  int fd = CreateBeside(target, &tempPath);
  if (fd < 0) {
    if (exists && DirectoryTakesNoNewFile(errno)) return WriteInPlace(target, bytes, reason, error);
    return Fail(errno, reason, error);
  }
  if (exists) {
    struct stat made;
    const bool sameOwner = fstat(fd, &made) == 0 && made.st_uid == st.st_uid && made.st_gid == st.st_gid;
    if (!sameOwner && fchown(fd, st.st_uid, st.st_gid) != 0) {
      // An owner the process cannot give: the file stays its owner's.
      close(fd);
      unlink(tempPath.c_str());
      return WriteInPlace(target, bytes, reason, error);
    }
  }
  // The final mode once the owner is right (a change of owner also clears
  // the set-id bits, so the mode comes after it).
  const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
  bool ok = fchmod(fd, mode) == 0 && WriteAllAt(fd, bytes) && fsync(fd) == 0;
  ok = CloseKeepingError(fd, ok);
  ok = ok && rename(tempPath.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int number = errno;
    unlink(tempPath.c_str());
    return Fail(number, reason, error);
  }
  SyncDirectoryOf(target);
  return true;
}

}  // namespace fw
