// Writing a file whole: every file the program writes (config.dmc, the
// server files, the statistics pages) goes out through ReplaceFile.
//
// The new contents go into a new file beside the old one, are synced, and
// that file is renamed over the old one; then the directory is synced. A
// failure at any step leaves the old file as it was and nothing beside it.
// The new file keeps the old one's mode, and its owner and group; a path
// that is a symbolic link stays that link, and the file it names is
// replaced (a missing one is made, as a plain create makes it).
//
// No file is open to others on its way: every file made here is created
// with access for its owner alone, given its owner and group, and only then
// its final mode (the old file's, or a plain create's: 0666 less the umask).
// A symbolic link is followed only when it belongs to the user running the
// program or to root: a name that another user left as a link is refused
// ("Link of another user") and whatever it points at stays as it is.
//
// Where a new file could not keep the file as it was, the file is written in
// place: a file with other hard links (they keep naming it), an owner or
// group the process cannot give, or a directory that takes no new file. The
// room for the new contents is taken before any byte is overwritten where
// the file system allows it, so a full disk or a file-size limit still
// leaves the old contents. Every failure is reported.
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

#include <string>
#include <string_view>

namespace fw {

// Replaces the file at path with bytes. True when written; on failure
// *reason says why, as the operator reads it ("No space left on device"),
// and *error (when given) holds the error number behind it: ENOENT or
// ENOTDIR for a directory on the way that is missing. Only a regular file
// that the process may write is replaced: a directory ("Is a directory",
// EISDIR), a pipe or a device ("Not a regular file", EINVAL) stays as it is,
// and so does a link of another user ("Link of another user", ELOOP: the
// number of a link that is not followed).
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* reason, int* error = nullptr);

// Makes a new file at path, open for writing, that nobody but its owner can
// open: never an existing file and never through a link. The descriptor, or
// -1 with errno set. The caller gives it its final mode (fchmod) once it is
// complete.
int CreatePrivateFile(const std::string& path);

// Calls observer with the path of every file that CreatePrivateFile or
// ReplaceFile makes, at once after it is made and before anything is
// written into it (nullptr: none). For tests that look at a file on its way.
void SetCreatedFileObserver(void (*observer)(const std::string& path));

}  // namespace fw
