/*
 * Builds the in-memory resources that the framework tests look up by id: dialog and menu
 * templates, message strings and one generated AVI clip, plus the shared step that makes sure a Qt
 * application exists. MakeAvi assembles a RIFF file out of Chunk and List, which write
 * little-endian sizes and pad odd bodies, and FindBinaryResource serves its result as resource
 * 151. FindDialogTemplate, FindMenuTemplate, LoadResString and FindBinaryResource answer only for
 * the ids listed in this file and return null, or an empty string for LoadResString, for any other
 * id.
 */
#include "tests/FrameworkTestRes.h"

#include <QApplication>
#include <cstdint>
#include <cstring>

#include "framework/core/Template.h"
#include "tests/support/QtApp.h"

using namespace fw;

namespace fwtest {

namespace {

// Writes the low byte first: 0x01020304 becomes 04 03 02 01.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}
// Each chunk is the 4-character id, its body size and the body, plus one zero byte when the size
// is odd: a 3-byte body takes 4+4+3+1 = 12 bytes. The size field leaves out the padding.
std::string Chunk(const char* id, const std::string& body) {
  std::string s(id, 4);
  Put32(s, static_cast<std::uint32_t>(body.size()));
  s += body;
  if (body.size() & 1) s += '\0';
  return s;
}
// A LIST chunk whose body starts with the 4-character type, so its size covers that type too.
std::string List(const char* type, const std::string& body) { return Chunk("LIST", std::string(type, 4) + body); }

}  // namespace

std::string MakeAvi(int w, int h, int frames, unsigned usPerFrame) {
  // Fourteen 32-bit words, 56 bytes; the frame time comes first and the frame count, width and
  // height sit at fixed positions between runs of zeros.
  std::string avih;
  Put32(avih, usPerFrame);
  for (int i = 0; i < 3; ++i) Put32(avih, 0);
  Put32(avih, static_cast<std::uint32_t>(frames));
  Put32(avih, 0);
  Put32(avih, 1);
  Put32(avih, 0);
  Put32(avih, static_cast<std::uint32_t>(w));
  Put32(avih, static_cast<std::uint32_t>(h));
  for (int i = 0; i < 4; ++i) Put32(avih, 0);
  // The 8-character prefix is padded with zeros to 56 bytes.
  std::string strh = "vidsDIB ";
  strh.resize(56, '\0');
  std::string strf;
  // 40 is the number of bytes written before the palette, which follows as 256 four-byte entries.
  Put32(strf, 40);
  Put32(strf, static_cast<std::uint32_t>(w));
  Put32(strf, static_cast<std::uint32_t>(h));
  strf += std::string("\x01\x00\x08\x00", 4);
  for (int i = 0; i < 6; ++i) Put32(strf, 0);  // compression .. important colours
  for (int i = 0; i < 256; ++i) {
    strf += static_cast<char>(i);          // blue
    strf += static_cast<char>(255 - i);    // green
    strf += static_cast<char>(i * 3);      // red
    strf += '\0';
  }
  std::string hdrl = List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
  std::string movi;
  // Rounds the width up to a multiple of 4: w=5 gives 8, and w=8 stays 8.
  int stride = (w + 3) & ~3;
  // Frame f is stride*h bytes all equal to f, so MakeAvi(8, 6, 4) writes four 48-byte frames
  // filled with 0, 1, 2 and 3.
  for (int f = 0; f < frames; ++f) movi += Chunk("00db", std::string(static_cast<std::size_t>(stride * h), static_cast<char>(f)));
  std::string riff = "AVI " + hdrl + List("movi", movi);
  return Chunk("RIFF", riff);
}

void EnsureApp() {
  brix::test::EnsureQtApp("FrameworkTest");
}

}  // namespace fwtest

