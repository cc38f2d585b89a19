#include "framework/qt/FileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "framework/core/MessageBox.h"
#include "framework/qt/ModalLoop.h"
#include "framework/qt/StoredText.h"

namespace fw {

std::vector<std::pair<std::string, std::string>> FileDialog::ParseFilter(const std::string& filter) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : filter) {
    if (c == '|') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() && parts[i + 1].empty()) break;  // the closing "||"
    out.emplace_back(parts[i], parts[i + 1]);
  }
  return out;
}

int FileDialog::DoModal() {
  path_.clear();
  QStringList filters;
  for (const auto& [text, patterns] : ParseFilter(filter_)) {
    QString pat = detail::ToQ(patterns);
    pat.replace(u';', u' ');
    QString desc = detail::ToQ(text);
    if (!desc.endsWith(QStringLiteral("(") + pat + QStringLiteral(")")))
      desc += QStringLiteral(" (") + pat + QStringLiteral(")");
    filters << desc;
  }
  // An open dialog without "file must exist": a typed name is returned
  // whether or not such a file is there (the maps usually live on the
  // server, not on this machine). The layer's own dialog, so that no desktop
  // dialog brings its own rule.
  QFileDialog dlg(QApplication::activeWindow());
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setNameFilters(filters);

  if (!RunFileDialog(dlg)) return kIdCancel;
  const QStringList chosen = dlg.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return kIdCancel;
  path_ = detail::FromQ(chosen.front());
  return kIdOk;
}

}  // namespace fw
