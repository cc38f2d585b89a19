#include "framework/qt/App.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "framework/core/MessageBox.h"
#include "framework/core/Modeless.h"
#include "framework/qt/Dialog.h"
#include "framework/qt/StoredText.h"

namespace fw {

namespace {

DrawClock& InstalledDrawClock() {
  static DrawClock clock;
  return clock;
}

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
// progress bars. A pass moves its bar thousands of times a second, and a
// drawn move costs a repaint: positions are kept as set, but drawn at most
// once per kDrawInterval (about a screen refresh), and each such draw also
// lets the toolkit process paint events (never user input), so a long pass
// keeps its window drawn; KeepDrawn does the same between moves. Flush,
// before a message box and when the window goes, draws the last positions.
// A draw repaints every bar whose position changed, however small the move.
class QtModelessWindow : public ModelessWindow {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kDrawInterval = std::chrono::milliseconds(30);

  explicit QtModelessWindow(int templateId) : dialog_(templateId) {}
  ~QtModelessWindow() override { Flush(); }

  bool Create() {
    if (!dialog_.Create()) return false;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    lastDraw_ = Now();
    return true;
  }
  void SetProgress(int controlId, int pos) override {
    Bar* bar = FindBar(controlId);
    if (!bar) return;
    bar->pos = pos;
    pending_ = true;
    KeepDrawn();
  }
  void KeepDrawn() override {
    if (Now() - lastDraw_ < kDrawInterval) return;
    Flush();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    lastDraw_ = Now();
  }
  void Flush() override {
    if (!pending_) return;
    pending_ = false;
    for (Bar& b : bars_) {
      const int value = std::clamp(b.pos, b.widget->minimum(), b.widget->maximum());
      if (value == b.widget->value()) continue;
      // setValue repaints the bar only for a move of a chunk of it or more: a
      // smaller move, one step after a draw, would stay undrawn. Its own
      // repaint is held back, and the bar repainted here at once, whatever
      // the move.
      b.widget->setUpdatesEnabled(false);
      b.widget->setValue(value);
      b.widget->setUpdatesEnabled(true);
      b.widget->repaint();
    }
  }

 private:
  struct Bar {
    int id;
    QProgressBar* widget;
    int pos;
  };
  static Clock::time_point Now() {
    const DrawClock& clock = InstalledDrawClock();
    return clock ? clock() : Clock::now();
  }
  Bar* FindBar(int controlId) {
    for (Bar& b : bars_)
      if (b.id == controlId) return &b;
    auto* widget = qobject_cast<QProgressBar*>(dialog_.ControlWidget(controlId));
    if (!widget) return nullptr;
    bars_.push_back({controlId, widget, widget->value()});
    return &bars_.back();
  }

  Dialog dialog_;
  std::vector<Bar> bars_;
  bool pending_ = false;
  Clock::time_point lastDraw_;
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

DrawClock SetDrawClock(DrawClock clock) {
  DrawClock old = std::move(InstalledDrawClock());
  InstalledDrawClock() = std::move(clock);
  return old;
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
