// A sheet's tabs as the operator sees them: the tab bar of its window.
//
//   script.Run([&](fw::ModalHost& host) { tabs = brix::test::TabTexts(host.Window()); });
//
// Header-only: only GUI suites include it, so the support library itself
// stays free of Qt.
#pragma once

#include <QTabBar>
#include <QWidget>

#include <string>
#include <vector>

namespace brix::test {

// The tab bar in window (a sheet's window); null when there is none.
inline QTabBar* TabBar(const QWidget* window) { return window ? window->findChild<QTabBar*>() : nullptr; }

// The texts of the tabs in window, in order, as UTF-8; empty when it has no
// tab bar.
inline std::vector<std::string> TabTexts(const QWidget* window) {
  std::vector<std::string> out;
  if (const QTabBar* tabs = TabBar(window))
    for (int i = 0; i < tabs->count(); ++i) out.push_back(tabs->tabText(i).toStdString());
  return out;
}

}  // namespace brix::test
