// Synthetic server logs for measuring the statistics pass.
//
// LogGen writes games as a dedicated ioquake3 1.36 server running Vexmoor
// prints them into its log: InitGame with a full server info string, Warmup,
// clients connecting, changing their user info (names with colour codes and
// clan tags such as [ABC], {X} and ab|), beginning, picking up items,
// chatting, killing each other with every means of death 0..22 and dying to
// the world (killer 1022), leaving and coming back, renames, then Exit, the
// team and player scores and ShutdownGame. Some games end without Exit, a few
// without ShutdownGame. Every line carries the server's "%3i:%i%i " stamp,
// with the message printed from column 7, so past 999 minutes the stamp runs
// into the keyword exactly as the server does it.
//
// The output depends only on the options: the same seed and size give the
// same bytes on every machine and from every compiler. Random draws are
// therefore made one statement at a time, into named locals, and never two
// in the arguments of one call, whose order of evaluation C++ leaves open.
//
//   LogGenOptions options;
//   options.bytes = 10 << 20;
//   options.seed = 7;
//   LogGen gen(options);
//   gen.Write([](const char* data, std::size_t n) { fwrite(data, 1, n, out); });
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct LogGenOptions {
  std::uint64_t bytes = 10u << 20;  // stop once this many bytes are written
  std::uint64_t seed = 1;
  bool crlf = false;   // end lines with CR LF instead of LF
  int names = 5000;    // distinct player names the games draw from
  int clans = 400;     // distinct clan tags among those names
  std::uint64_t games = 0;  // stop after this many games (0: only bytes stop)
  int events = 0;      // end each game after this many events (0: at its time limit)
};

class LogGen {
 public:
  using Sink = std::function<void(const char* data, std::size_t n)>;

  explicit LogGen(const LogGenOptions& options);

  // Writes whole games until options.bytes is reached (or options.games
  // are written): the game running then is ended with its Exit and
  // ShutdownGame lines. Returns the bytes written.
  std::uint64_t Write(const Sink& sink);

  // The player names (as the clients send them, colour codes and all).
  const std::vector<std::string>& Names() const { return names_; }

 private:
  struct Client {
    bool connected = false;
    bool begun = false;
    int name = -1;  // index into names_
    int team = 0;
    int model = 0;
    int score = 0;
  };

  std::uint64_t Next();
  int Below(int n);           // uniform in [0, n)
  bool Chance(int percent);   // true percent times in 100

  void MakeNames();
  void Game();
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Tick(int maxSeconds);
  void Connect(int slot);
  void Userinfo(int slot);
  void Disconnect(int slot);
  void Kill();
  void EndGame(bool exit, bool shutdown);
  int RandomConnected();
  int FreeSlot(int maxClients);
  int UnusedName();
  void Flush();

  LogGenOptions options_;
  std::uint64_t state_[4];
  std::vector<std::string> names_;
  std::vector<std::string> clanTags_;
  std::vector<char> nameInUse_;
  Client clients_[64];
  int gameType_ = 4;
  int timeLimit_ = 20;
  int fragLimit_ = 0;
  int captureLimit_ = 8;
  int maxClients_ = 16;
  std::int64_t clock_ = 0;  // game time in seconds
  std::uint64_t written_ = 0;
  std::uint64_t gamesWritten_ = 0;
  std::string out_;
  const Sink* sink_ = nullptr;
};
