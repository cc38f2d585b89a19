// The statistics pass: log files, line splitting and keyword dispatch.

#include "stats/LogReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr std::size_t kBlockSize = 1 << 17;  // bytes read from a log at once
// Readable bytes after the terminator of every line that ParseLogFile
// dispatches, so that keywords can be compared by words.
constexpr std::size_t kLinePadding = 32;

// Keyword lookup by first byte, built once from g_logEvents: the entries
// whose keyword begins with a byte, in table order. The keyword field of a
// line (its bytes up to the next white space) equals a keyword when the
// line holds the keyword there followed by white space or the line's end,
// so a line costs one table read and a compare of a few bytes.
class KeywordIndex {
 public:
  KeywordIndex() {
    for (auto& row : byFirst_) std::fill(std::begin(row), std::end(row), -1);
    for (int e = 0; g_logEvents[e].pszKeyword; ++e) {
      const char* keyword = g_logEvents[e].pszKeyword;
      // An empty keyword, or one with white space in it, equals no field.
      bool token = keyword[0] != '\0';
      for (const char* k = keyword; *k; ++k) token = token && !logfields::IsSpace(static_cast<unsigned char>(*k));
      if (!token) continue;
      std::int8_t* row = byFirst_[static_cast<unsigned char>(keyword[0])];
      while (*row >= 0) ++row;
      *row = static_cast<std::int8_t>(e);
      // The keyword as up to three masked 8-byte words.
      Words& w = words_[e];
      w.len = std::strlen(keyword);
      if (w.len > sizeof w.word) continue;  // compared byte by byte
      char text[sizeof w.word] = {}, mask[sizeof w.word] = {};
      std::memcpy(text, keyword, w.len);
      std::memset(mask, 0xFF, w.len);
      std::memcpy(w.word, text, sizeof text);
      std::memcpy(w.mask, mask, sizeof mask);
    }
  }

  // Dispatch for a line followed in memory by at least kLinePadding
  // readable bytes: the keyword is compared a word at a time. A line that
  // ends inside a keyword differs from it at its terminator, so the bytes
  // past the end never decide a match.
  void DispatchPadded(const char* p, const char* line) const {
    for (const std::int8_t* e = byFirst_[static_cast<unsigned char>(*p)]; *e >= 0; ++e) {
      const Words& w = words_[*e];
      if (w.len > sizeof w.word) {
        DispatchEntry(*e, p, line);
        continue;
      }
      // All three words, without branches: the masks of unused words are 0.
      std::uint64_t bytes[3];
      std::memcpy(bytes, p, sizeof bytes);
      const bool same = ((bytes[0] & w.mask[0]) == w.word[0]) & ((bytes[1] & w.mask[1]) == w.word[1]) &
                        ((bytes[2] & w.mask[2]) == w.word[2]);
      const unsigned char next = static_cast<unsigned char>(p[w.len]);
      if (same && logfields::kByteClasses.of[next] != 0) g_logEvents[*e].pfnHandler(line);
    }
  }

  // Calls the handler of every entry whose keyword is the field at p (not
  // white space, not the end), in table order.
  void Dispatch(const char* p, const char* line) const {
    for (const std::int8_t* e = byFirst_[static_cast<unsigned char>(*p)]; *e >= 0; ++e) {
      DispatchEntry(*e, p, line);
    }
  }

 private:
  struct Words {
    std::size_t len = 0;
    std::uint64_t word[3] = {};
    std::uint64_t mask[3] = {};
  };

  static void DispatchEntry(int e, const char* p, const char* line) {
    const char* k = g_logEvents[e].pszKeyword;
    const char* q = p;
    while (*k != '\0' && *k == *q) {
      ++k;
      ++q;
    }
    if (*k == '\0' && (*q == '\0' || logfields::IsSpace(static_cast<unsigned char>(*q)))) {
      g_logEvents[e].pfnHandler(line);
    }
  }

  Words words_[std::size(g_logEvents)];
  // Room for every entry before the end entry, and the -1 that ends a row.
  std::int8_t byFirst_[256][std::size(g_logEvents)];
};

// "%d:%d" read for its form only: white space, an optional sign and at
// least one digit, ':', then the same again.
bool SkipStamp(const char*& p) {
  for (int field = 0; field < 2; ++field) {
    if (field == 1 && *p++ != ':') return false;
    logfields::SkipSpace(p);
    if (*p == '+' || *p == '-') ++p;
    if (*p < '0' || *p > '9') return false;
    do ++p;
    while (*p >= '0' && *p <= '9');
  }
  return true;
}

