// The statistics pass: log files, line splitting and keyword dispatch.

#include "stats/LogReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/core/MessageBox.h"
#include "framework/core/Modeless.h"
#include "framework/core/NameResolver.h"
#include "framework/core/Text.h"
#include "progress/ReadingDataDlg.h"
#include "settings/Settings.h"
#include "stats/LogFields.h"
#include "stats/PassReport.h"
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
LogStreamHook g_logStreamHook = nullptr;
}  // namespace

namespace {

constexpr std::size_t kBlockSize = 1 << 18;  // bytes read from a log at once
// Logs larger than this are read and split on helper threads while they are
// dispatched.
constexpr std::uint64_t kParallelFrom = 4 * kBlockSize;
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

  // Calls match(e) for every entry e whose keyword is the field at p, in
  // table order, for a line followed in memory by at least kLinePadding
  // readable bytes: the keyword is compared a word at a time. A line that
  // ends inside a keyword differs from it at its terminator, so the bytes
  // past the end never decide a match.
  template <typename Match>
  void ForEachPadded(const char* p, Match&& match) const {
    for (const std::int8_t* e = byFirst_[static_cast<unsigned char>(*p)]; *e >= 0; ++e) {
      const Words& w = words_[*e];
      if (w.len > sizeof w.word) {
        if (Equals(*e, p)) match(*e);
        continue;
      }
      // All three words, without branches: the masks of unused words are 0.
      std::uint64_t bytes[3];
      std::memcpy(bytes, p, sizeof bytes);
      const bool same = ((bytes[0] & w.mask[0]) == w.word[0]) & ((bytes[1] & w.mask[1]) == w.word[1]) &
                        ((bytes[2] & w.mask[2]) == w.word[2]);
      const unsigned char next = static_cast<unsigned char>(p[w.len]);
      if (same && logfields::kByteClasses.of[next] != 0) match(*e);
    }
  }

  // Calls the handler of every entry whose keyword is the field at p (not
  // white space, not the end), in table order.
  void Dispatch(const char* p, const char* line) const {
    for (const std::int8_t* e = byFirst_[static_cast<unsigned char>(*p)]; *e >= 0; ++e) {
      if (Equals(*e, p)) g_logEvents[*e].pfnHandler(line);
    }
  }

 private:
  struct Words {
    std::size_t len = 0;
    std::uint64_t word[3] = {};
    std::uint64_t mask[3] = {};
  };

