// screenshot: renders every dialog of the program to PNG files, on Qt's
// offscreen platform, so its look can be checked without a display.
//
//   build/bin/screenshot <output directory>
//
// The tool runs the main dialog and opens the others as the operator does
// (Help/About, Setup/Game Path, Setup Server with each tab of the "Server
// Settings" sheet, Players Stats, the clans dialog), so each is filled as the
// program fills it; the modeless "Reading Data" window is made on its own.
// Each is saved under a drawn title bar that shows its caption, named after
// its template: dialog100.png, dialog102.png, ... (a page is the whole sheet
// with that page's tab in front). The program reads and writes config.dmc
// in the working directory, so the tool runs in a fresh temporary directory;
// message boxes are answered OK and listed on stderr.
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
#include <string>
#include <system_error>
#include <vector>

#include "app/brixutilDlg.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Template.h"
#include "framework/qt/App.h"
#include "framework/qt/Dialog.h"
#include "framework/qt/ModalScript.h"
#include "res/resource.h"
#include "tools/cli/ToolCli.h"

namespace {

std::filesystem::path g_outDir;
int g_failures = 0;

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

void Save(QWidget* w, int templateId) {
  const std::filesystem::path file = g_outDir / ("dialog" + std::to_string(templateId) + ".png");
  if (w == nullptr) {
    std::fprintf(stderr, "screenshot: dialog %d has no window\n", templateId);
    ++g_failures;
    return;
  }
  Settle(150);
  const QImage shot = WithTitleBar(w->grab(), w->windowTitle());
  if (!shot.save(QString::fromStdString(file.string()), "PNG")) {
    std::fprintf(stderr, "screenshot: %s: cannot write the PNG file\n", file.string().c_str());
    ++g_failures;
    return;
  }
  std::printf("%s  %dx%d  \"%s\"\n", file.string().c_str(), shot.width(), shot.height(),
              w->windowTitle().toStdString().c_str());
}

fw::ModalScript::Action Shoot(int templateId) {
  return [templateId](fw::ModalHost& host) { Save(host.Window(), templateId); };
}

}  // namespace

int main(int argc, char** argv) {
  tool::ToolCli cli(argc, argv, "DIRECTORY",
                    "Renders every dialog of the program on Qt's offscreen platform and saves\n"
                    "each as DIRECTORY/dialog<template>.png (DIRECTORY is made when missing).\n");
  std::vector<std::string> dirs;
  if (!cli.Operands(1, 1, &dirs)) return tool::kExitUsage;
  std::error_code ec;
  g_outDir = std::filesystem::absolute(dirs[0], ec);
  if (!ec) std::filesystem::create_directories(g_outDir, ec);
  if (ec) return cli.Fail(dirs[0], ec.message());
  if (const std::string why = tool::WhyNotUsable(g_outDir.string(), tool::PathKind::kDirectory); !why.empty())
    return cli.Fail(dirs[0], why);

  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fw::SetAppName("brixutil");
  fw::InstallQtHandlers();
  fw::MessageRecorder boxes;  // answers OK, so no box waits for a click

  QTemporaryDir work;
  if (!work.isValid()) return cli.Fail(QDir::tempPath().toStdString(), work.errorString().toStdString());
  if (!QDir::setCurrent(work.path())) return cli.Fail(work.path().toStdString(), "cannot enter the directory");

  {
    // The main dialog and everything it opens; the game type stays Vexmoor
    // CTF, so the sheet has all five pages: General, Maps, Death Match,
    // BRIX, Bot Setup.
    fw::ModalScript script;
    script.Run(Shoot(IDD_BRIXUTIL_DIALOG))
        .Command(ID_HELP_ABOUT).Run(Shoot(IDD_ABOUTBOX)).Ok()
        .Command(ID_SETUP_GAMEPATH).Run(Shoot(IDD_BRIXSETUP)).Cancel()
        .Click(IDC_SETUP_SERVER);
    const int pages[] = {IDD_GENFLAGS, IDD_MAPFLAGS, IDD_DMFLAGS, IDD_CTFFLAGS, IDD_BOTFLAGS};
    for (int i = 0; i < 5; ++i) script.SelectTab(i).Run(Shoot(pages[i]));
    script.Cancel()
        .Click(IDC_PLAYERS_STATS).Run(Shoot(IDD_DLGLOG)).Cancel()
        // 32776 is on no menu item: sent as the command itself.
        .Run([](fw::ModalHost& host) { host.AsDialog()->SendCommand(fw::kCommand, ID_CLANS); })
        .Run(Shoot(IDD_CLANS)).Cancel()
        .Ok();
    CBrixutilDlg dlg;
    dlg.DoModal();
    for (const std::string& e : script.Errors()) {
      std::fprintf(stderr, "screenshot: %s\n", e.c_str());
      ++g_failures;
    }
  }
  {
    // The progress window, modeless, part way.
    fw::Dialog progress(IDD_READINGDATA);
    if (progress.Create()) {
      if (auto* bar = progress.Window()->findChild<QProgressBar*>(QString::number(IDC_PROGRESS1)))
        bar->setValue(40);
      Save(progress.Window(), IDD_READINGDATA);
    } else {
      std::fprintf(stderr, "screenshot: dialog %d could not be made\n", IDD_READINGDATA);
      ++g_failures;
    }
  }
  for (const std::string& text : boxes.Texts()) std::fprintf(stderr, "message box: %s\n", text.c_str());
  return g_failures == 0 ? 0 : 1;
}
