/*
 * Keeps a list of every ModelessWindow alive, so that FlushModeless and KeepModelessDrawn can
 * reach each window without owning any. The base constructor adds a window to the list and the
 * base destructor removes it. CreateModeless hands the work to one process-wide factory and gives
 * nullptr when none is set. ModelessRecorder puts in a factory that makes recording windows, each
 * sharing a Record with the recorder, and puts the earlier factory back when it goes. Nested
 * recorders must therefore go in the reverse order of their making.
 */
#include "Modeless.h"

#include <algorithm>

namespace fw {
namespace {

// The windows alive, for FlushModeless. Windows live on the toolkit's thread.
std::vector<ModelessWindow*>& LiveWindows() {
  // A function-local static is built on first use, so a window made at any point in start-up still
  // finds the list.
  static std::vector<ModelessWindow*> windows;
  return windows;
}

ModelessFactory& Factory() {
  static ModelessFactory factory;
  return factory;
}

class RecordingWindow : public ModelessWindow {
 public:
  explicit RecordingWindow(std::shared_ptr<ModelessRecorder::Record> r) : record_(std::move(r)) {}
  // The Record is shared, so it outlives the window and AllDestroyed can still read this flag.
  ~RecordingWindow() override { record_->destroyed = true; }
  void SetProgress(int, int pos) override { record_->positions.push_back(pos); }
  void KeepDrawn() override { ++record_->keepDrawnCalls; }

 private:
  std::shared_ptr<ModelessRecorder::Record> record_;
};

}  // namespace

ModelessWindow::ModelessWindow() { LiveWindows().push_back(this); }

ModelessWindow::~ModelessWindow() {
  auto& live = LiveWindows();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void FlushModeless() {
  for (ModelessWindow* w : LiveWindows()) w->Flush();
}

void KeepModelessDrawn() {
  for (ModelessWindow* w : LiveWindows()) w->KeepDrawn();
}

std::unique_ptr<ModelessWindow> CreateModeless(int templateId) {
  if (!Factory()) return nullptr;
  return Factory()(templateId);
}

ModelessFactory SetModelessFactory(ModelessFactory factory) {
  // The old factory is returned so that the caller can put it back later, as the recorder's
  // destructor does.
  ModelessFactory old = std::move(Factory());
  Factory() = std::move(factory);
  return old;
}

ModelessRecorder::ModelessRecorder() {
  // The lambda captures this, so the recorder must stay alive and unmoved while its factory is
  // installed; copying is deleted.
  previous_ = SetModelessFactory([this](int templateId) -> std::unique_ptr<ModelessWindow> {
    auto record = std::make_shared<Record>();
    record->templateId = templateId;
    windows_.push_back(record);
    return std::make_unique<RecordingWindow>(record);
  });
}

ModelessRecorder::~ModelessRecorder() { SetModelessFactory(std::move(previous_)); }

bool ModelessRecorder::AllDestroyed() const {
  for (const auto& w : windows_)
    if (!w->destroyed) return false;
  return true;
}

}  // namespace fw
