/*
 * Pages go through a queue bounded by kInFlight to one helper thread, started by the first Add
 * after construction or Finish; it writes them front first, noting failures under mutex_, and
 * Finish stops and joins it.
 */
#include "stats/PageWriter.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "framework/core/FileReplace.h"
#include "framework/core/Text.h"

PageWriter::~PageWriter() { Finish(); }

void PageWriter::Write(std::string path, std::string bytes) { Add({std::move(path), std::move(bytes), {}}); }

void PageWriter::Fail(std::string path, std::string reason) { Add({std::move(path), {}, std::move(reason)}); }

void PageWriter::Add(Job job) {
  if (!helper_.joinable()) {
    try {
      // Reset before the new thread starts: left true from the last Finish, Loop would return at
      // once on an empty queue and strand this job.
      closing_ = false;
      helper_ = std::thread([this] { Loop(); });
    } catch (const std::system_error&) {
      Run(job);  // no helper: written here and now
      return;
    }
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return queue_.size() < kInFlight; });
  queue_.push_back(std::move(job));
  changed_.notify_all();
}

void PageWriter::Run(const Job& job) {
  std::string reason = job.reason;
  // A failed replace that gives no reason still gets one, EIO's text.
  if (reason.empty() && !fw::ReplaceFile(job.path, job.bytes, &reason) && reason.empty())
    reason = fw::ErrorText(EIO);
  if (reason.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  failures_.push_back({FileAccess::kWrite, job.path, std::move(reason)});
}

void PageWriter::Loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return !queue_.empty() || closing_; });
      // Empty only when closing_: the helper ends after the queue drains.
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      changed_.notify_all();
    }
    Run(job);
  }
}

std::vector<FileFailure> PageWriter::Finish() {
  if (helper_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
      changed_.notify_all();
    }
    helper_.join();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(failures_, {});
}
