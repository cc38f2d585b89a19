// Writing a file whole: every file the program writes (config.dmc, the
// server files, the statistics pages) goes out through ReplaceFile.
//
// The path is resolved by fw::ResolveName (NameResolver.h): a symbolic
// link on any part of it is followed only when it belongs to the user
// running the program or to root; a name that another user left as a link
// is refused ("Link of another user") and whatever it points at stays as it
// is. The new contents go into a new file made in the directory the name
// resolved to, beside the old file, are synced, and that file is renamed
// over the old one, relative to that same directory; then the directory is
// synced. A failure at any step leaves the old file as it was and nothing
// beside it. The new file keeps the old one's mode, its owner and group, and
// its access list and other extended attributes (those the process may
// set); a path that is a symbolic link stays that link, and the file it
// names is replaced (a missing one is made, as a plain create makes it). The
// new file's name is the old one's, cut where it must be to fit, and six
// letters more, so a name of any length that a directory takes can be
// replaced.
//
// No file is open to others on its way: every file made here is created
// with access for its owner alone, given its owner and group, and only then
// its final mode (the old file's, or a plain create's: 0666 less the umask).
// One whose owner and group, or whose access list, cannot be given keeps no
// bits for group and others: with an access list the mode's group bits are
// the list's mask, and without the list they would open the file to its
// group.
//
// Where a new file could not keep the file as it was, the file is written in
// place: a file with other hard links (they keep naming it), an owner or
// group the process cannot give, or a directory that takes no new file. The
// room for the new contents is taken before any byte is overwritten where
// the file system allows it, kept beyond the file's end, so a full disk or a
// file-size limit still leaves the old contents; a write given up before it
// is committed gives that room back, and the file keeps every byte and its
// size. One exception: a second name, in a directory of
// another user (not the running user, not root), of a file that user does
// not own may have been left there to reach that file; it is replaced by a
// new file, and the file's other names keep what they held (where its owner
// cannot be given, the new file keeps no bits for group and others). Every
// failure is reported.
//
// A write past the process's file-size limit fails with "File too large"
// like any other write: loading this unit makes the process ignore the
// signal such a write would raise, so that no program of the system can die
// of it.
//
//   std::string reason;
//   int error = 0;
//   if (!fw::ReplaceFile(path, bytes, &reason, &error))
//     ShowMessage(error == ENOENT ? "No such directory" : path + ": " + reason);
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "framework/core/NameResolver.h"

namespace fw {

// Replaces the file at path with bytes (Prepare, then Commit, of a
// FileReplacement). The path is resolved by fw::ResolveName: a link of
// another user on any part of it is refused. True when written; on failure
// *reason says why, as the operator reads it ("No space left on device"),
// and *error (when given) holds the error number behind it: ENOENT or
// ENOTDIR for a directory on the way that is missing. Only a regular file
// that the process may write is replaced: a directory ("Is a directory",
// EISDIR), a pipe or a device ("Not a regular file", EINVAL) stays as it is,
// and so does a link of another user ("Link of another user", ELOOP: the
// number of a link that is not followed).
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* reason, int* error = nullptr);

// Makes a new file, name in the directory open at dir (a ResolvedName's
// dir(), or AT_FDCWD), open for writing, that nobody but its owner can
// open: never an existing file and never through a link. The descriptor, or
// -1 with errno set. The caller gives it its final mode (fchmod) once it is
// complete. shownPath is the path the observer is given.
int CreatePrivateFileAt(int dir, const std::string& name, const std::string& shownPath);

// Writes all of bytes into the file open at fd from offset at, going on
// past short writes; false with errno set when a write fails.
bool WriteAllAt(int fd, std::string_view bytes, off_t at = 0);

// Gives the file open at fd the owner and group of `of`: true when it has
// them, already or now; false (errno set) when the process cannot give them.
// A change of owner clears the set-id bits: give the mode after it.
bool GiveOwner(int fd, const struct stat& of);

// Gives the file open at `to` the extended attributes of the file open at
// `from` that the process may set, its access list above all; a list `to`
// took from its directory's default where `from` has none is taken away.
// False when `from`'s attributes cannot be listed or its access list cannot
// be given: the caller then keeps the new file's group and other bits shut.
// Give them after the owner (a change of owner clears some of them) and
// before the mode.
bool GiveAttributes(int to, int from);

// A file replaced in two steps, so that files that belong together change
// together: Prepare makes and writes the new file beside its target (or,
// where it is to be written in place, opens the target and takes the room
// beyond its end), and changes no byte and not the size of the target; Commit puts it in the target's
// place. A replacement neither committed nor prepared again is discarded
// when it goes, and the target stays as it was.
//
//   fw::FileReplacement bat, cfg;
//   if (!bat.Prepare(batPath, batBytes, &reason, &error) ||
//       !cfg.Prepare(cfgPath, cfgBytes, &reason, &error)) return Fail(reason);  // both as they were
//   if (!bat.Commit(&reason)) return Fail(reason);    // both as they were
//   if (!cfg.Commit(&reason)) return Tell("vexmoor.bat written, vexmoor.cfg not");
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // True when ready to commit; on failure *reason and *error say why, as
  // ReplaceFile does, and nothing is left beside the target.
  bool Prepare(const std::string& path, std::string_view bytes, std::string* reason, int* error = nullptr);
  // The same for a name already resolved (ResolveNameAt), such as one taken
  // from a directory held open.
  bool Prepare(ResolvedName where, std::string_view bytes, std::string* reason, int* error = nullptr);
  // Puts the prepared file in place. True when done; on failure *reason and
  // *error say why, and a renamed file's target is as it was. A file written
  // in place had its room taken by Prepare, so only a failing device (EIO)
  // can leave it part written.
  bool Commit(std::string* reason, int* error = nullptr);
  // Gives up what Prepare made, and the room it took; the target stays as
  // it was.
  void Discard();

 private:
  int dir_ = -1;         // the target's directory
  std::string name_;     // the target's name in it
  std::string temp_;     // the new file's name in it; empty: written in place
  int fd_ = -1;          // the target, open for writing in place
  struct stat before_ {};  // the target as it was then, to give back its room
  bool roomTaken_ = false;  // room was taken beyond its end
  std::string bytes_;    // what an in-place write puts there
};

// Calls observer with the path of every file that CreatePrivateFileAt or
// ReplaceFile makes, at once after it is made and before anything is
// written into it (nullptr: none). For tests that look at a file on its way.
void SetCreatedFileObserver(void (*observer)(const std::string& path));

}  // namespace fw
