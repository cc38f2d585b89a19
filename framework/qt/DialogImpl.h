// Private to the layer: the window side of fw::Dialog.
#pragma once

#include <QFont>
#include <QPointer>
#include <QSize>
#include <map>
#include <memory>
#include <vector>

#include "framework/core/Template.h"
#include "framework/qt/Dialog.h"
#include "framework/qt/SystemMenu.h"
#include "framework/qt/DialogWindow.h"
#include "framework/qt/ListBoxMirror.h"

namespace fw {

namespace detail {
// The font and base units of a template.
struct DialogUnits {
  QFont font;
  int baseX = 6;
  int baseY = 13;
  int X(int du) const { return du * baseX / 4; }
  int Y(int du) const { return du * baseY / 8; }
};
DialogUnits UnitsOf(const DialogTemplate& t);
QSize ClientSize(const DialogTemplate& t);
}  // namespace detail

struct Dialog::Impl : detail::WindowOwner {
  explicit Impl(Dialog& d) : self(d) {}
  ~Impl() override;

  bool Build(QWidget* parentWidget, bool asChild);
  void Destroy();
  QWidget* Control(int id) const;
  std::shared_ptr<WidgetRef> Ref(int id) const;
  // The radio buttons of the group that starts at id, in template order.
  std::vector<QWidget*> RadioGroup(int firstId) const;
  void OnRadioClicked(int index);
  // Focuses and selects the next (dir 1) or previous (-1) enabled radio
  // button of the group, wrapping around.
  void MoveInRadioGroup(int index, int dir);
  // Puts the tab stop of a radio group on its checked button, or back where
  // the template put it when none is checked. A group whose template gives
  // none of its buttons a tab stop is left as it is.
  void PlaceRadioTabStop(int group);

  void OnFrameCommand(int id) override { self.SendCommand(kCommand, id); }
  void OnCloseRequest() override { self.OnSysCommand(kScClose, 0); }
  void OnSystemMenu(const QPoint& globalPos) override;

  Dialog& self;
  const DialogTemplate* tmpl = nullptr;
  QPointer<QWidget> window;  // the dialog window, or the page widget
  detail::DialogWindow* frame = nullptr;  // set when window is a top-level dialog
  QWidget* client = nullptr;
  std::map<int, std::shared_ptr<WidgetRef>> refs;
  struct Entry {
    const ControlTemplate* tmpl;
    QWidget* widget;
    int group;
  };
  std::vector<Entry> entries;
  std::unique_ptr<SystemMenu> sysMenu;
  std::vector<std::unique_ptr<detail::ListBoxMirror>> mirrors;
  bool modal = false;
  bool ended = false;
  int result = 0;
};

}  // namespace fw
