// A dialog's system menu. Linux window managers keep the title-bar menu for
// themselves, so the layer shows this one as a context menu of the dialog
// (right click on the dialog, or Alt+Space inside it). It starts with
// "&Close" (kScClose); the program may append items, whose choice arrives in
// Dialog::OnSysCommand with the item's id.
//
//   if (fw::SystemMenu* menu = GetSystemMenu()) {
//     menu->AppendSeparator();
//     menu->AppendItem(0x10, "&About brixutil...");
//   }
#pragma once

#include <string>
#include <vector>

namespace fw {

class SystemMenu {
 public:
  struct Item {
    unsigned id;  // 0 for a separator
    std::string text;
  };
  void AppendSeparator() { items_.push_back({0, {}}); }
  void AppendItem(unsigned id, std::string text) { items_.push_back({id, std::move(text)}); }
  const std::vector<Item>& Items() const { return items_; }

 private:
  std::vector<Item> items_;
};

}  // namespace fw
