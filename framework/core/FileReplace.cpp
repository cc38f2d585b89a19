#include "framework/core/FileReplace.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "framework/core/NameResolver.h"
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

// The longest name a directory entry takes.
constexpr std::size_t kNameMax = 255;

// A new file "<name>.XXXXXX" in the directory open at dir, made by
// CreatePrivateFileAt; *tempName gets its name. A name too long to take the
// seven bytes more is cut first, so that any name that fits a directory has
// a new file beside it (made only where nothing stands, so still unique).
int CreateBeside(int dir, const std::string& name, const std::string& shownPrefix, std::string* tempName) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::minstd_rand random(std::random_device{}());
  const std::string stem = name.substr(0, kNameMax - 7);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = stem + '.';
    for (int i = 0; i < 6; ++i) temp += kLetters[random() % (sizeof kLetters - 1)];
    int fd = CreatePrivateFileAt(dir, temp, shownPrefix + temp);
    if (fd >= 0) {
      *tempName = std::move(temp);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool WriteAllAt(int fd, std::string_view bytes, off_t at) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool GiveOwner(int fd, const struct stat& of) {
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_uid == of.st_uid && st.st_gid == of.st_gid) return true;
  return fchown(fd, of.st_uid, of.st_gid) == 0;
}

namespace {

constexpr const char kAccessList[] = "system.posix_acl_access";

// What a call of getxattr's shape, call(buffer, size), gives whole: the size
// is asked first (a null buffer), then the bytes, again should they have
// grown in between. False with errno set when a call fails.
template <typename Call>
bool ReadWhole(Call call, std::string* out) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t want = call(nullptr, 0);
    if (want < 0) return false;
    out->assign(static_cast<std::size_t>(want), '\0');
    const ssize_t got = want == 0 ? 0 : call(out->data(), out->size());
    if (got < 0 && errno == ERANGE) continue;  // grew since
    if (got < 0) return false;
    out->resize(static_cast<std::size_t>(got));
    return true;
  }
  errno = ERANGE;
  return false;
}

// The names of the extended attributes of the file open at fd; false when
// they cannot be listed (a file system that keeps none lists none).
bool ListAttributes(int fd, std::vector<std::string>* names) {
  names->clear();
  std::string list;
  if (!ReadWhole([fd](char* buf, std::size_t size) { return flistxattr(fd, buf, size); }, &list))
    return errno == ENOTSUP;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = list.find('\0', at);
    if (end == std::string::npos) break;
    if (end > at) names->push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

// The value of the attribute `name` of the file open at fd.
bool ReadAttribute(int fd, const std::string& name, std::string* value) {
  return ReadWhole([&](char* buf, std::size_t size) { return fgetxattr(fd, name.c_str(), buf, size); }, value);
}

}  // namespace

bool GiveAttributes(int to, int from) {
  std::vector<std::string> names;
  if (!ListAttributes(from, &names)) return false;
  bool listGiven = true;
  bool hasList = false;
  for (const std::string& name : names) {
    const bool isList = name == kAccessList;
    hasList = hasList || isList;
    std::string value;
    const bool given = ReadAttribute(from, name, &value) &&
                       fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0;
    if (isList && !given) listGiven = false;
  }
  // A list the new file took from its directory's default is not the old
  // file's: it goes.
  if (!hasList && fremovexattr(to, kAccessList) != 0 && errno != ENODATA && errno != ENOTSUP) listGiven = false;
  return listGiven;
}

namespace {

// Closes fd; false with errno set when the close or an earlier step failed.
bool CloseKeepingError(int fd, bool ok) {
  int error = errno;
  if (close(fd) != 0 && ok) return false;
  errno = error;
  return ok;
}

// The directory's own record of a rename reaches the disk.
void SyncDirectory(int dir) {
  int fd = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Gives back the room that TakeRoom took beyond the end of the file open at
// fd, which stood as `before` (its size and modification time) when it was
// taken: the file keeps every byte, its size and its time. Nothing is done
// to a file whose size changed since (somebody else wrote it).
void GiveBackRoom(int fd, const struct stat& before) {
  struct stat now;
  if (fstat(fd, &now) != 0 || now.st_size != before.st_size) return;
  // A cut to the same size frees what stands beyond the end.
  if (ftruncate(fd, before.st_size) != 0) return;
  const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
  futimens(fd, times);
}

// Takes the room that size bytes need in the file open at fd (of status
// `st`) without changing a byte or its size: kept beyond its end, so that a
// full file system fails here, before anything is written. A size past the
// process's file-size limit fails here too ("File too large"). False with
// errno set; what was taken on the way is given back. *taken: whether room
// was taken, to be given back should the write be given up.
bool TakeRoom(int fd, const struct stat& st, std::size_t size, bool* taken) {
  *taken = false;
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) > limit.rlim_cur) {
    errno = EFBIG;
    return false;
  }
  if (size == 0) return true;
  if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) {
    *taken = true;
    return true;
  }
  const int error = errno;
  if (error == EOPNOTSUPP || error == ENOSYS || error == EINVAL) return true;  // no room to take here
  GiveBackRoom(fd, st);
  errno = error;
  return false;
}

