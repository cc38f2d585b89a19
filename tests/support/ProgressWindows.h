// The layer's real "Reading Data" progress windows as a test sees them: the
// window shown and its bar (control 1080), and, while a ProgressWindowWatch
// is alive, a watch on the paints of each such window's bar.
//
//   QProgressBar* bar = brix::test::ReadingDataBar();  // the one shown, or nullptr
//
//   brix::test::ProgressWindowWatch real;  // real windows from here on
//   ... work that shows a progress window ...
//   EXPECT_EQ(real.windows, 1);
//   EXPECT_EQ(real.Watch()->lastPainted, 100);
//
// Header-only, for GUI suites.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <memory>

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

// Installs the layer's Qt handlers, so boxes and progress windows are real,
// and watches the bar of each progress window made from then on. Window(),
// Bar() and Watch() are those of the last window made; the watch and its
// counts outlive the window. When it goes, the handlers are removed again.
class ProgressWindowWatch {
 public:
  ProgressWindowWatch() {
    fw::InstallQtHandlers();
    fw::ModelessFactory qtWindows = fw::SetModelessFactory(nullptr);
    fw::SetModelessFactory([this, qtWindows](int templateId) {
      std::unique_ptr<fw::ModelessWindow> w = qtWindows(templateId);
      window_ = ReadingDataWindow();
      bar_ = ReadingDataBar();
      if (bar_) watch_ = std::make_unique<PaintWatch>(bar_);
      ++windows;
      return w;
    });
  }
  ~ProgressWindowWatch() {
    fw::SetModelessFactory(nullptr);
    fw::SetMessageHandler(nullptr);
  }
  ProgressWindowWatch(const ProgressWindowWatch&) = delete;
  ProgressWindowWatch& operator=(const ProgressWindowWatch&) = delete;

  int windows = 0;  // progress windows made

  QWidget* Window() const { return window_; }
  QProgressBar* Bar() const { return bar_; }
  PaintWatch* Watch() const { return watch_.get(); }

 private:
  QPointer<QWidget> window_;
  QPointer<QProgressBar> bar_;
  std::unique_ptr<PaintWatch> watch_;
};

}  // namespace brix::test
