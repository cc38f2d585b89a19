#include "tests/support/TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace brix::test {

TempDir::TempDir() {
  std::string templ = (fs::temp_directory_path() / "brixtest-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempDir::Path(std::string_view name) const { return (fs::path(path_) / name).string(); }

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
  fs::path p = fs::path(path_) / name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p.string();
}

std::string TempDir::MakeDir(std::string_view name) const {
  fs::path p = fs::path(path_) / name;
  fs::create_directories(p);
  return p.string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FileExists(const std::string& path) { return fs::exists(path); }

std::string UnwritableDir(const TempDir& dir) {
  // A directory path below a regular file cannot be created or written,
  // not even by root.
  dir.Write("not-a-dir", "x");
  return dir.Path("not-a-dir/sub");
}

WorkingDir::WorkingDir(const std::string& path) : old_(fs::current_path().string()) {
  fs::current_path(path);
}

WorkingDir::~WorkingDir() {
  std::error_code ec;
  fs::current_path(old_, ec);
}

}  // namespace brix::test
