// Dialog templates, menus, strings and binary resources as plain data.
//
// res/ holds one DialogTemplate per dialog, written as a table that reads like
// the template itself: caption, size in dialog units, font, then the controls
// in template order (which is creation and tab order). The Qt layer builds
// real widgets from it: x px = x * baseX / 4, y px = y * baseY / 8, with the
// base units of the template's font.
//
//   const fw::DialogTemplate* t = fw::FindDialogTemplate(102);
//   for (const fw::ControlTemplate& c : t->controls) ...
//
// Style bits are this layer's own (namespace fw::st); every control is a
// visible child unless a bit says otherwise.
#pragma once

#include <cstddef>
#include <span>

namespace fw {

enum class Ctl {
  PushButton,   // st::DefaultButton makes it the default button
  CheckBox,     // automatic check box
  Radio,        // automatic radio button; st::Group starts a group
  GroupBox,
  Static,       // text; st::Center / left-aligned
  Edit,
  ListBox,
  Progress,
  Slider,       // horizontal trackbar
  Picture,      // a bitmap resource (text holds nothing; resourceId names it)
  Animation,    // an AVI resource played by the dialog's code
};

namespace st {
inline constexpr unsigned Group = 1u << 0;
inline constexpr unsigned TabStop = 1u << 1;
inline constexpr unsigned Disabled = 1u << 2;
inline constexpr unsigned Border = 1u << 3;
inline constexpr unsigned DefaultButton = 1u << 4;
inline constexpr unsigned Center = 1u << 5;         // text centred
inline constexpr unsigned Password = 1u << 6;       // edit
inline constexpr unsigned Number = 1u << 7;         // edit: digits only
inline constexpr unsigned MultiLine = 1u << 8;      // edit / static
inline constexpr unsigned ReadOnly = 1u << 9;       // edit
inline constexpr unsigned AutoHScroll = 1u << 10;   // edit
inline constexpr unsigned Sort = 1u << 11;          // list box
inline constexpr unsigned MultiSel = 1u << 12;      // list box: click toggles
inline constexpr unsigned Notify = 1u << 13;        // list box
inline constexpr unsigned VScroll = 1u << 14;
inline constexpr unsigned NoIntegralHeight = 1u << 15;
inline constexpr unsigned Sunken = 1u << 16;        // static: sunken frame
inline constexpr unsigned NoPrefix = 1u << 17;      // static: '&' shown as is
inline constexpr unsigned TicksBoth = 1u << 18;     // slider: ticks on both sides
inline constexpr unsigned ClipCentered = 1u << 19;  // animation
inline constexpr unsigned RealSize = 1u << 20;      // picture at its own size
inline constexpr unsigned NoBorder = 1u << 21;
inline constexpr unsigned NoQuote = 1u << 22;       // edit: takes no double quote
}  // namespace st

struct ControlTemplate {
  int id;            // -1 for controls without an id
  Ctl kind;
  const char* text;  // label, or "" for none
  int x, y, w, h;    // dialog units
  unsigned style;    // fw::st bits
  int resourceId = 0;  // bitmap of a picture control
};

// Window styles of a dialog template.
namespace dst {
inline constexpr unsigned Visible = 1u << 0;
inline constexpr unsigned SysMenu = 1u << 1;
inline constexpr unsigned MinimizeBox = 1u << 2;
inline constexpr unsigned MaximizeBox = 1u << 3;
inline constexpr unsigned AppWindow = 1u << 4;
}  // namespace dst

struct DialogTemplate {
  int id;
  const char* caption;
  int w, h;              // dialog units
  const char* font;      // face name as the template names it
  int pointSize;
  unsigned style;        // fw::dst bits
  int menuId;            // 0 for none
  std::span<const ControlTemplate> controls;
};

struct MenuItem {
  const char* popup;  // the menu-bar entry that holds the item
  const char* text;
  int command;
};

struct MenuTemplate {
  int id;
  std::span<const MenuItem> items;
};

struct BinaryResource {
  const char* type;  // "AVI", "BITMAP", "ICON"
  int id;
  const unsigned char* data;
  std::size_t size;
};

// Implemented by res/: nullptr / "" when the id is unknown.
const DialogTemplate* FindDialogTemplate(int id);
const MenuTemplate* FindMenuTemplate(int id);
const char* LoadResString(int id);
const BinaryResource* FindBinaryResource(const char* type, int id);

}  // namespace fw
