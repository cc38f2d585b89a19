/*
 * Gives each test a fresh directory under the system temporary path. The directory is removed with
 * all its contents when the TempDir is destroyed. The file helpers read and write bytes unchanged.
 * WorkingDir switches the process's current directory and restores the old one when it is
 * destroyed.
 */
#include "tests/support/TempDir.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace brix::test {

TempDir::TempDir(std::string_view prefix) {
  std::string templ = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp replaces the six X characters in place, so templ afterwards holds the path it made,
  // such as "/tmp/sheet-" followed by six random characters.
  if (!mkdtemp(templ.data())) {
    throw std::runtime_error("cannot make the temporary directory " + templ + ": " + std::strerror(errno));
  }
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  fs::remove_all(path_, ec);
}

std::string TempDir::Path(std::string_view name) const { return (fs::path(path_) / name).string(); }

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
  fs::path p = fs::path(path_) / name;
  // Missing parents are made first. Writing "config.dmc/inside" therefore turns config.dmc into a
  // directory.
  fs::create_directories(p.parent_path());
  WriteFile(p.string(), bytes);
  return p.string();
}

std::string TempDir::MakeDir(std::string_view name) const {
  fs::path p = fs::path(path_) / name;
  fs::create_directories(p);
  return p.string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file and an empty file both give "", so callers that need the difference use
  // FileExists.
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the returned state also covers a failed final write.
  out.close();
  return static_cast<bool>(out);
}

bool FileExists(const std::string& path) { return fs::exists(path); }

void ClearDir(const std::string& dir) {
  // The names first: removing entries while iterating leaves it open
  // whether the iteration sees the rest.
  std::error_code ec;
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(dir, ec)) entries.push_back(entry.path());
  for (const fs::path& entry : entries) fs::remove_all(entry, ec);
}

std::string UnwritableDir(const TempDir& dir) {
  dir.Write("not-a-dir", "x");
  // The returned path lies beneath a regular file, so creating anything there fails.
  return dir.Path("not-a-dir/sub");
}

// old_ is taken before the switch. If the switch throws, the destructor does not run and nothing
// needs restoring.
WorkingDir::WorkingDir(const std::string& path) : old_(fs::current_path().string()) {
  fs::current_path(path);
}

WorkingDir::~WorkingDir() {
  std::error_code ec;
  fs::current_path(old_, ec);
}

}  // namespace brix::test