  // True when entry e's keyword is the whole field at p.
  static bool Equals(int e, const char* p) {
    const char* k = g_logEvents[e].pszKeyword;
    const char* q = p;
    while (*k != '\0' && *k == *q) {
      ++k;
      ++q;
    }
    return *k == '\0' && (*q == '\0' || logfields::IsSpace(static_cast<unsigned char>(*q)));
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
// name so that every pass reads them in the same order. A link counts by
// what it names: the resolver refuses another user's link when the log is
// opened, and the pass names it then. An empty dir is the working
// directory. *reason is empty, or says why the directory could not be
// listed or why its listing failed part way (the names listed before are
// returned): another user's link on its way is "Link of another user".
std::vector<std::string> ListLogFiles(const std::string& dir, std::string* reason) {
  std::vector<std::string> names;
  reason->clear();
  const int fd = fw::OpenDirectory(dir, reason);
  if (fd < 0) return names;
  DIR* listing = fdopendir(fd);
  if (!listing) {
    *reason = fw::ErrorText(errno);
    close(fd);
    return names;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(listing);
    if (!entry) {
      if (errno != 0) *reason = fw::ErrorText(errno);
      break;
    }
    std::string name = entry->d_name;
    if (!HasLogSuffix(name)) continue;
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat st;
      regular = fstatat(dirfd(listing), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    if (regular) names.push_back(std::move(name));
  }
  closedir(listing);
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

// A log is read in three steps over blocks of it:
//
//   read     the next stretch of the file into a block, behind the kept head
//            of the line that the previous block left unfinished; the head
//            of this block's own unfinished line is kept for the next;
//   split    ends and cuts the block's lines in place and notes for each line
//            the entries of g_logEvents whose keyword it holds;
//   dispatch calls those entries' handlers, line by line, in file order.
//
// Only reading depends on the block before, so for a larger log helper
// threads read (one at a time) and split (side by side) the next blocks while
// the pass's own thread dispatches, in file order. The handlers, and so every
// table of the pass, stay on the pass's thread. A small log, or one where no
// thread can be had, runs the steps in turn.
struct LineBlock {
  struct Item {
    std::uint32_t offset;  // the line's first byte in data
    std::int32_t entry;    // index in g_logEvents
  };
  // The kept head of an unfinished line, the bytes read, then padding.
  std::unique_ptr<char[]> data{new char[MAX_LOG_LINE + kBlockSize + kLinePadding]()};
  std::unique_ptr<std::uint32_t[]> ends{new std::uint32_t[MAX_LOG_LINE + kBlockSize + 2]};
  std::size_t size = 0;  // bytes of data in use
  std::vector<Item> items;
  std::uint64_t lines = 0;  // lines ended in this block
  std::uint64_t seq = 0;    // position in the file, counted in blocks
};

class LineReader {
 public:
  explicit LineReader(std::FILE* stream) : stream_(stream) {}

  // Reads the next stretch of the log into block; false at the end of the
  // file (the unfinished last line, if any, goes to no handler) and after a
  // read that failed. A block read before the failure is handed on.
  bool Read(LineBlock& block) {
    if (error_ != 0) return false;
    char* const data = block.data.get();
    std::memcpy(data, head_, headLen_);
    std::size_t got = std::fread(data + headLen_, 1, kBlockSize, stream_);
    while (got < kBlockSize && std::ferror(stream_)) {
      if (errno != EINTR) {
        error_ = errno != 0 ? errno : EIO;
        break;
      }
      std::clearerr(stream_);
      got += std::fread(data + headLen_ + got, 1, kBlockSize - got, stream_);
    }
    if (got == 0) return false;
    bytes_ += got;
    block.size = headLen_ + got;
    std::memset(data + block.size, 0, kLinePadding);
    // The unfinished line starts behind the last line end (or is the whole
    // block); its first MAX_LOG_LINE bytes are all that the line keeps.
    const void* last = memrchr(data + headLen_, '\n', got);
    const char* rest = last ? static_cast<const char*>(last) + 1 : data;
    headLen_ = std::min(static_cast<std::size_t>(data + block.size - rest), static_cast<std::size_t>(MAX_LOG_LINE));
    std::memcpy(head_, rest, headLen_);
    return true;
  }

  // 0, or the errno of the read that failed.
  int error() const { return error_; }
  // Bytes read from the stream so far.
  std::uint64_t bytes() const { return bytes_; }

 private:
  std::FILE* stream_;
  char head_[MAX_LOG_LINE];
  std::size_t headLen_ = 0;
  int error_ = 0;
  std::uint64_t bytes_ = 0;
};

void SplitBlock(LineBlock& block) {
  char* const data = block.data.get();
  block.items.clear();
  const std::size_t lines = FindNewlines(data, block.size, block.ends.get());
  char* p = data;
  for (std::size_t k = 0; k < lines; ++k) {
    char* const nl = data + block.ends[k];
    // Cut at MAX_LOG_LINE characters; the rest of the line is skipped.
    p[std::min(static_cast<std::size_t>(nl - p), static_cast<std::size_t>(MAX_LOG_LINE))] = '\0';
    if (const char* keyword = KeywordField(p)) {
      const auto offset = static_cast<std::uint32_t>(p - data);
      Keywords().ForEachPadded(keyword, [&](int e) { block.items.push_back({offset, e}); });
    }
    p = nl + 1;
  }
  block.lines = lines;
}

void DispatchBlock(const LineBlock& block) {
  const char* const data = block.data.get();
  for (const LineBlock::Item& item : block.items) g_logEvents[item.entry].pfnHandler(data + item.offset);
  g_logLineCount += block.lines;
  // A game can fill many blocks without an InitGame to move the bar: the
  // progress window is kept drawn all the same.
  fw::KeepModelessDrawn();
}

void ReadSplitAndDispatchInTurn(LineReader& reader) {
  LineBlock block;
  while (reader.Read(block)) {
    SplitBlock(block);
    DispatchBlock(block);
  }
}

// Blocks of one log in flight between the helper threads, which read and
// split them, and the pass's thread, which dispatches them in file order.
class BlockPipe {
 public:
  static constexpr int kBlocks = 6;
  static constexpr int kSplitters = 2;

  explicit BlockPipe(LineReader& reader) : reader_(reader) {
    for (LineBlock& b : blocks_) free_.push_back(&b);
  }

  // Helper thread: read a free block (one thread at a time), split it.
  void SplitLoop() {
    for (;;) {
      LineBlock* b;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return !free_.empty() || ended_; });
        if (ended_) return;
        b = free_.front();
        free_.pop_front();
        if (!reader_.Read(*b)) {
          ended_ = true;
          endSeq_ = nextSeq_;
          changed_.notify_all();
          return;
        }
        b->seq = nextSeq_++;
      }
      SplitBlock(*b);
      std::lock_guard<std::mutex> lock(mutex_);
      done_[b->seq % kBlocks] = b;
      changed_.notify_all();
    }
  }

  // The pass's thread: dispatch the blocks in file order until the end.
  void DispatchLoop() {
    for (std::uint64_t seq = 0;; ++seq) {
      LineBlock* b;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return done_[seq % kBlocks] != nullptr || (ended_ && seq == endSeq_); });
        b = done_[seq % kBlocks];
        if (!b) return;
        done_[seq % kBlocks] = nullptr;
      }
      DispatchBlock(*b);
      std::lock_guard<std::mutex> lock(mutex_);
      free_.push_back(b);
      changed_.notify_all();
    }
  }

 private:
  LineReader& reader_;
  LineBlock blocks_[kBlocks];
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<LineBlock*> free_;
  LineBlock* done_[kBlocks] = {};
  std::uint64_t nextSeq_ = 0;
  std::uint64_t endSeq_ = 0;
  bool ended_ = false;
};

