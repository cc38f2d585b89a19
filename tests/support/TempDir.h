// Test helpers shared by every suite.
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
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Path(std::string_view name) const;
  // Writes bytes to a file under the directory (made with its parents).
  std::string Write(std::string_view name, std::string_view bytes) const;
  std::string MakeDir(std::string_view name) const;

 private:
  std::string path_;
};

// Whole file as bytes; "" when it cannot be read.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// Makes a directory unwritable for the test's life (root ignores modes, so
// this is done with a read-only bind of nothing: a path under a regular file,
// which no user can create).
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
