/*
 * Prepares each sheet test. The Qt application is made once per suite. Each test then gets default
 * settings in its own temporary directory, which also serves as the game directory with two mod
 * folders, CTF selected and a rotation of three maps. The free helpers find a control by id in the
 * open sheet, read its text or check state, and send key events to it.
 */
#include "tests/support/SheetFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstddef>

#include "framework/core/Text.h"
#include "settings/Settings.h"
#include "tests/support/QtApp.h"
#include "tests/support/SettingsState.h"
#include "tests/support/TabBar.h"

namespace brix::test {

void SheetFixture::SetUpTestSuite() { EnsureQtApp(); }

void SheetFixture::SetUp() {
  // The reset must come first: it overwrites all of g_settings with the defaults, so the game
  // directory and game type set below would otherwise be lost.
  ResetSettingsState(dir_.path());
  fw::CopyText(g_settings.szGameDir, dir_.path());
  dir_.MakeDir("vexmoor");
  dir_.MakeDir("baseq3");
  g_settings.nGameType = GAME_MOD_CTF;
  SetMaps({"a", "b", "c"});
}

void SheetFixture::Store() { SaveSettings(); }

void SheetFixture::SetMaps(const std::vector<std::string>& maps) {
  g_settings.nMapCount = static_cast<int>(maps.size());
  // Only the first maps.size() slots are written; later slots keep what they held, which SetUp
  // left zeroed through ResetSettingsState.
  for (std::size_t i = 0; i < maps.size(); ++i) fw::CopyText(g_mapList[i], maps[i]);
}

std::vector<std::string> SheetFixture::Maps() const {
  std::vector<std::string> out;
  for (int i = 0; i < g_settings.nMapCount; ++i) out.emplace_back(fw::FieldText(g_mapList[i]));
  return out;
}

QString Text(fw::ModalHost& host, int id) {
  auto* edit = qobject_cast<QLineEdit*>(host.Control(id));
  return edit ? edit->text() : QStringLiteral("<none>");
}

bool Checked(fw::ModalHost& host, int id) {
  auto* b = qobject_cast<QAbstractButton*>(host.Control(id));
  return b && b->isChecked();
}

QTabBar* Tabs(fw::ModalHost& host) { return TabBar(host.Window()); }

void PressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods) {
  // ASSERT_NE in a void function returns from it on failure, so no event is sent to a null widget.
  ASSERT_NE(w, nullptr);
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(w, &release);
  // Handlers the key press queued run before the test checks the result.
  QApplication::processEvents();
}

}  // namespace brix::test
