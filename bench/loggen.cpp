// Writes a synthetic server log to standard output (see LogGen.h).
//
//   loggen [--crlf] [--names N] [--clans N] BYTES SEED > /tmp/logs/games.log
//
// BYTES may end in k, M or G (powers of 1024). The same arguments always
// give the same bytes.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/LogGen.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: loggen [--crlf] [--names N] [--clans N] BYTES SEED\n");
  return 2;
}

bool ParseCount(const char* text, std::uint64_t* out) {
  errno = 0;
  char* end = nullptr;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || end == text || text[0] == '-') return false;
  unsigned shift = 0;
  if (*end == 'k' || *end == 'K') shift = 10;
  else if (*end == 'M') shift = 20;
  else if (*end == 'G') shift = 30;
  if (shift != 0) ++end;
  if (*end != '\0' || value > (~0ull >> shift)) return false;
  *out = value << shift;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  LogGenOptions options;
  const char* positional[2] = {nullptr, nullptr};
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    std::uint64_t n = 0;
    if (std::strcmp(argv[i], "--crlf") == 0) {
      options.crlf = true;
    } else if ((std::strcmp(argv[i], "--names") == 0 || std::strcmp(argv[i], "--clans") == 0) &&
               i + 1 < argc) {
      if (!ParseCount(argv[i + 1], &n) || n < 1 || n > 1000000) return Usage();
      (argv[i][2] == 'n' ? options.names : options.clans) = static_cast<int>(n);
      ++i;
    } else if (count < 2 && argv[i][0] != '-') {
      positional[count++] = argv[i];
    } else {
      return Usage();
    }
  }
  if (count != 2 || !ParseCount(positional[0], &options.bytes) ||
      !ParseCount(positional[1], &options.seed)) {
    return Usage();
  }
  static char buffer[1 << 20];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  LogGen gen(options);
  bool failed = false;
  gen.Write([&](const char* data, std::size_t n) {
    if (!failed && std::fwrite(data, 1, n, stdout) != n) failed = true;
  });
  if (std::fflush(stdout) != 0 || failed) {
    std::fprintf(stderr, "loggen: cannot write the log\n");
    return 1;
  }
  return 0;
}
