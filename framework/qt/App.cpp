#include "framework/qt/App.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <algorithm>
#include <filesystem>

#include "framework/core/MessageBox.h"
#include "framework/core/Modeless.h"
#include "framework/qt/Dialog.h"
#include "framework/qt/Widgets.h"

namespace fw {

namespace {

App*& TheApp() {
  static App* app = nullptr;
  return app;
}

int QtMessageBox(const MessageRequest& r) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  if (r.icon == kIconExclamation) icon = QMessageBox::Warning;
  if (r.icon == kIconQuestion) icon = QMessageBox::Question;
  QWidget* parent = QApplication::activeWindow();
  if (r.owned && App::Instance() && App::Instance()->MainWindow())
    parent = App::Instance()->MainWindow()->Window();
  QMessageBox box(icon, detail::ToQ(r.caption), detail::ToQ(r.text),
                  r.buttons == kOkCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok, parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(r.buttons == kOkCancel ? QMessageBox::Cancel : QMessageBox::Ok);
  return box.exec() == QMessageBox::Cancel ? kIdCancel : kIdOk;
}

// A modeless dialog made from its template, for code that only moves its
// progress bars.
class QtModelessWindow : public ModelessWindow {
 public:
  explicit QtModelessWindow(int templateId) : dialog_(templateId) {}
  bool Create() {
    if (!dialog_.Create()) return false;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
  }
  void SetProgress(int controlId, int pos) override {
    if (auto* bar = qobject_cast<QProgressBar*>(dialog_.ControlWidget(controlId))) {
      bar->setValue(std::clamp(pos, bar->minimum(), bar->maximum()));
      bar->repaint();
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }

 private:
  Dialog dialog_;
};

}  // namespace

App::App() { TheApp() = this; }

App::~App() {
  if (TheApp() == this) TheApp() = nullptr;
}

App* App::Instance() { return TheApp(); }

void InstallQtHandlers() {
  SetMessageHandler(QtMessageBox);
  SetModelessFactory([](int templateId) -> std::unique_ptr<ModelessWindow> {
    auto w = std::make_unique<QtModelessWindow>(templateId);
    if (!w->Create()) return nullptr;
    return w;
  });
}

int AppMain(int& argc, char** argv) {
  std::unique_ptr<QApplication> own;
  if (!QApplication::instance()) own = std::make_unique<QApplication>(argc, argv);
  if (argc > 0 && argv && argv[0]) {
    std::string name = std::filesystem::path(argv[0]).stem().string();
    if (!name.empty()) SetAppName(name);
  }
  QApplication::setApplicationName(detail::ToQ(AppName()));
  InstallQtHandlers();
  App* app = App::Instance();
  if (!app) return 1;
  if (app->InitInstance()) QApplication::exec();
  int code = app->ExitInstance();
  SetModelessFactory(nullptr);
  SetMessageHandler(nullptr);
  return code;
}

}  // namespace fw