void ReadSplitAndDispatchInParallel(LineReader& reader) {
  BlockPipe pipe(reader);
  std::vector<std::thread> splitters;
  try {
    for (int i = 0; i < BlockPipe::kSplitters; ++i) splitters.emplace_back([&] { pipe.SplitLoop(); });
  } catch (const std::system_error&) {
    // No helper at all: the steps run in turn. With one helper the pipe
    // works as it is, only slower.
    if (splitters.empty()) {
      ReadSplitAndDispatchInTurn(reader);
      return;
    }
  }
  pipe.DispatchLoop();
  for (std::thread& t : splitters) t.join();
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

int ReadLogStream(std::FILE* stream, bool threaded, std::uint64_t* bytes) {
  LineReader reader(stream);
  if (threaded) {
    ReadSplitAndDispatchInParallel(reader);
  } else {
    ReadSplitAndDispatchInTurn(reader);
  }
  if (bytes) *bytes = reader.bytes();
  return reader.error();
}

void SetLogStreamHook(LogStreamHook hook) { g_logStreamHook = hook; }

bool ParseLogFile(const char* name, std::string* reason, std::uint64_t* bytes) {
  if (bytes) *bytes = 0;
  const std::string path = fw::JoinPath(fw::FieldText(g_settings.szLogDir), name);
  std::string why;
  const int fd = fw::OpenForReading(path, &why);
  if (fd < 0) {
    if (reason) *reason = why;
    return false;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    if (reason) *reason = fw::ErrorText(errno);
    close(fd);
    return false;
  }
  std::setvbuf(file, nullptr, _IONBF, 0);

  struct stat st;
  const bool large = fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > kParallelFrom;
  g_currentLog = g_logStreamHook ? g_logStreamHook(file) : file;
  if (!g_currentLog) {
    if (reason) *reason = fw::ErrorText(errno);
    return false;
  }
  const int error = ReadLogStream(g_currentLog, large, bytes);
  std::fclose(g_currentLog);
  g_currentLog = nullptr;
  if (error != 0) {
    if (reason) *reason = fw::ErrorText(error);
    return false;
  }
  return true;
}

void ComputeStats(std::vector<FileFailure>* unread) {
  RankPlayers();
  RankRailers();
  RankRocketeers();
  RankClanMembers(unread);
  OrderClans();
}

void RunPlayerStats() {
  CReadingDataDlg dlg(nullptr);
  ResetStats();
  ClearPassReport();
  g_logLineCount = 0;
  const std::string logDir(fw::FieldText(g_settings.szLogDir));
  const std::string shownDir = logDir.empty() ? "." : logDir;  // the working directory
  std::string listFailure;
  std::vector<std::string> logs = ListLogFiles(logDir, &listFailure);
  if (logs.empty()) {
    if (!listFailure.empty()) {
      fw::ShowMessage("ERROR Cannot find any log files!\nCannot read " + shownDir + "\n" + listFailure);
    } else {
      fw::ShowMessage("ERROR Cannot find any log files!");
    }
    return;
  }
  ProgressDialogScope scope;
  dlg.Create(IDD_READINGDATA, nullptr);
  g_progressDlg = &dlg;
  g_progressPos = 0;
  // A directory whose listing failed part way, a log that cannot be read
  // and a clan list that is there but cannot be read are named at the end.
  // What was read of a log before a failing read counts.
  std::vector<FileFailure> unread;
  if (!listFailure.empty()) unread.push_back({FileAccess::kRead, shownDir, listFailure});
  bool anyRead = false;
  for (const std::string& name : logs) {
    std::string reason;
    std::uint64_t bytes = 0;
    if (ParseLogFile(name.c_str(), &reason, &bytes)) {
      anyRead = true;
    } else {
      unread.push_back({FileAccess::kRead, fw::JoinPath(logDir, name), reason});
      anyRead = anyRead || bytes > 0;
    }
  }
  if (!anyRead) {
    // Nothing to show: the pages of an earlier pass stay as they are.
    ShowPassReport({std::move(unread), "No log file could be read: the pages were not written"});
    return;
  }
  ComputeStats(&unread);
  dlg.m_progress.SetPos(100);
  WriteStatsPages(unread);
}
