// Google Benchmark cases of the statistics pass: the log reader with its
// keyword dispatch, the event handlers, the rankings and the page writer at
// the full table of 4096 players. Run by hand (not a CTest test):
//
//   build/bin/stats_bench --benchmark_filter=Rank
//
// The logs come from LogGen (seed 1) and live in a directory under the
// system's temporary directory for the run ($TMPDIR, else /tmp).

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/LogGen.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "stats/LogReader.h"
#include "stats/PlayerStats.h"
#include "stats/StatsHtml.h"
#include "tools/cli/ToolCli.h"

namespace {

const tool::ToolCli* g_cli = nullptr;

constexpr std::uint64_t kLogBytes = 32u << 20;

// A directory of the run with one generated log, and the log's lines in
// memory; removed at exit.
struct Fixture {
  std::string dir;
  std::string log;                 // the whole log
  std::vector<std::string> lines;  // its lines without '\n'

  Fixture() {
    namespace fs = std::filesystem;
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string temp = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
    if (const std::string why = tool::WhyNotUsable(temp, tool::PathKind::kDirectory); !why.empty())
      std::exit(g_cli->Fail(temp, why));
    std::string pattern = temp + "/stats_bench.XXXXXX";
    if (!mkdtemp(pattern.data())) std::exit(g_cli->Fail(pattern, errno));
    dir = pattern;
    LogGenOptions options;
    options.bytes = kLogBytes;
    options.seed = 1;
    LogGen gen(options);
    gen.Write([this](const char* data, std::size_t n) { log.append(data, n); });
    const std::string path = dir + "/games.log";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    int err = file == nullptr ? tool::LastError() : 0;
    if (file != nullptr) {
      if (std::fwrite(log.data(), 1, log.size(), file) != log.size()) err = tool::LastError();
      if (std::fclose(file) != 0 && err == 0) err = tool::LastError();
    }
    if (err != 0) {
      std::error_code ec;
      fs::remove_all(dir, ec);
      std::exit(g_cli->Fail(path, err));
    }
    for (std::size_t at = 0, nl; (nl = log.find('\n', at)) != std::string::npos; at = nl + 1) {
      std::string line = log.substr(at, nl - at);
      if (line.size() > static_cast<std::size_t>(MAX_LOG_LINE)) line.resize(MAX_LOG_LINE);
      lines.push_back(std::move(line));
    }
    g_settings = g_defaultSettings;
    fw::CopyText(g_settings.szLogDir, dir);
    fw::CopyText(g_settings.szGameDir, dir);  // no clan list there
    fw::SetMessageHandler([](const fw::MessageRequest&) { return fw::kIdOk; });
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // The lines whose keyword (third field) is the given one.
  std::vector<std::string> LinesOf(const char* keyword) const {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
      char kw[128];
      int m, s;
      if (std::sscanf(line.c_str(), "%d:%d%127s", &m, &s, kw) == 3 && std::strcmp(kw, keyword) == 0)
        out.push_back(line);
    }
    return out;
  }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

// A full player table: 4096 credited players with varied times, frags and
// kills, about a third of them in clans, filed as the pass files them.
void FillPlayers() {
  ResetStats();
  std::uint32_t x = 12345;
  auto next = [&x] {
    x = x * 1664525u + 1013904223u;
    return x >> 8;
  };
  static const char* const kTags[] = {"[ABC]", "{X}", "ab|", "[Vx]", "{Q3}", "zz|"};
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    PlayerRecord& p = g_players[i];
    char name[PLAYER_NAME_LEN];
    if (i % 3 == 0)
      std::snprintf(name, sizeof name, "%s%s%d", kTags[next() % 6], "Player", i);
    else
      std::snprintf(name, sizeof name, "Player%d", i);
    fw::CopyText(p.szName, name);
    ExtractClanTag(i);
    p.nSeconds = 60 + static_cast<std::int32_t>(next() % 200000);
    p.nFrags = static_cast<std::int32_t>(next() % 3000) - 200;
    for (int c = 0; c < WEAPON_CLASSES; ++c) p.anKills[c] = static_cast<std::int32_t>(next() % 500);
    ++g_playerCount;
  }
}

void BM_ParseLogFile(benchmark::State& state) {
  Fixture& data = Data();
  for (auto _ : state) {
    ResetStats();
    ParseLogFile("games.log");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.log.size()));
  state.counters["lines"] = static_cast<double>(data.lines.size());
}
BENCHMARK(BM_ParseLogFile)->Unit(benchmark::kMillisecond);

