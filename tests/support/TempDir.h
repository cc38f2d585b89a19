// Temporary directories and whole files, for the test suites and the fuzz
// targets alike (nothing here needs GoogleTest).
//
//   brix::test::TempDir dir;                    // removed with everything in it
//   dir.Write("a.log", "0:00 InitGame: \n");    // file relative to the dir
//   std::string text = brix::test::ReadFile(dir.Path("a.log"));
//   brix::test::WorkingDir cwd(dir.path());     // chdir, restored at scope end
#pragma once

#include <string>
#include <string_view>

namespace brix::test {

class TempDir {
 public:
  // A new empty directory <system temp>/<prefix>-XXXXXX. Throws
  // std::runtime_error naming the path and the reason when it cannot be made.
  explicit TempDir(std::string_view prefix = "brixtest");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Path(std::string_view name) const;
  // Writes bytes to a file under the directory (made with its parents).
  std::string Write(std::string_view name, std::string_view bytes) const;
  // A directory under this one, made with its parents when missing.
  std::string MakeDir(std::string_view name) const;

 private:
  std::string path_;
};

// Whole file as bytes; "" when it cannot be read.
std::string ReadFile(const std::string& path);
// Replaces the file with bytes; false when it cannot be written.
bool WriteFile(const std::string& path, std::string_view bytes);
bool FileExists(const std::string& path);
// Removes everything inside dir, keeping dir itself.
void ClearDir(const std::string& dir);

// A directory path that cannot be made or written, not even by root: a path
// below a regular file of dir.
std::string UnwritableDir(const TempDir& dir);

class WorkingDir {
 public:
  explicit WorkingDir(const std::string& path);
  ~WorkingDir();
  WorkingDir(const WorkingDir&) = delete;
  WorkingDir& operator=(const WorkingDir&) = delete;

 private:
  std::string old_;
};

}  // namespace brix::test
