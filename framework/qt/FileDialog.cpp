#include "framework/qt/FileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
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

namespace {

// Types the answer into the shown dialog's file name box and presses Enter,
// as the operator does. A box the dialog raises meanwhile (it would refuse
// the name) is closed and noted, so the script never waits on it. False
// when the dialog did not take the name.
bool TypeAnswer(QFileDialog& dlg, const QString& path, std::string& refusal) {
  auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!name) {
    refusal = "file dialog has no file name box";
    return false;
  }
  dlg.show();
  QApplication::processEvents();
  name->setFocus();
  name->setText(path);
  QMetaObject::invokeMethod(
      &dlg,
      [&dlg, &refusal] {
        for (QMessageBox* box : dlg.findChildren<QMessageBox*>()) {
          if (!box->isVisible()) continue;
          refusal = "file dialog refused the name: " + detail::FromQ(box->text());
          box->done(QMessageBox::Ok);
        }
      },
      Qt::QueuedConnection);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(name, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(name, &release);
  QApplication::processEvents();
  if (dlg.result() == QDialog::Accepted) return true;
  if (refusal.empty()) refusal = "file dialog did not take " + detail::FromQ(path);
  return false;
}

}  // namespace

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

  if (ModalScript* script = ModalScript::Current()) {
    std::string answer;
    if (!script->TakeFileAnswer(answer)) return kIdCancel;
    std::string refusal;
    if (!TypeAnswer(dlg, detail::ToQ(answer), refusal)) {
      script->NoteError(refusal);
      return kIdCancel;
    }
  } else if (dlg.exec() != QDialog::Accepted) {
    return kIdCancel;
  }
  const QStringList chosen = dlg.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return kIdCancel;
  path_ = detail::FromQ(chosen.front());
  return kIdOk;
}

}  // namespace fw
