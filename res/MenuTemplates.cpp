// The menu bar of the main dialog (135), item by item in menu order.
#include <algorithm>
#include <iterator>

#include "framework/core/Template.h"
#include "res/resource.h"

namespace {

constexpr fw::MenuItem kMainMenu[] = {
    {"&Setup", "&Game Path", ID_SETUP_GAMEPATH},
    {"&Setup", "Reset Settings", ID_SETUP_RESET},
    {"&Help", "&About", ID_HELP_ABOUT},
};

constexpr fw::MenuTemplate kMenus[] = {
    {IDR_MAINMENU, kMainMenu},
};

}  // namespace

namespace fw {

const MenuTemplate* FindMenuTemplate(int id) {
  auto it = std::find_if(std::begin(kMenus), std::end(kMenus),
                         [id](const MenuTemplate& m) { return m.id == id; });
  return it == std::end(kMenus) ? nullptr : &*it;
}

}  // namespace fw
