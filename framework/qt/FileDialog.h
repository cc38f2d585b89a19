// The file-open dialog.
//
//   fw::FileDialog dlg("Quake 3 Paks (*.pk3)|*.pk3|Maps (*.bsp)|*.bsp||");
//   if (dlg.DoModal() == fw::kIdOk) Scan(dlg.GetPathName());
//
// The filter lists pairs of a description and its patterns ("*.a;*.b"),
// each part ended by '|', the whole by "||". The dialog has no "file must
// exist" rule: a typed path is returned whether or not the file is there
// (an existing folder typed is opened instead). The dialog runs through
// fw::RunFileDialog (ModalLoop.h); while a fw::ModalScript is alive, the
// script types its next queued file answer into it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace fw {

class FileDialog {
 public:
  explicit FileDialog(std::string filter = {}) : filter_(std::move(filter)) {}
  int DoModal();  // kIdOk with a chosen or typed path, else kIdCancel
  const std::string& GetPathName() const { return path_; }

  // "Text (*.x)|*.x|All (*.*)|*.*||" -> {{"Text (*.x)", "*.x"}, ...}
  static std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter);

 private:
  std::string filter_;
  std::string path_;
};

}  // namespace fw
