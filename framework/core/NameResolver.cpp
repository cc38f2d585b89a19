#include "framework/core/NameResolver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string_view>
#include <utility>

#include "framework/core/Text.h"

namespace fw {
namespace {

// As the kernel allows on one path.
constexpr int kMaxLinks = 40;

// The parts of a path, in order; empty parts (from "//") and "." are left
// out but for a path that is nothing else.
void SplitInto(std::string_view path, std::deque<std::string>* parts, bool atFront) {
  std::deque<std::string> found;
  for (std::size_t at = 0; at < path.size();) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    if (end > at && path.substr(at, end - at) != ".") found.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  if (atFront) {
    parts->insert(parts->begin(), found.begin(), found.end());
  } else {
    parts->insert(parts->end(), found.begin(), found.end());
  }
}

// The target of the link open at fd (O_PATH | O_NOFOLLOW): read through
// that descriptor, so it is the link whose owner was checked.
bool ReadLinkAt(int fd, const struct stat& st, std::string* target) {
  // The size a link shows may be 0 (the kernel's own links) or grow since
  // the look-up: the room grows until the whole target fits.
  std::size_t room = static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 256;
  std::string link;
  for (;;) {
    link.assign(room, '\0');
    const ssize_t n = readlinkat(fd, "", link.data(), link.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) < link.size()) {
      link.resize(static_cast<std::size_t>(n));
      break;
    }
    if (room >= (std::size_t{1} << 16)) {
      errno = ENAMETOOLONG;
      return false;
    }
    room *= 4;
  }
  if (link.empty()) {
    errno = ENOENT;
    return false;
  }
  *target = std::move(link);
  return true;
}

// False, with the reason, when what st describes is no regular file.
bool IsRegular(const struct stat& st, std::string* reason, int* error) {
  if (S_ISREG(st.st_mode)) return true;
  if (S_ISDIR(st.st_mode)) return Failed(EISDIR, reason, error);
  return Failed(EINVAL, reason, error, "Not a regular file");
}

// The directory a walk starts from: the root for an absolute name, else
// base itself (AT_FDCWD: the working directory), as a descriptor of its own.
int OpenRoot(bool absolute, int base) {
  int fd;
  do {
    fd = absolute ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                  : openat(base, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::string Joined(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + '/' + name;
}

}  // namespace

ResolvedName::~ResolvedName() { Reset(); }

ResolvedName::ResolvedName(ResolvedName&& other) noexcept { *this = std::move(other); }

ResolvedName& ResolvedName::operator=(ResolvedName&& other) noexcept {
  if (this != &other) {
    Reset();
    dir_ = std::exchange(other.dir_, -1);
    name_ = std::move(other.name_);
    path_ = std::move(other.path_);
    exists_ = other.exists_;
    stat_ = other.stat_;
    dirOwner_ = other.dirOwner_;
  }
  return *this;
}

void ResolvedName::Reset() {
  if (dir_ >= 0) close(dir_);
  dir_ = -1;
  name_.clear();
  path_.clear();
  exists_ = false;
  stat_ = {};
  dirOwner_ = 0;
}

bool IsTrustedOwner(uid_t uid) { return uid == 0 || uid == geteuid(); }

bool ResolveName(const std::string& path, ResolvedName* out, std::string* reason, int* error) {
  return ResolveNameAt(AT_FDCWD, "", path, out, reason, error);
}

bool ResolveNameAt(int base, const std::string& basePath, const std::string& path, ResolvedName* out,
                   std::string* reason, int* error) {
  out->Reset();
  if (path.empty()) return Failed(ENOENT, reason, error);
  std::deque<std::string> parts;
  SplitInto(path, &parts, false);
  bool absolute = path.front() == '/';
  if (parts.empty()) parts.emplace_back(".");  // "/" or "." alone: the directory itself

  int dir = OpenRoot(absolute, base);
  if (dir < 0) return Failed(errno, reason, error);
  std::string reached = absolute ? "/" : basePath;  // the directory reached, as a path
  bool followed = false;
  int links = 0;
  auto give_up = [&](int number, const char* words = nullptr) {
    close(dir);
    return Failed(number, reason, error, words);
  };
  // The last part, found in dir (st: what stands there, nullptr: nothing).
  auto resolved = [&](std::string part, const struct stat* st) {
    struct stat dst;
    if (fstat(dir, &dst) != 0) return give_up(errno);
    out->dir_ = dir;
    out->path_ = followed ? Joined(reached, part) : absolute ? path : Joined(basePath, path);
    out->name_ = std::move(part);
    out->exists_ = st != nullptr;
    if (st) out->stat_ = *st;
    out->dirOwner_ = dst.st_uid;
    return true;
  };

  while (!parts.empty()) {
    std::string part = std::move(parts.front());
    parts.pop_front();
    const bool last = parts.empty();
    int fd;
    do {
      fd = openat(dir, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno == ENOENT && last) return resolved(std::move(part), nullptr);  // a file to make in dir
      return give_up(errno);
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
      const int number = errno;
      close(fd);
      return give_up(number);
    }
    if (S_ISLNK(st.st_mode)) {
      // Another user's link could send the name anywhere that user chose,
      // into a file of ours that they cannot reach themselves.
      if (!IsTrustedOwner(st.st_uid)) {
        close(fd);
        return give_up(ELOOP, "Link of another user");
      }
      std::string target;
      const bool read = ReadLinkAt(fd, st, &target);
      const int number = errno;
      close(fd);
      if (!read) return give_up(number);
      if (++links > kMaxLinks) return give_up(ELOOP);
      followed = true;
      SplitInto(target, &parts, true);
      if (target.front() == '/') {
        close(dir);
        dir = OpenRoot(true, base);
        if (dir < 0) return Failed(errno, reason, error);
        reached.assign(1, '/');
      }
      if (parts.empty()) parts.emplace_back(".");
      continue;
    }
    if (last) {
      close(fd);
      return resolved(std::move(part), &st);
    }
    if (!S_ISDIR(st.st_mode)) {
      close(fd);
      return give_up(ENOTDIR);
    }
    close(dir);
    dir = fd;
    reached = Joined(reached, part);
  }
  return give_up(ENOENT);  // not reached: the last part returns
}

int OpenForReading(const std::string& path, std::string* reason, int* error, ResolvedName* where) {
  return OpenForReadingAt(AT_FDCWD, "", path, reason, error, where);
}

int OpenForReadingAt(int base, const std::string& basePath, const std::string& path, std::string* reason,
                     int* error, ResolvedName* where) {
  ResolvedName local;
  ResolvedName& name = where ? *where : local;
  // A name traded between the look-up and the open is looked up again; a
  // few times over, it is taken as what the last look-up found.
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (!ResolveNameAt(base, basePath, path, &name, reason, error)) return -1;
    if (!name.exists()) {
      Failed(ENOENT, reason, error);
      return -1;
    }
    if (!IsRegular(name.stat(), reason, error)) return -1;
    // O_NONBLOCK: should a pipe or device stand there by now, the open does
    // not wait for it; O_NOFOLLOW: nor is a link put there followed.
    int fd;
    do {
      fd = openat(name.dir(), name.name().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno == ELOOP || errno == ENOENT) continue;  // traded since the look-up
      Failed(errno, reason, error);
      return -1;
    }
    struct stat st;
    if (!(fstat(fd, &st) == 0 ? IsRegular(st, reason, error) : Failed(errno, reason, error))) {
      close(fd);
      return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
  }
  Failed(ELOOP, reason, error);
  return -1;
}

int OpenDirectory(const std::string& path, std::string* reason, int* error) {
  ResolvedName name;
  if (!ResolveName(path.empty() ? std::string(".") : path, &name, reason, error)) return -1;
  if (!name.exists()) {
    Failed(ENOENT, reason, error);
    return -1;
  }
  if (!S_ISDIR(name.stat().st_mode)) {
    Failed(ENOTDIR, reason, error);
    return -1;
  }
  int fd;
  do {
    fd = openat(name.dir(), name.name().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Failed(errno, reason, error);
  return fd;
}

}  // namespace fw
