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
//   if (!fw::ReplaceFile(path, bytes, &reason)) ShowMessage(path + ": " + reason);
#pragma once

#include <string>
#include <string_view>

namespace fw {

// Replaces the file at path with bytes. True when written; on failure
// *reason says why, as the operator reads it ("No space left on device").
// Only a regular file that the process may write is replaced: a directory
// ("Is a directory"), a pipe or a device ("Not a regular file") stays as it is.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* reason);

}  // namespace fw
