// The layer's real "Reading Data" progress windows as a test sees them: the
// window shown and its bar (control 1080), and, while a ProgressWindowWatch
// is alive, a watch on the paints of each such window's bar, with the
// windows' drawing paced by a clock in the test's hands (DrawClock), so that
// what is drawn does not hang on how fast the machine runs.
//
//   QProgressBar* bar = brix::test::ReadingDataBar();  // the one shown, or nullptr
//
//   brix::test::ProgressWindowWatch real;  // real windows from here on
//   ... work that shows a progress window ...
//   EXPECT_EQ(real.windows, 1);
//   EXPECT_EQ(real.Watch()->lastPainted, 100);
//   EXPECT_EQ(real.drawnAsSet, (std::vector<int>{50}));  // drawn as it was set
//   real.clock.Advance(std::chrono::milliseconds(40));  // a screen refresh passes
//
// Header-only, for GUI suites.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "framework/core/MessageBox.h"
#include "framework/core/Modeless.h"
#include "framework/qt/App.h"
#include "tests/support/PaintWatch.h"

namespace brix::test {

// The "Reading Data" window shown now, or nullptr.
inline QWidget* ReadingDataWindow() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowTitle() == QStringLiteral("Reading Data")) return top;
  return nullptr;
}

// The bar of the "Reading Data" window shown now, or nullptr.
inline QProgressBar* ReadingDataBar() {
  QWidget* top = ReadingDataWindow();
  return top ? top->findChild<QProgressBar*>(QStringLiteral("1080")) : nullptr;
}

// The clock by which the progress windows pace their drawing, while this
// lives. It stands still but for Advance and, when made with a step, moves
// that step at each reading as well. Standing still, a window draws only when
// it is flushed, as on a machine too fast for a screen refresh to pass during
// the work; with a step of a refresh (30 ms) or more, every move is drawn as
// it is set, as on a machine so loaded that each move takes a refresh.
class DrawClock {
 public:
  explicit DrawClock(std::chrono::milliseconds step = {}) : step_(step) {
    previous_ = fw::SetDrawClock([this] { return now_ += step_; });
  }
  ~DrawClock() { fw::SetDrawClock(std::move(previous_)); }
  DrawClock(const DrawClock&) = delete;
  DrawClock& operator=(const DrawClock&) = delete;

  void Advance(std::chrono::milliseconds by) { now_ += by; }

 private:
  std::chrono::steady_clock::time_point now_;
  std::chrono::milliseconds step_;
  fw::DrawClock previous_;
};

// Installs the layer's Qt handlers, so boxes and progress windows are real,
// and watches the bar of each progress window made from then on. Window(),
// Bar() and Watch() are those of the last window made; the watch and its
// counts outlive the window. The windows draw by `clock` (see DrawClock; made
// with the given step). When it goes, the handlers are removed again.
class ProgressWindowWatch {
 public:
  explicit ProgressWindowWatch(std::chrono::milliseconds clockStep = {}) : clock(clockStep) {
    fw::InstallQtHandlers();
    fw::ModelessFactory qtWindows = fw::SetModelessFactory(nullptr);
    fw::SetModelessFactory([this, qtWindows](int templateId) -> std::unique_ptr<fw::ModelessWindow> {
      std::unique_ptr<fw::ModelessWindow> w = qtWindows(templateId);
      window_ = ReadingDataWindow();
      bar_ = ReadingDataBar();
      if (bar_) watch_ = std::make_unique<PaintWatch>(bar_);
      ++windows;
      if (!w) return nullptr;
      return std::make_unique<SeenWindow>(std::move(w), this);
    });
  }
  ~ProgressWindowWatch() {
    fw::SetModelessFactory(nullptr);
    fw::SetMessageHandler(nullptr);
  }
  ProgressWindowWatch(const ProgressWindowWatch&) = delete;
  ProgressWindowWatch& operator=(const ProgressWindowWatch&) = delete;

  DrawClock clock;
  int windows = 0;  // progress windows made
  // Each position set on a window made that its bar was drawn at before the
  // setting returned (a position set again without being drawn anew counts
  // once, when drawn), in order.
  std::vector<int> drawnAsSet;
  // When set, called with each position set on a window made, before the
  // window takes it (to move the clock just then, say).
  std::function<void(int pos)> beforeMove;

  QWidget* Window() const { return window_; }
  QProgressBar* Bar() const { return bar_; }
  PaintWatch* Watch() const { return watch_.get(); }

 private:
  // A window made, with each position shown to beforeMove first.
  class SeenWindow : public fw::ModelessWindow {
   public:
    SeenWindow(std::unique_ptr<fw::ModelessWindow> window, ProgressWindowWatch* owner)
        : window_(std::move(window)), owner_(owner) {}
    void SetProgress(int controlId, int pos) override {
      if (owner_->beforeMove) owner_->beforeMove(pos);
      PaintWatch* watch = owner_->Watch();
      const int paints = watch ? watch->paints : 0;
      window_->SetProgress(controlId, pos);
      if (watch && watch->paints > paints && watch->lastPainted == pos) owner_->drawnAsSet.push_back(pos);
    }
    void Flush() override { window_->Flush(); }
    void KeepDrawn() override { window_->KeepDrawn(); }

   private:
    std::unique_ptr<fw::ModelessWindow> window_;
    ProgressWindowWatch* owner_;
  };

  QPointer<QWidget> window_;
  QPointer<QProgressBar> bar_;
  std::unique_ptr<PaintWatch> watch_;
};

}  // namespace brix::test
