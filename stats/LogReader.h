// The statistics pass and the server log reader.
//
// RunPlayerStats is the whole pass over g_settings.szLogDir: it clears the
// tables (ResetStats), reads every log file of the directory (the regular
// files whose names end in ".log" in any case, a link by the file it names,
// in sorted name order), hands
// each line by its keyword to the handlers of g_logEvents, ranks the result
// (ComputeStats) and writes the pages (WriteStatsPages). It needs no window:
// with no modeless factory or message handler installed it runs headless.
// An empty szLogDir is the working directory.
//
// Every log, and the log directory, is reached through the resolver
// (framework/core/NameResolver.h): a link on the way is followed only when
// it is the running user's or root's, and a log is opened without waiting
// and read only when it is a regular file. A log that cannot be opened or
// read (also one that is no regular file by the time it is opened, or
// another user's link) is passed over and named, with the reason, in one
// message at the end of the pass (PassReport.h), together with a clan list
// that is there but cannot be read and the pages that cannot be written;
// the lines read of a log before a read failed count, and the pages are
// written when any log was read whole or in part, also when that log is the
// only one. When no byte of any log could be read the pass writes no page:
// the pages of an earlier pass stay as they were. A log directory that
// cannot be listed (also another user's link) is named with the reason
// after "ERROR Cannot find any log files!".
//
//   CopyText(g_settings.szLogDir, "/srv/q3/logs");
//   RunPlayerStats();
//
// A line is the bytes up to its '\n' (a CR before it stays in the line); a
// line longer than MAX_LOG_LINE characters is cut there and the rest of it
// skipped; a last line without '\n' goes to no handler. The game state runs
// on from one file into the next, so a game may span two files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "stats/PassReport.h"

class CReadingDataDlg;

inline constexpr int MAX_LOG_LINE = 511;  // characters kept of one line

using LogEventHandler = void (*)(const char* line);

struct LogEventEntry {
  const char* pszKeyword;      // the line's keyword; null in the end entry
  LogEventHandler pfnHandler;  // receives the whole line; null in the end entry
};

// Twelve keywords and their handlers, then the end entry.
extern const LogEventEntry g_logEvents[13];

// The log that ParseLogFile is reading; null outside it.
extern std::FILE* g_currentLog;
// The running pass's progress dialog (null outside RunPlayerStats) and the
// position of its bar.
extern CReadingDataDlg* g_progressDlg;
extern int g_progressPos;
// Lines ended by '\n' that the running or last pass has read (a count for
// measuring tools; the pass itself does not use it).
extern std::uint64_t g_logLineCount;

void RunPlayerStats();
// The rankings and the clans, in the order in which they read each other.
// A clan list that is there but cannot be read is added to *unread (when
// given), as RankClanMembers says.
void ComputeStats(std::vector<FileFailure>* unread = nullptr);
// Reads one file of g_settings.szLogDir (a name without directory) and hands
// its lines to the handlers. The file is opened through the resolver, never
// waiting. False when it cannot be opened (no regular file, another user's
// link on its way, ...) or a read of it fails; *reason (when given) then
// says why ("Permission denied", "Not a regular file").
// *bytes (when given) is the number of bytes read of it, also when a later
// read failed (the lines among them have been handed on).
bool ParseLogFile(const char* name, std::string* reason = nullptr, std::uint64_t* bytes = nullptr);
// Reads a log open in stream to its end and hands its lines to the
// handlers; threaded, helper threads read and split it while this thread
// hands on the lines. Returns 0, or the errno of the read that failed (the
// lines read before it have been handed on); *bytes (when given) is the
// number of bytes read.
int ReadLogStream(std::FILE* stream, bool threaded, std::uint64_t* bytes = nullptr);
// Test hook: every log that ParseLogFile opens is read through the stream
// that hook makes of it. The hook takes the opened file over; the reader
// closes the stream it returns, and a null stream is a log that cannot be
// opened, for the reason in errno. nullptr: logs are read as opened.
using LogStreamHook = std::FILE* (*)(std::FILE* opened);
void SetLogStreamHook(LogStreamHook hook);
// Reads one line ended by '\n' from stream into line (at least
// MAX_LOG_LINE + 1 bytes), terminated and without the '\n': returns 1, or -1
// at the end of the file.
int ReadLogLine(std::FILE* stream, char* line);
// Hands one line (terminated, without '\n') to the handlers of its keyword.
void DispatchLogLine(const char* line);
