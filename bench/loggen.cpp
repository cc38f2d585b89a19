// Writes a synthetic server log to standard output (see LogGen.h).
//
//   loggen [--crlf] [--names N] [--clans N] [--games N] [--events N] BYTES SEED > FILE
//
// BYTES may end in k, M or G (powers of 1024). --games stops after N games
// (or at BYTES, whichever comes first); --events ends every game after N
// events, which makes many short games:
//
//   loggen --games 20000 --events 40 1G 1 > /tmp/logs-20k/games.log
//
// The same arguments always give the same bytes.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/LogGen.h"
#include "tools/cli/ToolCli.h"

namespace {

// Parses a decimal count with an optional k/K, M or G suffix, each a power of 1024, so "1G" gives
// 1 << 30 = 1073741824; it rejects empty text, a leading '-', any trailing characters and values
// that overflow 64 bits.
bool ParseCount(const char* text, std::uint64_t* out) {
  errno = 0;
  char* end = nullptr;
  unsigned long long value = std::strtoull(text, &end, 10);
  // A leading '-' is rejected by hand because strtoull would otherwise accept it and negate the
  // value; end == text means no digits were read.
  if (errno != 0 || end == text || text[0] == '-') return false;
  unsigned shift = 0;
  if (*end == 'k' || *end == 'K') shift = 10;
  else if (*end == 'M') shift = 20;
  else if (*end == 'G') shift = 30;
  if (shift != 0) ++end;
  // This check keeps the shift from losing bits: with G, the largest value allowed is ~0ull >> 30.
  if (*end != '\0' || value > (~0ull >> shift)) return false;
  *out = value << shift;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tool::ToolCli cli(argc, argv, "[--crlf] [--names N] [--clans N] [--games N] [--events N] BYTES SEED",
                    "Writes a synthetic server log of about BYTES bytes (may end in k, M or G)\n"
                    "to standard output; the same arguments always give the same bytes.\n"
                    "  --crlf      end lines with CR LF\n"
                    "  --names N   draw player names from a pool of N (1 to 1000000)\n"
                    "  --clans N   with N clan tags among them (1 to 1000000)\n"
                    "  --games N   stop after N games, or at BYTES if that comes first\n"
                    "  --events N  end every game after N events (1 to 1000000): short games\n");
  LogGenOptions options;
  std::vector<std::string> operands;
  const std::vector<std::string>& args = cli.Args();
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" counts as an operand, and so does every argument after "--".
    if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
      operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "--crlf") {
      options.crlf = true;
    } else if (arg == "--names" || arg == "--clans") {
      std::uint64_t n = 0;
      if (i + 1 == args.size()) return cli.UsageError(arg + " needs a number");
      // --names and --clans share the same 1 to 1000000 check, then the conditional picks which
      // field gets the value.
      if (!ParseCount(args[++i].c_str(), &n) || n < 1 || n > 1000000)
        return cli.UsageError(arg + ": not a count from 1 to 1000000: " + args[i]);
      (arg == "--names" ? options.names : options.clans) = static_cast<int>(n);
    } else if (arg == "--games") {
      if (i + 1 == args.size()) return cli.UsageError(arg + " needs a number");
      // Zero is refused here because options.games == 0 means only the byte limit stops the
      // output.
      if (!ParseCount(args[++i].c_str(), &options.games) || options.games < 1)
        return cli.UsageError(arg + ": not a count of games: " + args[i]);
    } else if (arg == "--events") {
      std::uint64_t n = 0;
      if (i + 1 == args.size()) return cli.UsageError(arg + " needs a number");
      if (!ParseCount(args[++i].c_str(), &n) || n < 1 || n > 1000000)
        return cli.UsageError(arg + ": not a count from 1 to 1000000: " + args[i]);
      options.events = static_cast<int>(n);
    } else {
      return cli.UsageError("unknown option '" + arg + "'");
    }
  }
  if (operands.size() != 2) return cli.UsageError(operands.size() < 2 ? "missing argument" : "too many arguments");
  if (!ParseCount(operands[0].c_str(), &options.bytes))
    return cli.UsageError("BYTES: not a byte count: " + operands[0]);
  // SEED also takes a suffix, so "1k" gives seed 1024.
  if (!ParseCount(operands[1].c_str(), &options.seed))
    return cli.UsageError("SEED: not a number: " + operands[1]);

  // The 1 MiB buffer is static so it still exists when stdout is flushed at exit; setvbuf must
  // come before any output on stdout.
  static char buffer[1 << 20];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  LogGen gen(options);
  int err = 0;
  gen.Write([&](const char* data, std::size_t n) {
    // Once err is set, later chunks are dropped, so the first write error is the one reported.
    if (err == 0 && std::fwrite(data, 1, n, stdout) != n) err = tool::LastError();
  });
  // The flush can fail on data still in the buffer, which no fwrite has reported yet.
  if (std::fflush(stdout) != 0 && err == 0) err = tool::LastError();
  if (err != 0) return cli.Fail("standard output", err);
  return tool::kExitOk;
}