namespace {

// In template order "Late" comes before A, the button carrying the group mark, so it is not in the
// group that A starts, even though it is drawn below C.
const ControlTemplate kMain[] = {
    {1000, Ctl::PushButton, "Go", 10, 10, 50, 14, st::TabStop},
    {1002, Ctl::PushButton, "Off", 10, 30, 50, 14, st::TabStop | st::Disabled},
    {1, Ctl::PushButton, "Exit", 10, 50, 50, 14, st::TabStop},
    {-1, Ctl::GroupBox, "Kind", 80, 5, 100, 90, 0},
    {1066, Ctl::Radio, "Late", 90, 60, 60, 10, 0},
    {1074, Ctl::Radio, "A", 90, 15, 60, 10, st::Group | st::TabStop},
    {1081, Ctl::Radio, "B", 90, 30, 60, 10, 0},
    {1082, Ctl::Radio, "C", 90, 45, 60, 10, 0},
    {1111, Ctl::Animation, "", 190, 10, 40, 60, st::ClipCentered | st::TabStop},
};
const ControlTemplate kEdits[] = {
    {1, Ctl::PushButton, "OK", 150, 5, 50, 14, st::DefaultButton | st::TabStop},
    {2, Ctl::PushButton, "Cancel", 150, 22, 50, 14, st::TabStop},
    {1026, Ctl::Edit, "", 5, 5, 120, 12, st::Border | st::TabStop | st::AutoHScroll},
    {1059, Ctl::Edit, "", 5, 20, 60, 12, st::Border | st::TabStop | st::Number},
    {1065, Ctl::Edit, "", 5, 35, 120, 30, st::Border | st::MultiLine | st::NoQuote},
    {1095, Ctl::CheckBox, "Tick", 5, 70, 60, 10, st::TabStop},
    {1062, Ctl::Edit, "", 70, 20, 60, 12, st::Border | st::TabStop | st::Password | st::NoQuote},
};
const ControlTemplate kPageA[] = {
    {1064, Ctl::Edit, "", 5, 5, 100, 12, st::Border | st::TabStop},
    {1059, Ctl::Edit, "", 5, 20, 60, 12, st::Border | st::TabStop | st::Number},
};
// The order here is what the sheet test depends on: the frame between One and Two does not break
// the group, and the group-marked static ends it before 1012 starts the next group.
const ControlTemplate kPageB[] = {
    {1005, Ctl::Radio, "None", 5, 5, 50, 10, st::Group | st::TabStop},
    {1006, Ctl::Radio, "One", 5, 17, 50, 10, 0},
    {-1, Ctl::GroupBox, "Frame", 2, 2, 70, 40, 0},
    {1007, Ctl::Radio, "Two", 5, 29, 50, 10, 0},
    {-1, Ctl::Static, "Next", 80, 5, 40, 8, st::Group},
    {1012, Ctl::Radio, "On", 80, 17, 40, 10, st::Group},
    {1013, Ctl::Radio, "Off", 80, 29, 40, 10, 0},
};
const ControlTemplate kProgress[] = {
    {1080, Ctl::Progress, "Progress1", 31, 30, 274, 19, st::Border},
};
const ControlTemplate kLists[] = {
    {1071, Ctl::ListBox, "", 5, 5, 80, 60, st::Sort | st::MultiSel | st::Notify | st::VScroll | st::Border},
    {1072, Ctl::ListBox, "", 90, 5, 80, 60, st::MultiSel | st::Notify | st::VScroll | st::Border},
    {1084, Ctl::Slider, "Slider1", 5, 70, 100, 20, st::TicksBoth | st::TabStop},
};
const ControlTemplate kAnim[] = {
    {1111, Ctl::Animation, "", 5, 5, 40, 60, st::ClipCentered},
};

const DialogTemplate kTemplates[] = {
    {900, "Main Test", 240, 100, "Comic Sans MS", 10, dst::Visible | dst::SysMenu | dst::AppWindow, 950, kMain},
    {901, "Edits", 210, 85, "MS Sans Serif", 8, dst::SysMenu, 0, kEdits},
    {902, "First", 150, 50, "MS Sans Serif", 8, 0, 0, kPageA},
    {903, "Second", 160, 60, "MS Sans Serif", 8, 0, 0, kPageB},
    {904, "Reading Data", 334, 101, "MS Sans Serif", 8, dst::Visible | dst::SysMenu, 0, kProgress},
    {905, "Lists", 180, 95, "MS Sans Serif", 8, dst::SysMenu, 0, kLists},
    {906, "Anim", 60, 80, "MS Sans Serif", 8, dst::SysMenu, 0, kAnim},
};
const MenuItem kMenuItems[] = {
    {"&Setup", "&Game Path", 32774},
    {"&Setup", "Reset Settings", 32775},
    {"&Help", "&About", 32773},
};
const MenuTemplate kMenus[] = {{950, kMenuItems}};

}  // namespace

namespace fw {

const DialogTemplate* FindDialogTemplate(int id) {
  // A linear scan returning the first entry whose id matches, or nullptr when none does.
  for (const auto& t : kTemplates)
    if (t.id == id) return &t;
  return nullptr;
}

const MenuTemplate* FindMenuTemplate(int id) {
  for (const auto& m : kMenus)
    if (m.id == id) return &m;
  return nullptr;
}

// %1 and %2 are filled in later, for example "between 0 and 999" for the range check. Unknown ids
// get an empty string, never null.
const char* LoadResString(int id) {
  switch (id) {
    case 61712: return "Please enter an integer.";
    case 61714: return "Please enter an integer between %1 and %2.";
    case 61716: return "Please enter no more than %1 characters.";
    default: return "";
  }
}

const BinaryResource* FindBinaryResource(const char* type, int id) {
  // The statics are built once, on the first call; r points into avi's buffer, which lives until
  // the program ends, so the pointer handed out stays valid.
  static const std::string avi = fwtest::MakeAvi(8, 6, 4);
  static const BinaryResource r{"AVI", 151,
                                reinterpret_cast<const unsigned char*>(avi.data()), avi.size()};
  // Only type "AVI" with id 151 matches; any other pair gets nullptr.
  if (std::strcmp(type, "AVI") == 0 && id == 151) return &r;
  return nullptr;
}

}  // namespace fw
