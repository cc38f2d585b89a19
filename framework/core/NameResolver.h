// One way to turn a name of the program's own (config.dmc and its copy, the
// server files, the pages, the logs, the clan list) into the file it names,
// where the directory tree may be shared with other accounts.
//
// A name is walked one part at a time, each looked up through a descriptor
// of the directory before it and never by the whole name again. A symbolic
// link, on any part, is followed only when it belongs to the running user or
// to root: the owner is read from the very link whose target is then read,
// so a link traded for another between the check and the use cannot send
// the name elsewhere. Another user's link is refused ("Link of another
// user", ELOOP) and nothing through it is looked at further.
//
// What a name resolves to is the directory that holds its last part, open,
// and that last part (no link): files are then opened, made and renamed
// relative to that directory.
//
// Reading never waits: OpenForReading opens only what was found to be a
// regular file, and without waiting, so a pipe or a device put in its place
// at any moment is refused ("Not a regular file") instead of blocking the
// program or being read forever.
//
//   fw::ResolvedName where;
//   std::string reason;
//   int error = 0;
//   int fd = fw::OpenForReading(path, &reason, &error, &where);
//   if (fd < 0) return error == ENOENT ? Missing() : Report(path, reason);
//   ... read fd; where.dir(), where.name() name its directory and file ...
#pragma once

#include <sys/stat.h>

#include <string>

namespace fw {

// A name as resolved: the directory that holds the file, open, and the
// file's name in it. Closes what it holds when it goes.
class ResolvedName {
 public:
  ResolvedName() = default;
  ~ResolvedName();
  ResolvedName(ResolvedName&& other) noexcept;
  ResolvedName& operator=(ResolvedName&& other) noexcept;
  ResolvedName(const ResolvedName&) = delete;
  ResolvedName& operator=(const ResolvedName&) = delete;

  // The directory that holds the file (a descriptor for the *at calls; it
  // may be opened for lookups only: to list or sync it, open "." in it).
  int dir() const { return dir_; }
  // The file's own name in dir(): one part, never a link (a link found
  // there since is not followed by the *at calls made with O_NOFOLLOW).
  const std::string& name() const { return name_; }
  // The file's path as reached: the path given when no link was followed,
  // otherwise the directory reached through the links joined with name().
  // A file made beside this one (a copy) is named from it.
  const std::string& path() const { return path_; }
  // True when something stands at name(); stat() is then what it is (not
  // followed further: it is no link).
  bool exists() const { return exists_; }
  const struct stat& stat() const { return stat_; }
  // The directory's owner (as dir() was found).
  uid_t dirOwner() const { return dirOwner_; }

 private:
  friend bool ResolveNameAt(int base, const std::string& basePath, const std::string& path, ResolvedName* out,
                            std::string* reason, int* error);
  void Reset();

  int dir_ = -1;
  std::string name_;
  std::string path_;
  bool exists_ = false;
  struct stat stat_ {};
  uid_t dirOwner_ = 0;
};

// True when uid is the running user (its effective id) or root: the owners
// whose links are followed.
bool IsTrustedOwner(uid_t uid);

// Resolves path into *out. False when it cannot be: *reason says why as the
// operator reads it, *error (when given) holds the number: "Link of another
// user" (ELOOP) for a link of another user on any part, ENOENT or ENOTDIR
// for a directory part that is missing or no directory, ELOOP with its own
// words for too many links. A missing last part is no failure: exists() is
// then false and the file can be made in dir().
bool ResolveName(const std::string& path, ResolvedName* out, std::string* reason, int* error = nullptr);

// The same for a relative path taken from the directory open at base (a
// descriptor held since the program found it, so that the directory renamed
// or traded since cannot send the name elsewhere; AT_FDCWD: the working
// directory). basePath is that directory's path as the operator knows it:
// path() is named from it. An absolute path starts from the root.
bool ResolveNameAt(int base, const std::string& basePath, const std::string& path, ResolvedName* out,
                   std::string* reason, int* error = nullptr);

// Opens the regular file at path for reading, never waiting: a descriptor
// (blocking reads, close-on-exec) or -1. On failure *reason and *error say
// why: ENOENT or ENOTDIR when it is missing, EISDIR ("Is a directory") for a
// directory, EINVAL ("Not a regular file") for anything else that is no
// regular file, ELOOP ("Link of another user") for such a link on the way,
// or the open's own error. *where (when given) gets the resolved name.
int OpenForReading(const std::string& path, std::string* reason, int* error = nullptr,
                   ResolvedName* where = nullptr);
// The same, for path taken from the directory open at base (ResolveNameAt).
int OpenForReadingAt(int base, const std::string& basePath, const std::string& path, std::string* reason,
                     int* error = nullptr, ResolvedName* where = nullptr);

// Opens the directory at path for listing (fdopendir): a descriptor or -1,
// *reason and *error saying why as for OpenForReading; ENOTDIR for what is
// no directory. An empty path is the working directory.
int OpenDirectory(const std::string& path, std::string* reason, int* error = nullptr);

}  // namespace fw
