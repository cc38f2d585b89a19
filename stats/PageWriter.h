// Whole pages written to their files one after another on a helper thread,
// while the caller goes on building the next ones.
//
// Each page replaces its file through fw::ReplaceFile (synced, renamed), so
// a page costs mostly the wait for the disk: with the writing on a helper
// thread, the page set takes about as long as the slower of building and
// writing instead of both. The files are written in the order handed over;
// Finish waits for the last one and returns the pages that could not be
// written, with the reason, in that order. Without a helper thread the pages
// are written at once, in the caller's thread.
//
//   PageWriter writer;
//   writer.Write(path, std::move(bytes));
//   writer.Fail(otherPath, "Cannot allocate memory");   // noted in its place
//   std::vector<FileFailure> unwritten = writer.Finish();
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "stats/PassReport.h"

class PageWriter {
 public:
  PageWriter() = default;
  ~PageWriter();
  PageWriter(const PageWriter&) = delete;
  PageWriter& operator=(const PageWriter&) = delete;

  // Hands a whole page over; the call waits while kInFlight pages are
  // still to be written, so the memory held stays bounded.
  void Write(std::string path, std::string bytes);
  // Notes a page that cannot be written, in its place among the others.
  void Fail(std::string path, std::string reason);
  // Waits until every page handed over is written or failed; returns the
  // failures since the last Finish, in the order handed over.
  std::vector<FileFailure> Finish();

 private:
  static constexpr std::size_t kInFlight = 4;

  struct Job {
    std::string path;
    std::string bytes;
    std::string reason;  // not empty: the page failed before it was handed over
  };

  void Add(Job job);
  // Writes one page; notes its failure.
  void Run(const Job& job);
  void Loop();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  bool closing_ = false;  // Finish asks the helper to end once queue_ is empty
  std::thread helper_;
  std::vector<FileFailure> failures_;
};
