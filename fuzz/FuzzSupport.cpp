#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/core/MessageBox.h"

namespace fs = std::filesystem;

namespace brixfuzz {

namespace {

std::string& Root() {
  static std::string root;
  return root;
}

void RemoveRoot() {
  std::error_code ec;
  if (!Root().empty()) fs::remove_all(Root(), ec);
}

}  // namespace

const std::string& ScratchDir() {
  if (Root().empty()) {
    std::string templ = (fs::temp_directory_path() / "brixfuzz-XXXXXX").string();
    if (!mkdtemp(templ.data())) {
      std::perror("brixfuzz: mkdtemp");
      std::abort();
    }
    Root() = templ;
    std::atexit(RemoveRoot);
    fw::SetMessageHandler([](const fw::MessageRequest&) { return fw::kIdOk; });
  }
  return Root();
}

std::string MakeDir(std::string_view rel) {
  fs::path p = fs::path(ScratchDir()) / rel;
  std::error_code ec;
  fs::create_directories(p, ec);
  return p.string();
}

void ClearDir(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(static_cast<bool>(out), "writing the input file");
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "brixfuzz: check failed: %s\n", what);
  std::abort();
}

}  // namespace brixfuzz
