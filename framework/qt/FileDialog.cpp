#include "framework/qt/FileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "framework/core/MessageBox.h"
#include "framework/qt/ModalScript.h"
#include "framework/qt/Widgets.h"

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
  if (ModalScript* script = ModalScript::Current()) {
    std::string p;
    if (!script->TakeFileAnswer(p)) return kIdCancel;
    path_ = p;
    return kIdOk;
  }
  QStringList filters;
  for (const auto& [text, patterns] : ParseFilter(filter_)) {
    QString pat = detail::ToQ(patterns);
    pat.replace(u';', u' ');
    QString desc = detail::ToQ(text);
    if (!desc.endsWith(QStringLiteral("(") + pat + QStringLiteral(")")))
      desc += QStringLiteral(" (") + pat + QStringLiteral(")");
    filters << desc;
  }
  QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                                filters.join(QStringLiteral(";;")));
  if (chosen.isEmpty()) return kIdCancel;
  path_ = detail::FromQ(chosen);
  return kIdOk;
}

}  // namespace fw