// Writes the offsets of the '\n' bytes of data[0, size) into ends, which
// has room for size + 2 entries, and returns their number. The bytes are
// scanned 64 at a time into a bit mask; the first two line ends of each
// mask are stored without a test, so the scan costs the same whatever the
// lengths of the lines.
std::size_t FindNewlines(const char* data, std::size_t size, std::uint32_t* ends) {
  std::size_t n = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i newline = _mm_set1_epi8('\n');
  constexpr std::uint64_t kStop = 1ull << 63;  // keeps the bit scan defined
  for (; i + 64 <= size; i += 64) {
    std::uint64_t mask = 0;
    for (int q = 0; q < 4; ++q) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16 * q));
      const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)));
      mask |= static_cast<std::uint64_t>(bits) << (16 * q);
    }
    const auto base = static_cast<std::uint32_t>(i);
    const std::uint64_t second = mask & (mask - 1);
    const std::uint64_t rest = second & (second - 1);
    ends[n] = base + static_cast<std::uint32_t>(__builtin_ctzll(mask | kStop));
    ends[n + 1] = base + static_cast<std::uint32_t>(__builtin_ctzll(second | kStop));
    n += static_cast<std::size_t>(mask != 0) + static_cast<std::size_t>(second != 0);
    for (std::uint64_t m = rest; m != 0; m &= m - 1) {
      ends[n++] = base + static_cast<std::uint32_t>(__builtin_ctzll(m));
    }
  }
#endif
  for (; i < size; ++i) {
    if (data[i] == '\n') ends[n++] = static_cast<std::uint32_t>(i);
  }
  return n;
}

// Built at start-up from g_logEvents, which is a constant table.
const KeywordIndex g_keywordIndex;

const KeywordIndex& Keywords() { return g_keywordIndex; }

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

namespace {

// The keyword field of a line, after the "%d:%d" of its time stamp; null
// when the line has no such stamp or nothing after it.
const char* KeywordField(const char* line) {
  const char* p = line;
  if (logfields::IsServerStamp(line)) {
    p = line + 7;
  } else if (!SkipStamp(p)) {
    return nullptr;
  }
  logfields::SkipSpace(p);
  return *p == '\0' ? nullptr : p;
}

// DispatchLogLine for a line followed by kLinePadding readable bytes.
void DispatchPaddedLine(const char* line) {
  if (const char* keyword = KeywordField(line)) Keywords().DispatchPadded(keyword, line);
}

}  // namespace

void DispatchLogLine(const char* line) {
  if (const char* keyword = KeywordField(line)) Keywords().Dispatch(keyword, line);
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

  // Both buffers end in kLinePadding zero bytes past the last line end.
  std::unique_ptr<char[]> block(new char[kBlockSize + kLinePadding]());
  char line[MAX_LOG_LINE + 1 + kLinePadding] = {};
  std::size_t carried = 0;  // bytes of an unfinished line kept in line[]
  bool pending = false;     // a line began in an earlier block

  std::unique_ptr<std::uint32_t[]> ends(new std::uint32_t[kBlockSize + 2]);

  for (;;) {
    std::size_t got = std::fread(block.get(), 1, kBlockSize, g_currentLog);
    if (got == 0) break;
    char* const start = block.get();
    const std::size_t lines = FindNewlines(start, got, ends.get());
    char* p = start;
    for (std::size_t k = 0; k < lines; ++k) {
      char* nl = start + ends[k];
      std::size_t seg = static_cast<std::size_t>(nl - p);
      if (!pending) {
        // The whole line lies in the block: terminate it in place.
        p[std::min(seg, static_cast<std::size_t>(MAX_LOG_LINE))] = '\0';
        DispatchPaddedLine(p);
      } else {
        std::size_t take = std::min(seg, static_cast<std::size_t>(MAX_LOG_LINE) - carried);
        std::memcpy(line + carried, p, take);
        line[carried + take] = '\0';
        DispatchPaddedLine(line);
        carried = 0;
        pending = false;
      }
      ++g_logLineCount;
      p = nl + 1;
    }
    if (p < start + got) {
      // The line goes on in the next block: keep what fits.
      std::size_t seg = static_cast<std::size_t>(start + got - p);
      std::size_t take = std::min(seg, static_cast<std::size_t>(MAX_LOG_LINE) - carried);
      std::memcpy(line + carried, p, take);
      carried += take;
      pending = true;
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
