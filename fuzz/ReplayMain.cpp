// Replays fuzz inputs through a target's LLVMFuzzerTestOneInput without
// libFuzzer, so the normal and the sanitizer builds run every corpus file as
// a regression test. Arguments: files, or directories whose files are all
// replayed; everything in name order. Fails, naming the path, when an argument cannot be
// read or a directory holds no file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/cli/ToolCli.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

// The whole file, or the errno of the failure.
int ReadWhole(const std::string& path, std::vector<char>* bytes) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return tool::LastError();
  bytes->clear();
  char block[1 << 16];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, in)) > 0) bytes->insert(bytes->end(), block, block + n);
  const int err = std::ferror(in) != 0 ? tool::LastError() : 0;
  std::fclose(in);
  return err;
}

}  // namespace

int main(int argc, char** argv) {
  tool::ToolCli cli(argc, argv, "FILE|DIRECTORY...",
                    "Runs every FILE, and every file of each DIRECTORY in name order, through\n"
                    "the fuzz target once, as libFuzzer would with -runs=0.\n");
  std::vector<std::string> args;
  if (!cli.Operands(1, static_cast<std::size_t>(-1), &args)) return tool::kExitUsage;
  std::vector<fs::path> inputs;
  for (const std::string& arg : args) {
    std::error_code ec;
    if (!fs::is_directory(arg, ec)) {
      if (const std::string why = tool::WhyNotUsable(arg, tool::PathKind::kFile); !why.empty())
        return cli.Fail(arg, why);
      inputs.emplace_back(arg);
      continue;
    }
    const std::size_t before = inputs.size();
    for (fs::directory_iterator it(arg, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeError;
      if (it->is_regular_file(typeError)) inputs.push_back(it->path());
    }
    if (ec) return cli.Fail(arg, ec.message());
    if (inputs.size() == before) return cli.Fail(arg, "no files to replay");
  }
  std::sort(inputs.begin(), inputs.end());
  std::vector<char> bytes;
  for (const fs::path& path : inputs) {
    if (const int err = ReadWhole(path.string(), &bytes); err != 0) return cli.Fail(path.string(), err);
    std::fprintf(stderr, "replay %s (%zu bytes)\n", path.c_str(), bytes.size());
    std::fflush(stderr);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::fprintf(stderr, "%zu inputs replayed\n", inputs.size());
  return tool::kExitOk;
}
