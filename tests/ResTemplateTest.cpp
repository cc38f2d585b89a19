/*
 * Checks the dialog, menu and string tables reached through fw::FindDialogTemplate,
 * fw::FindMenuTemplate and fw::LoadResString against expected values: each dialog's caption, size,
 * font and control count, window and control style bits, radio grouping, disabled controls, single
 * controls picked by index, the about box and the main menu. Lookups of ids not in the tables must
 * give null, or an empty string for strings. Several checks index into a template's control
 * vector, so they depend on the controls keeping their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Template.h"
#include "res/resource.h"

namespace {

using fw::Ctl;
namespace st = fw::st;

// A menu of 0 means none; only 102 names a menu. Every control must have non-null text, a positive
// size, and right and bottom edges within the dialog's w and h.
TEST(ResTemplates, EveryDialogResolvesWithCaptionSizeFontAndCount) {
  struct Case {
    int id;
    const char* caption;
    int w, h;
    const char* font;
    int pt;
    int menu;
    size_t controls;
  } cases[] = {
      {100, "About brixutil", 237, 217, "MS Sans Serif", 8, 0, 5},
      {102, "Vexmoor Capture the Flag", 414, 186, "Comic Sans MS", 10, 135, 12},
      {129, "BRIX", 337, 216, "MS Sans Serif", 8, 0, 7},
      {130, "Death Match", 434, 295, "MS Sans Serif", 8, 0, 6},
      {131, "Bot Setup", 423, 314, "MS Sans Serif", 8, 0, 18},
      {132, "General", 419, 270, "MS Sans Serif", 8, 0, 36},
      {136, "BRIX Setup", 264, 106, "MS Sans Serif", 8, 0, 4},
      {137, "Maps", 380, 230, "MS Sans Serif", 8, 0, 10},
      {138, "Reading Data", 334, 101, "MS Sans Serif", 8, 0, 1},
      {142, "Player Stats", 282, 122, "MS Sans Serif", 8, 0, 4},
      {143, "Vexmoor CTF Clans", 357, 247, "MS Sans Serif", 8, 0, 11},
  };
  for (const Case& c : cases) {
    const fw::DialogTemplate* t = fw::FindDialogTemplate(c.id);
    // ASSERT rather than EXPECT, because the lines below dereference t.
    ASSERT_NE(t, nullptr) << c.id;
    EXPECT_EQ(t->id, c.id);
    EXPECT_STREQ(t->caption, c.caption) << c.id;
    EXPECT_EQ(t->w, c.w) << c.id;
    EXPECT_EQ(t->h, c.h) << c.id;
    EXPECT_STREQ(t->font, c.font) << c.id;
    EXPECT_EQ(t->pointSize, c.pt) << c.id;
    EXPECT_EQ(t->menuId, c.menu) << c.id;
    EXPECT_EQ(t->controls.size(), c.controls) << c.id;
    for (const fw::ControlTemplate& ctl : t->controls) {
      // Null is refused, but an empty text is allowed, as the edit and animation controls have.
      EXPECT_NE(ctl.text, nullptr) << c.id << " control " << ctl.id;
      EXPECT_GT(ctl.w, 0) << c.id << " control " << ctl.id;
      EXPECT_GT(ctl.h, 0) << c.id << " control " << ctl.id;
      // Only the far edges are bounded; x and y themselves are not checked from below.
      EXPECT_LE(ctl.x + ctl.w, t->w) << c.id << " control " << ctl.id << " runs off the dialog";
      EXPECT_LE(ctl.y + ctl.h, t->h) << c.id << " control " << ctl.id << " runs off the dialog";
    }
  }
}

TEST(ResTemplates, UnknownIdsGiveNothing) {
  // Several of these are ids of other resources: 101 a string, 128 the icon, 135 the menu, 32773 a
  // menu command.
  for (int id : {0, -1, 101, 128, 135, 139, 144, 32773})
    EXPECT_EQ(fw::FindDialogTemplate(id), nullptr) << id;
  // 102 is a dialog id, not a menu id.
  EXPECT_EQ(fw::FindMenuTemplate(102), nullptr);
  EXPECT_STREQ(fw::LoadResString(57344), "");  // no application-title string
  // STREQ with "" requires a non-null empty string, not null.
  EXPECT_STREQ(fw::LoadResString(0), "");
}

// Styles are compared whole, so any extra bit fails; the four dialogs at the end carry SysMenu
// alone and are not marked Visible.
TEST(ResTemplates, DialogStyles) {
  using namespace fw::dst;
  EXPECT_EQ(fw::FindDialogTemplate(102)->style, Visible | SysMenu | AppWindow);
  EXPECT_EQ(fw::FindDialogTemplate(138)->style, Visible | SysMenu);
  for (int id : {100, 136, 142, 143}) EXPECT_EQ(fw::FindDialogTemplate(id)->style, SysMenu) << id;
}

// Radio groups as the group marks make them: a group runs from a control
// with st::Group to the next one; only the radio buttons are listed.
std::vector<std::vector<int>> RadioGroups(int templateId) {
  std::vector<std::vector<int>> groups;
  // Starting closed makes the first control open a group even without a Group mark.
  bool open = false;
  for (const fw::ControlTemplate& c : fw::FindDialogTemplate(templateId)->controls) {
    // Any control with Group starts a new group, radio or not, so a marked label between two radio
    // sets splits them.
    if (!open || (c.style & st::Group)) {
      groups.emplace_back();
      open = true;
    }
    // Non-radio controls still belong to the current group but are not listed.
    if (c.kind == Ctl::Radio) groups.back().push_back(c.id);
  }
  // Drops groups that hold no radio buttons, such as those opened by labels or push buttons.
  std::erase_if(groups, [](const std::vector<int>& g) { return g.empty(); });
  return groups;
}

TEST(ResTemplates, GroupMarksMakeTheRadioGroups) {
  using G = std::vector<std::vector<int>>;
  // The five game types are one group, in the order of their GameType values.
  EXPECT_EQ(RadioGroups(102), (G{{1074, 1081, 1082, 1066, 1083}}));
  EXPECT_EQ(RadioGroups(129), (G{{1005, 1006, 1007}}));
  // Ids appear in template order, not numeric order: 1014 comes before 1011.
  EXPECT_EQ(RadioGroups(131), (G{{1012, 1013}, {1014, 1011}, {1075, 1076, 1077}}));
  EXPECT_EQ(RadioGroups(137), (G{{1067, 1068}}));
}

// The expected lists are matched in template order, so the order of ids matters as well as the
// set; 137's disabled pair is the same as its radio group.
TEST(ResTemplates, DisabledControls) {
  struct Case { int id; std::vector<int> disabled; } cases[] = {
      {100, {}}, {102, {1002}}, {129, {}}, {130, {1086, 1087, 1088, 1089}},
      {131, {1010, 1012, 1013, 1014, 1011, 1075, 1076, 1077}},
      {132, {1063}}, {136, {}}, {137, {1067, 1068}}, {138, {}}, {142, {}}, {143, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    for (const fw::ControlTemplate& ctl : fw::FindDialogTemplate(c.id)->controls)
      if (ctl.style & st::Disabled) got.push_back(ctl.id);
    EXPECT_EQ(got, c.disabled) << c.id;
  }
}

// Each case names a control by its position in the template, and every field is compared exactly,
// including the whole style word.
TEST(ResTemplates, SpotChecksOfControls) {
  struct Case {
    int dlg;
    size_t index;
    int id;
    Ctl kind;
    std::string text;
    int x, y, w, h;
    unsigned style;
  } cases[] = {
      {100, 2, 1, Ctl::PushButton, "OK", 98, 190, 32, 14, st::DefaultButton | st::Group | st::TabStop},
      {102, 3, 1, Ctl::PushButton, "Exit", 189, 149, 68, 20, st::TabStop},
      {102, 5, 1074, Ctl::Radio, "Vexmoor CTF", 113, 20, 58, 15, st::Group | st::TabStop},
      {102, 8, 1066, Ctl::Radio, "Quake 3 DM", 114, 70, 58, 13, 0},
      {102, 10, 1111, Ctl::Animation, "", 325, 17, 76, 92, st::ClipCentered | st::TabStop},
      {102, 11, 1112, Ctl::Animation, "", 15, 14, 78, 94, st::ClipCentered | st::TabStop},
      {129, 4, -1, Ctl::Static, "Capture Limit", 15, 17, 42, 8, st::Group},
      {130, 0, 1035, Ctl::Edit, "", 17, 23, 58, 15, st::ReadOnly | st::Center | st::NoBorder},
      {131, 11, 1084, Ctl::Slider, "Slider1", 11, 36, 100, 27, st::TicksBoth | st::TabStop},
      {131, 17, -1, Ctl::Static,
       "Note: This is the minimum number of players on the server.\n"
       "If players join, bots will leave to reflect this number",
       205, 41, 203, 26, st::Center},
      {132, 0, 1065, Ctl::Edit, "", 13, 199, 196, 58, st::Border | st::MultiLine | st::AutoHScroll | st::NoQuote},
      {132, 3, 1059, Ctl::Edit, "", 55, 55, 62, 14, st::Border | st::TabStop | st::Number | st::Center},
      {132, 11, 1063, Ctl::Edit, "", 75, 133, 78, 15,
       st::Disabled | st::Border | st::TabStop | st::Password | st::AutoHScroll},
      {132, 34, 1110, Ctl::Edit, "", 75, 159, 40, 14, st::Border | st::TabStop | st::AutoHScroll},
      {132, 35, 1113, Ctl::CheckBox, "Cheats", 328, 238, 38, 10, st::TabStop},
      {136, 2, 1026, Ctl::Edit, "", 15, 31, 165, 13, st::Border | st::TabStop | st::AutoHScroll},
      {137, 4, 1069, Ctl::PushButton, "Add  --->", 156, 122, 36, 27, st::TabStop},
      {137, 6, 1071, Ctl::ListBox, "", 19, 89, 127, 90,
       st::Notify | st::Sort | st::MultiSel | st::NoIntegralHeight | st::VScroll | st::Border | st::TabStop},
      {137, 7, 1072, Ctl::ListBox, "", 203, 89, 120, 91,
       st::Notify | st::MultiSel | st::NoIntegralHeight | st::VScroll | st::Border | st::TabStop},
      {138, 0, 1080, Ctl::Progress, "Progress1", 31, 30, 274, 19, st::Border},
      {142, 2, -1, Ctl::Static, "Analyze all log file in the following directory", 27, 22, 165, 13, st::Group},
      {143, 0, 2, Ctl::PushButton, "Exit", 83, 189, 50, 14, st::TabStop},
      {143, 8, 1108, Ctl::Edit, "", 275, 115, 40, 14,
       st::ReadOnly | st::Number | st::Border | st::TabStop | st::AutoHScroll},
  };
  for (const Case& c : cases) {
    const auto controls = fw::FindDialogTemplate(c.dlg)->controls;
    // Asserted before indexing, so a template with fewer controls stops the case instead of
    // reading past the end.
    ASSERT_LT(c.index, controls.size()) << c.dlg;
    const fw::ControlTemplate& t = controls[c.index];
    SCOPED_TRACE(testing::Message() << "template " << c.dlg << " control #" << c.index);
    EXPECT_EQ(t.id, c.id);
    EXPECT_EQ(t.kind, c.kind);
    // t.text is a C string compared to a std::string, so the contents are compared, not the
    // pointers.
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.x, c.x);
    EXPECT_EQ(t.y, c.y);
    EXPECT_EQ(t.w, c.w);
    EXPECT_EQ(t.h, c.h);
    EXPECT_EQ(t.style, c.style);
  }
}

// The first control's text must split into exactly six lines; it starts with a newline, so the
// first line is empty, and only the first four are checked.
TEST(ResTemplates, AboutBoxTextsAndPictures) {
  const auto c = fw::FindDialogTemplate(100)->controls;
  const std::string first = c[0].text;
  std::vector<std::string> lines;
  size_t start = 0;
  // Each newline closes one line, and the text after the last one is added below, so n newlines
  // give n + 1 lines: "a\nb" gives two.
  for (size_t nl; (nl = first.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(first.substr(start, nl - start));
  lines.push_back(first.substr(start));
  ASSERT_EQ(lines.size(), 6u) << first;
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Vexmoor Capture the Flag");
  EXPECT_EQ(lines[2], "brixutil");
  EXPECT_EQ(lines[3], "Version 1.01 ");
  EXPECT_EQ(c[0].style, st::Center | st::NoPrefix | st::Sunken);
  // Only the presence of a line break is required in the second control.
  EXPECT_NE(std::string(c[1].text).find('\n'), std::string::npos) << "two lines";
  EXPECT_EQ(c[3].kind, Ctl::Picture);
  EXPECT_EQ(c[3].resourceId, 140);  // right
  EXPECT_EQ(c[3].x, 138);
  EXPECT_EQ(c[4].resourceId, 141);  // left
  EXPECT_EQ(c[4].x, 44);
  // Both pictures carry RealSize and no other style bit.
  for (int i : {3, 4}) EXPECT_EQ(c[i].style, st::RealSize);
}

TEST(ResTemplates, MainMenuAndStrings) {
  const fw::MenuTemplate* m = fw::FindMenuTemplate(135);
  ASSERT_NE(m, nullptr);
  // The menu is stored flat: each item carries its popup's name, so two items repeat "&Setup".
  ASSERT_EQ(m->items.size(), 3u);
  struct Item { std::string popup, text; int command; } want[] = {
      {"&Setup", "&Game Path", 32774}, {"&Setup", "Reset Settings", 32775}, {"&Help", "&About", 32773}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m->items[i].popup, want[i].popup);
    EXPECT_EQ(m->items[i].text, want[i].text);
    EXPECT_EQ(m->items[i].command, want[i].command);
  }
  // The %1 and %2 placeholders are stored as written, not expanded.
  EXPECT_STREQ(fw::LoadResString(101), "&About brixutil...");
  EXPECT_STREQ(fw::LoadResString(61712), "Please enter an integer.");
  EXPECT_STREQ(fw::LoadResString(61714), "Please enter an integer between %1 and %2.");
  EXPECT_STREQ(fw::LoadResString(61716), "Please enter no more than %1 characters.");
}

}  // namespace