void BM_ReadLogLine(benchmark::State& state) {
  Fixture& data = Data();
  const std::string path = data.dir + "/games.log";
  char line[MAX_LOG_LINE + 1];
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::size_t n = 0;
    while (ReadLogLine(file, line) == 1) ++n;
    std::fclose(file);
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.log.size()));
}
BENCHMARK(BM_ReadLogLine)->Unit(benchmark::kMillisecond);

// Keyword dispatch and the handlers, from lines already in memory.
void BM_DispatchLogLine(benchmark::State& state) {
  Fixture& data = Data();
  for (auto _ : state) {
    ResetStats();
    for (const std::string& line : data.lines) DispatchLogLine(line.c_str());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * data.lines.size()));
}
BENCHMARK(BM_DispatchLogLine)->Unit(benchmark::kMillisecond);

// One handler over every line of its keyword in the log.
void RunHandler(benchmark::State& state, const char* keyword, LogEventHandler handler) {
  const std::vector<std::string> lines = Data().LinesOf(keyword);
  ResetStats();
  for (auto _ : state) {
    for (const std::string& line : lines) handler(line.c_str());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}

void BM_OnKill(benchmark::State& state) { RunHandler(state, "Kill:", OnKill); }
BENCHMARK(BM_OnKill);

void BM_OnClientUserinfoChanged(benchmark::State& state) {
  RunHandler(state, "ClientUserinfoChanged:", OnClientUserinfoChanged);
}
BENCHMARK(BM_OnClientUserinfoChanged);

void BM_OnClientBegin(benchmark::State& state) { RunHandler(state, "ClientBegin:", OnClientBegin); }
BENCHMARK(BM_OnClientBegin);

// The end of a 64-player game with the player table full: every slot's name
// is looked up among 4096 players (the slowest lookup: names near the end).
void BM_OnGameEnd(benchmark::State& state) {
  FillPlayers();
  for (auto _ : state) {
    state.PauseTiming();
    std::memset(g_gameSlots, 0, sizeof g_gameSlots);
    for (int s = 0; s < MAX_SLOTS; ++s) {
      PlayerRecord& slot = g_gameSlots[s];
      std::memcpy(slot.szName, g_players[MAX_PLAYERS - 1 - s].szName, PLAYER_NAME_LEN);
      slot.nBeginTime = 10;
      slot.nFrags = 3;
      slot.anKills[WEAPON_RAILGUN] = 2;
    }
    g_gameAccounted = 0;
    state.ResumeTiming();
    OnGameEnd(" 15:00 Exit: Timelimit hit.");
  }
}
BENCHMARK(BM_OnGameEnd)->Unit(benchmark::kMicrosecond);

void BM_RankPlayers(benchmark::State& state) {
  FillPlayers();
  for (auto _ : state) RankPlayers();
}
BENCHMARK(BM_RankPlayers)->Unit(benchmark::kMillisecond);

void BM_RankTopLists(benchmark::State& state) {
  FillPlayers();
  for (auto _ : state) {
    RankRailers();
    RankRocketeers();
  }
}
BENCHMARK(BM_RankTopLists)->Unit(benchmark::kMillisecond);

// The rankings of a pass: players, top lists, clan members and clan order.
void BM_ComputeStats(benchmark::State& state) {
  FillPlayers();
  for (auto _ : state) ComputeStats();
  state.counters["clans"] = g_clanCount;
}
BENCHMARK(BM_ComputeStats)->Unit(benchmark::kMillisecond);

// Every page of a 4096-player pass, into the run's directory.
void BM_WriteStatsPages(benchmark::State& state) {
  Data();
  FillPlayers();
  ComputeStats();
  for (auto _ : state) WriteStatsPages();
}
BENCHMARK(BM_WriteStatsPages)->Unit(benchmark::kMillisecond);

// What the pass does after its last log at 4096 players: rankings and pages.
void BM_RankingsAndPages(benchmark::State& state) {
  Data();
  FillPlayers();
  for (auto _ : state) {
    ComputeStats();
    WriteStatsPages();
  }
}
BENCHMARK(BM_RankingsAndPages)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const tool::ToolCli cli(argc, argv, "[--benchmark_filter=REGEX] [--benchmark_* ...]",
                          "Runs the benchmark cases of the statistics pass over a 32 MiB generated\n"
                          "log in a directory of its own under $TMPDIR (else /tmp). Google\n"
                          "Benchmark's flags:\n",
                          benchmark::PrintDefaultHelp);
  g_cli = &cli;
  benchmark::Initialize(&argc, argv);
  if (argc > 1) return cli.UsageError(std::string("unknown argument '") + argv[1] + "'");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return tool::kExitOk;
}