// The regular file at name in dir opened again with flags (and never
// through a link, never waiting): -1 with errno set when it cannot be, and
// EAGAIN when it is no longer the file that was looked at (same device and
// inode), which is then not kept open. *st gets its status as opened.
int OpenSameFile(int dir, const std::string& name, int flags, const struct stat& looked, struct stat* st) {
  int fd;
  do {
    fd = openat(dir, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  int error = 0;
  if (fstat(fd, st) != 0) {
    error = errno;
  } else if (st->st_dev != looked.st_dev || st->st_ino != looked.st_ino || !S_ISREG(st->st_mode)) {
    error = EAGAIN;  // traded since the look-up
  }
  if (error != 0) {
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// The existing file, opened to be overwritten in place: its inode, links,
// owner and mode stay. The room is taken at once (TakeRoom), so that a full
// file system or a size limit fails before the old contents are touched.
// *before gets its status as opened, *taken whether room was taken.
int OpenInPlace(int dir, const std::string& name, const struct stat& looked, std::size_t size,
                struct stat* before, bool* taken) {
  *taken = false;
  const int fd = OpenSameFile(dir, name, O_WRONLY, looked, before);
  if (fd < 0 || TakeRoom(fd, *before, size, taken)) return fd;
  const int error = errno;
  close(fd);
  errno = error;
  return -1;
}

// The existing file, opened only to read its attributes: for reading, or
// for writing where it may not be read.
int OpenToLookAt(int dir, const std::string& name, const struct stat& looked) {
  struct stat st;
  const int fd = OpenSameFile(dir, name, O_RDONLY, looked, &st);
  return fd >= 0 || errno != EACCES ? fd : OpenSameFile(dir, name, O_WRONLY, looked, &st);
}

// Why a new file beside the target cannot stand in for it: the directory
// takes no new file. Any other failure to create is the answer itself.
bool DirectoryTakesNoNewFile(int error) {
  return error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT || error == EMLINK;
}

}  // namespace

int CreatePrivateFileAt(int dir, const std::string& name, const std::string& shownPath) {
  int fd;
  do {
    fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) {
    if (auto observer = g_createdObserver.load()) {
      const int saved = errno;
      observer(shownPath);
      errno = saved;
    }
  }
  return fd;
}

void SetCreatedFileObserver(void (*observer)(const std::string& path)) { g_createdObserver.store(observer); }

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Discard() {
  if (fd_ >= 0) {
    if (roomTaken_) GiveBackRoom(fd_, before_);
    close(fd_);
  }
  fd_ = -1;
  roomTaken_ = false;
  if (dir_ >= 0) {
    if (!temp_.empty()) unlinkat(dir_, temp_.c_str(), 0);
    close(dir_);
  }
  dir_ = -1;
  name_.clear();
  temp_.clear();
  bytes_.clear();
}

bool FileReplacement::Prepare(const std::string& path, std::string_view bytes, std::string* reason, int* error) {
  Discard();
  ResolvedName where;
  if (!ResolveName(path, &where, reason, error)) return false;
  return Prepare(std::move(where), bytes, reason, error);
}

bool FileReplacement::Prepare(ResolvedName where, std::string_view bytes, std::string* reason, int* error) {
  Discard();
  const struct stat& st = where.stat();
  const bool exists = where.exists();
  const int dir = where.dir();
  // The directory's path up to the name, as the observer names the files
  // made in it.
  const std::string shownPrefix = where.path().size() > where.name().size()
                                   ? where.path().substr(0, where.path().size() - where.name().size())
                                   : std::string();
  // A name of another user's directory that is a second name of a file that
  // user does not own may have been left there to reach that file: it gets a
  // new file of its own, and the file's other names keep what they held.
  const bool strangersName = exists && st.st_nlink > 1 && !IsTrustedOwner(where.dirOwner()) &&
                             st.st_uid != where.dirOwner();
  bool inPlace = false;
  if (exists) {
    if (S_ISDIR(st.st_mode)) return Failed(EISDIR, reason, error);
    if (!S_ISREG(st.st_mode)) return Failed(EINVAL, reason, error, "Not a regular file");
    // A file its owner made read-only is not replaced either, as it could
    // not be written in place.
    if (faccessat(dir, where.name().c_str(), W_OK, AT_EACCESS) != 0)
      return Failed(errno, reason, error);
    // Another name of the same file would keep the old contents.
    inPlace = st.st_nlink > 1 && !strangersName;
  }

  std::string temp;
  int fd = -1;
  if (!inPlace) {
    fd = CreateBeside(dir, where.name(), shownPrefix, &temp);
    if (fd < 0) {
      if (!exists || strangersName || !DirectoryTakesNoNewFile(errno)) return Failed(errno, reason, error);
      inPlace = true;
    }
  }
  bool owned = true;  // the new file has the old one's owner and group
  if (!inPlace && exists) {
    owned = GiveOwner(fd, st);
    if (!owned && !strangersName) {
      // An owner the process cannot give: the file stays its owner's.
      close(fd);
      unlinkat(dir, temp.c_str(), 0);
      temp.clear();
      inPlace = true;
    }
  }
  struct stat before {};
  bool roomTaken = false;
  if (inPlace) {
    fd = OpenInPlace(dir, where.name(), st, bytes.size(), &before, &roomTaken);
    if (fd < 0) return Failed(errno, reason, error);
    bytes_.assign(bytes);
  } else {
    // The contents first (a write takes a file's capabilities away), then
    // the old file's access list and other attributes, then the final mode
    // once the owner is right (a change of owner also clears the set-id
    // bits, so the mode comes after it; with an access list, the mode's
    // group bits are its mask). A file whose owner and group, or whose
    // access list, could not be given keeps no bits for others.
    mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    bool ok = WriteAllAt(fd, bytes);
    if (ok && exists && owned) {
      const int old = OpenToLookAt(dir, where.name(), st);
      if (old < 0 || !GiveAttributes(fd, old)) owned = false;
      if (old >= 0) close(old);
    }
    if (!owned) mode &= 0700;
    ok = ok && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    ok = CloseKeepingError(fd, ok);
    fd = -1;
    if (!ok) {
      const int number = errno;
      unlinkat(dir, temp.c_str(), 0);
      return Failed(number, reason, error);
    }
  }
  // Held until Commit or Discard.
  dir_ = dup(dir);
  if (dir_ < 0) {
    const int number = errno;
    if (fd >= 0) {
      if (roomTaken) GiveBackRoom(fd, before);
      close(fd);
    }
    if (!temp.empty()) unlinkat(dir, temp.c_str(), 0);
    bytes_.clear();
    return Failed(number, reason, error);
  }
  fd_ = fd;
  before_ = before;
  roomTaken_ = roomTaken;
  name_ = where.name();
  temp_ = std::move(temp);
  return true;
}

bool FileReplacement::Commit(std::string* reason, int* error) {
  if (dir_ < 0) return Failed(EINVAL, reason, error);
  bool ok;
  if (temp_.empty()) {
    ok = WriteAllAt(fd_, bytes_) && ftruncate(fd_, static_cast<off_t>(bytes_.size())) == 0 && fsync(fd_) == 0;
    ok = CloseKeepingError(fd_, ok);
    fd_ = -1;
  } else {
    ok = renameat(dir_, temp_.c_str(), dir_, name_.c_str()) == 0;
    if (ok) {
      temp_.clear();
      SyncDirectory(dir_);
    }
  }
  const int number = errno;
  Discard();
  if (!ok) return Failed(number, reason, error);
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* reason, int* error) {
  FileReplacement replacement;
  return replacement.Prepare(path, bytes, reason, error) && replacement.Commit(reason, error);
}

}  // namespace fw
