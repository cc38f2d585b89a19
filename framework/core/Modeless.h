// Modeless windows that logic code shows while it works (the progress
// dialog), without any toolkit.
//
// Logic code asks CreateModeless(templateId) for a window and moves its
// progress bar with SetProgress; destroying the returned object removes the
// window. Which window appears is decided by a factory: the Qt layer installs
// one that builds the dialog from its template; with no factory installed
// nothing is shown (headless drivers). Tests install ModelessRecorder to see
// which windows were made and which positions were set.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace fw {

class ModelessWindow {
 public:
  virtual ~ModelessWindow() = default;
  // Sets the position of the progress bar with the given control id.
  virtual void SetProgress(int controlId, int pos) = 0;
};

using ModelessFactory = std::function<std::unique_ptr<ModelessWindow>(int templateId)>;

// Returns a window for the template, or nullptr when nothing is shown.
std::unique_ptr<ModelessWindow> CreateModeless(int templateId);
ModelessFactory SetModelessFactory(ModelessFactory factory);

// Test seam: records every modeless window made while it is alive.
class ModelessRecorder {
 public:
  struct Record {
    int templateId = 0;
    std::vector<int> positions;  // every SetProgress value, in order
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
