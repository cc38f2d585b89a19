// Modeless windows that logic code shows while it works (the progress
// dialog), without any toolkit.
//
// Logic code asks CreateModeless(templateId) for a window and moves its
// progress bar with SetProgress; destroying the returned object removes the
// window. Which window appears is decided by a factory: the Qt layer installs
// one that builds the dialog from its template; with no factory installed
// nothing is shown (headless drivers). Tests install ModelessRecorder to see
// which windows were made and which positions were set.
//
// Moving the bar is cheap: a window keeps every position as set but draws at
// most at screen rate, so work that moves the bar thousands of times a second
// never waits on drawing. The last position is always drawn, however small
// its move from the one drawn before: when the window goes, and before any
// message box (ShowMessage calls FlushModeless), so a box shown at the end of
// the work stands over the finished bar.
//
// Work that can run long between two moves of its bar (one game of a log
// filling gigabytes) calls KeepModelessDrawn now and then, so that the
// windows are still redrawn at screen rate and never look hung.
//
//   std::unique_ptr<fw::ModelessWindow> w = fw::CreateModeless(138);
//   for (...) if (w) w->SetProgress(1080, pos);   // drawn now and then
//   fw::KeepModelessDrawn();                       // between moves: cheap
//   fw::ShowMessage("done");                       // the bar shows pos first
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace fw {

class ModelessWindow {
 public:
  ModelessWindow();
  virtual ~ModelessWindow();
  ModelessWindow(const ModelessWindow&) = delete;
  ModelessWindow& operator=(const ModelessWindow&) = delete;

  // Sets the position of the progress bar with the given control id; the
  // window may draw it a little later.
  virtual void SetProgress(int controlId, int pos) = 0;
  // Draws at once the positions set and not drawn yet.
  virtual void Flush() {}
  // Redraws the window when its last draw is a screen refresh ago; cheap
  // otherwise.
  virtual void KeepDrawn() {}
};

using ModelessFactory = std::function<std::unique_ptr<ModelessWindow>(int templateId)>;

// Returns a window for the template, or nullptr when nothing is shown.
std::unique_ptr<ModelessWindow> CreateModeless(int templateId);
ModelessFactory SetModelessFactory(ModelessFactory factory);

// Flushes every modeless window alive (see ModelessWindow::Flush).
void FlushModeless();
// Keeps every modeless window alive drawn (see ModelessWindow::KeepDrawn).
void KeepModelessDrawn();

// Test seam: records every modeless window made while it is alive.
class ModelessRecorder {
 public:
  struct Record {
    int templateId = 0;
    std::vector<int> positions;  // every SetProgress value, in order
    int keepDrawnCalls = 0;      // KeepDrawn calls between them
    bool destroyed = false;
  };
  ModelessRecorder();
  ~ModelessRecorder();
  ModelessRecorder(const ModelessRecorder&) = delete;
  ModelessRecorder& operator=(const ModelessRecorder&) = delete;

  const std::vector<std::shared_ptr<Record>>& Windows() const { return windows_; }
  // True when every window made has been destroyed again.
  bool AllDestroyed() const;

 private:
  std::vector<std::shared_ptr<Record>> windows_;
  ModelessFactory previous_;
};

}  // namespace fw
