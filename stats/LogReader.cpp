// The statistics pass: log files, line splitting and keyword dispatch.

#include "stats/LogReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/ReadingDataDlg.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "stats/LogFields.h"
#include "stats/PlayerStats.h"
#include "stats/StatsHtml.h"

const LogEventEntry g_logEvents[13] = {
    {"InitGame:", OnInitGame},
    {"Exit:", OnGameEnd},
    {"ShutdownGame:", OnGameEnd},
    {"ClientBegin:", OnClientBegin},
    {"ClientDisconnect:", OnClientDisconnect},
    {"ClientUserinfoChanged:", OnClientUserinfoChanged},
    {"Kill:", OnKill},
    {"say:", OnIgnoredEvent},
    {"score:", OnIgnoredEvent},
    {"Item:", OnIgnoredEvent},
    {"Warmup:", OnIgnoredEvent},
    {"ClientConnect:", OnIgnoredEvent},
    {nullptr, nullptr},
};

std::FILE* g_currentLog = nullptr;
CReadingDataDlg* g_progressDlg = nullptr;
int g_progressPos = 0;
std::uint64_t g_logLineCount = 0;

namespace {

constexpr std::size_t kBlockSize = 1 << 20;  // bytes read from a log at once

// Keyword lookup by length and first byte, built once from g_logEvents, so a
// line's keyword costs one table read and one compare. A key that several
// entries share falls back to walking the table.
class KeywordIndex {
 public:
  static constexpr int kNone = -1;
  static constexpr int kWalk = -2;

  KeywordIndex() {
    for (auto& row : index_) std::fill(std::begin(row), std::end(row), kNone);
    for (int e = 0; g_logEvents[e].pszKeyword; ++e) {
      std::size_t len = std::strlen(g_logEvents[e].pszKeyword);
      if (len == 0 || len > kMaxLen) continue;
      std::int8_t& slot = index_[len][static_cast<unsigned char>(g_logEvents[e].pszKeyword[0])];
      slot = slot == kNone ? static_cast<std::int8_t>(e) : kWalk;
    }
  }

  void Dispatch(const char* keyword, std::size_t len, const char* line) const {
    if (len > kMaxLen) return;
    int e = index_[len][static_cast<unsigned char>(keyword[0])];
    if (e == kNone) return;
    if (e >= 0) {
      if (std::memcmp(g_logEvents[e].pszKeyword, keyword, len) == 0) g_logEvents[e].pfnHandler(line);
      return;
    }
    for (const LogEventEntry* entry = g_logEvents; entry->pszKeyword; ++entry) {
      if (std::strlen(entry->pszKeyword) == len && std::memcmp(entry->pszKeyword, keyword, len) == 0) {
        entry->pfnHandler(line);
      }
    }
  }

 private:
  static constexpr std::size_t kMaxLen = 31;
  std::int8_t index_[kMaxLen + 1][256];
};

const KeywordIndex& Keywords() {
  static const KeywordIndex index;
  return index;
}

bool HasLogSuffix(const std::string& name) {
  if (name.size() < 4) return false;
  const char* s = name.c_str() + name.size() - 4;
  return s[0] == '.' && (s[1] == 'l' || s[1] == 'L') && (s[2] == 'o' || s[2] == 'O') &&
         (s[3] == 'g' || s[3] == 'G');
}

// The regular files of dir whose names end in ".log" (any case), sorted by
// name so that every pass reads them in the same order.
std::vector<std::string> ListLogFiles(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(fs::path(dir), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!HasLogSuffix(name)) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Clears g_progressDlg when the pass leaves, on every path.
struct ProgressDialogScope {
  ~ProgressDialogScope() { g_progressDlg = nullptr; }
};

}  // namespace

void DispatchLogLine(const char* line) {
  const char* p = line;
  std::int32_t time;
  const char* keyword;
  std::size_t len;
  if (!logfields::ScanHead(p, &time, &keyword, &len)) return;
  Keywords().Dispatch(keyword, len, line);
}

int ReadLogLine(std::FILE* stream, char* line) {
  int len = 0;
  flockfile(stream);
  for (;;) {
    int c = getc_unlocked(stream);
    if (c == EOF) {
      funlockfile(stream);
      return -1;
    }
    if (c == '\n') break;
    if (len < MAX_LOG_LINE) line[len++] = static_cast<char>(c);
  }
  funlockfile(stream);
  line[len] = '\0';
  return 1;
}

void ParseLogFile(const char* name) {
  std::string path = fw::JoinPath(fw::FieldText(g_settings.szLogDir), name);
  g_currentLog = std::fopen(path.c_str(), "rb");
  if (!g_currentLog) return;
  std::setvbuf(g_currentLog, nullptr, _IONBF, 0);

  std::unique_ptr<char[]> block(new char[kBlockSize]);
  char line[MAX_LOG_LINE + 1];
  std::size_t carried = 0;  // bytes of an unfinished line kept in line[]
  bool pending = false;     // a line began in an earlier block

  for (;;) {
    std::size_t got = std::fread(block.get(), 1, kBlockSize, g_currentLog);
    if (got == 0) break;
    char* p = block.get();
    char* end = p + got;
    while (p < end) {
      char* nl = static_cast<char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      std::size_t seg = static_cast<std::size_t>((nl ? nl : end) - p);
      if (!nl) {
        // The line goes on in the next block: keep what fits.
        std::size_t take = std::min(seg, static_cast<std::size_t>(MAX_LOG_LINE) - carried);
        std::memcpy(line + carried, p, take);
        carried += take;
        pending = true;
        break;
      }
      if (!pending) {
        // The whole line lies in the block: terminate it in place.
        p[std::min(seg, static_cast<std::size_t>(MAX_LOG_LINE))] = '\0';
        DispatchLogLine(p);
      } else {
        std::size_t take = std::min(seg, static_cast<std::size_t>(MAX_LOG_LINE) - carried);
        std::memcpy(line + carried, p, take);
        line[carried + take] = '\0';
        DispatchLogLine(line);
        carried = 0;
        pending = false;
      }
      ++g_logLineCount;
      p = nl + 1;
    }
  }
  // An unfinished last line goes to no handler.
  std::fclose(g_currentLog);
  g_currentLog = nullptr;
}

void ComputeStats() {
  RankPlayers();
  RankRailers();
  RankRocketeers();
  RankClanMembers();
  OrderClans();
}

void RunPlayerStats() {
  CReadingDataDlg dlg(nullptr);
  ResetStats();
  g_logLineCount = 0;
  std::vector<std::string> logs = ListLogFiles(std::string(fw::FieldText(g_settings.szLogDir)));
  if (logs.empty()) {
    fw::ShowMessage("ERROR Cannot find any log files!");
    return;
  }
  ProgressDialogScope scope;
  dlg.Create(IDD_READING_DATA, nullptr);
  g_progressDlg = &dlg;
  g_progressPos = 0;
  for (const std::string& name : logs) ParseLogFile(name.c_str());
  ComputeStats();
  dlg.m_progress.SetPos(100);
  WriteStatsPages();
}
