// screenshot: renders every dialog of the program to PNG files, on Qt's
// offscreen platform, so its look can be checked without a display.
//
//   build/bin/screenshot <output directory>
//
// Each dialog is made as the program makes it (its own class where the
// program has one, else the plain layer dialog of its template), opened
// modeless, and grabbed with a drawn title bar that shows its caption:
// dialog100.png, dialog102.png, ... The "Server Settings" sheet is run as
// "Setup Server" runs it, over the default settings with the Vexmoor CTF game
// type, and grabbed on each of its five tabs: sheet_tab0.png to
// sheet_tab4.png. The program's dialogs read and write
// config.dmc in the working directory, so the tool runs them in a fresh
// temporary directory; message boxes are answered OK and listed on stderr.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "app/AboutDlg.h"
#include "app/Clans.h"
#include "app/brixsetup.h"
#include "app/brixutilDlg.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Template.h"
#include "framework/qt/App.h"
#include "framework/qt/Dialog.h"
#include "framework/qt/ModalScript.h"
#include "framework/qt/PropertySheet.h"
#include "framework/core/Text.h"
#include "res/resource.h"
#include "settings/Settings.h"
#include "stats/DlgLog.h"

namespace {

struct Entry {
  int id;
  std::function<std::unique_ptr<fw::Dialog>()> make;
};

template <class T>
std::unique_ptr<fw::Dialog> Make() {
  return std::make_unique<T>();
}

std::unique_ptr<fw::Dialog> Plain(int id) { return std::make_unique<fw::Dialog>(id); }

const Entry kDialogs[] = {
    {IDD_ABOUTBOX, Make<CAboutDlg>},
    {IDD_BRIXUTIL_DIALOG, Make<CBrixutilDlg>},
    {IDD_CTFFLAGS, [] { return Plain(IDD_CTFFLAGS); }},
    {IDD_DMFLAGS, [] { return Plain(IDD_DMFLAGS); }},
    {IDD_BOTFLAGS, [] { return Plain(IDD_BOTFLAGS); }},
    {IDD_GENFLAGS, [] { return Plain(IDD_GENFLAGS); }},
    {IDD_BRIXSETUP, Make<CBrixsetupDlg>},
    {IDD_MAPFLAGS, [] { return Plain(IDD_MAPFLAGS); }},
    {IDD_READINGDATA, [] { return Plain(IDD_READINGDATA); }},
    {IDD_DLGLOG,
     [] {
       // As "Players Stats" opens it: the stored log directory.
       auto dlg = std::make_unique<CDlgLog>();
       dlg->m_strDirectory = std::string(fw::FieldText(g_settings.szLogDir));
       return std::unique_ptr<fw::Dialog>(std::move(dlg));
     }},
    {IDD_CLANS, Make<CClansDlg>},
};

// Lets timers (the animations) and pending paints run for a moment.
void Settle(int ms) {
  for (int i = 0; i < ms / 10; ++i) {
    QApplication::processEvents();
    QThread::msleep(10);
  }
  QApplication::processEvents();
}

// The grabbed window under a title bar with its caption.
QImage WithTitleBar(const QPixmap& client, const QString& caption) {
  constexpr int kBar = 22;
  QImage out(client.width(), client.height() + kBar, QImage::Format_RGB32);
  out.fill(QColor(0, 0, 128));
  QPainter p(&out);
  QFont font = QApplication::font();
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(6, 0, out.width() - 12, kBar), Qt::AlignVCenter | Qt::AlignLeft, caption);
  p.drawPixmap(0, kBar, client);
  return out;
}

// The main dialog's "Setup Server" handler, in reach without its window.
class SetupServer : public CBrixutilDlg {
 public:
  using CBrixutilDlg::OnSetupServer;
};

bool SaveShot(const QImage& shot, const std::filesystem::path& file, const char* caption) {
  if (!shot.save(QString::fromStdString(file.string()), "PNG")) {
    std::fprintf(stderr, "screenshot: cannot write %s\n", file.string().c_str());
    return false;
  }
  std::printf("%s  %dx%d  \"%s\"\n", file.string().c_str(), shot.width(), shot.height(), caption);
  return true;
}

// Runs the sheet once and grabs it on every tab; returns the failures.
int ShootSheet(const std::filesystem::path& outDir) {
  g_programDir = QDir::currentPath().toStdString();
  LoadSettings();  // the defaults, in the fresh directory
  g_settings.nGameType = GAME_MOD_CTF;
  const char* maps[] = {"q3ctf1", "q3ctf2", "q3ctf4", "q3tourney6_ctf"};
  g_settings.nMapCount = 4;
  for (int i = 0; i < 4; ++i) fw::CopyText(g_mapList[i], maps[i]);

  int failures = 0, shots = 0;
  fw::ModalScript script;
  for (int tab = 0; tab < 5; ++tab) {
    script.SelectTab(tab).Run([&, tab](fw::ModalHost& host) {
      QWidget* w = host.Window();
      Settle(150);
      const std::string caption = host.AsSheet()->TabTexts().at(tab);
      const QImage shot = WithTitleBar(w->grab(), w->windowTitle());
      const std::filesystem::path file = outDir / ("sheet_tab" + std::to_string(tab) + ".png");
      if (SaveShot(shot, file, caption.c_str()))
        ++shots;
      else
        ++failures;
    });
  }
  script.Cancel();
  SetupServer dlg;
  dlg.OnSetupServer();
  for (const std::string& error : script.Errors()) std::fprintf(stderr, "screenshot: sheet: %s\n", error.c_str());
  if (shots != 5) {
    std::fprintf(stderr, "screenshot: the sheet gave %d of its 5 tabs\n", shots);
    ++failures;
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshot <output directory>\n");
    return 2;
  }
  std::error_code ec;
  const std::filesystem::path outDir = std::filesystem::absolute(argv[1], ec);
  std::filesystem::create_directories(outDir, ec);
  if (ec || !std::filesystem::is_directory(outDir)) {
    std::fprintf(stderr, "screenshot: cannot make the directory %s\n", argv[1]);
    return 1;
  }

  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fw::SetAppName("brixutil");
  fw::InstallQtHandlers();
  fw::MessageRecorder boxes;  // answers OK, so no box waits for a click

  QTemporaryDir work;
  if (!work.isValid() || !QDir::setCurrent(work.path())) {
    std::fprintf(stderr, "screenshot: cannot make a working directory\n");
    return 1;
  }

  int failures = 0;
  for (const Entry& e : kDialogs) {
    const fw::DialogTemplate* t = fw::FindDialogTemplate(e.id);
    std::unique_ptr<fw::Dialog> dlg = e.make();
    if (t == nullptr || !dlg->Create() || dlg->Window() == nullptr) {
      std::fprintf(stderr, "screenshot: dialog %d could not be made\n", e.id);
      ++failures;
      continue;
    }
    QWidget* w = dlg->Window();
    if (e.id == IDD_READINGDATA)
      if (auto* bar = w->findChild<QProgressBar*>(QString::number(IDC_PROGRESS1))) bar->setValue(40);
    w->show();
    w->adjustSize();
    Settle(150);
    const QImage shot = WithTitleBar(w->grab(), w->windowTitle());
    const std::filesystem::path file = outDir / ("dialog" + std::to_string(e.id) + ".png");
    if (!SaveShot(shot, file, t->caption)) ++failures;
    dlg->DestroyWindow();
  }
  failures += ShootSheet(outDir);
  for (const std::string& text : boxes.Texts()) std::fprintf(stderr, "message box: %s\n", text.c_str());
  return failures == 0 ? 0 : 1;
}
