// The dialog templates of the program, one table per dialog, in template
// order (creation and tab order). Positions are x, y, width, height in dialog
// units; styles are the layer's fw::st bits beyond "visible child".
#include <algorithm>
#include <iterator>

#include "framework/core/Template.h"
#include "res/resource.h"

namespace {

using fw::Ctl;
using fw::ControlTemplate;
using fw::DialogTemplate;
using namespace fw::st;

// Local copies of the layer's OK and Cancel ids (resource.h gives them as fw::kIdOk and
// fw::kIdCancel, 1 and 2). The About, BRIX Setup and Player Stats dialogs put their OK button on
// IDOK. The main dialog's "Exit" button also carries IDOK, so its clicks arrive under the same id
// as an OK button.
constexpr int IDOK = 1;
// Cancel's id. BRIX Setup and Player Stats pair it with OK. The Clans dialog has no OK and gives
// IDCANCEL to its "Exit" button, the first row of that table and so the first control in tab
// order.
constexpr int IDCANCEL = 2;
// The face used by every dialog except the main one, always at size 8 in kDialogs; the main dialog
// names its own face at size 10. Control positions throughout are in dialog units, not pixels.
constexpr const char* kSansSerif = "MS Sans Serif";

// --- 100 "About brixutil" -------------------------------------------------

constexpr const char* kAboutText =
    "\n"
    "Vexmoor Capture the Flag\n"
    "brixutil\n"
    "Version 1.01 \n"
    "By the brixutil developers\n"
    "brixutil@example.org";

// Second text of the About box: a two-line static centred in a 120x18 box at y 168. It sits below
// the two pictures, which span y 82 to 161 (82 + 79), and above the OK button at y 190.
constexpr const char* kAboutRights =
    "(C) 2026 the brixutil developers\n"
    "https://example.org/brixutil";

// Five controls; OK is the only tab stop and the default button. Each picture row carries its
// bitmap id in the last field, together with RealSize. The right bitmap (140) sits at x 138 and
// the left one (141) at x 44, each 59x79, below the sunken main text, which spans x 56 to 179.
constexpr ControlTemplate kAbout[] = {
    {IDC_STATIC, Ctl::Static, kAboutText, 56, 14, 123, 59, Center | NoPrefix | Sunken},
    {IDC_STATIC, Ctl::Static, kAboutRights, 57, 168, 120, 18, Center},
    {IDOK, Ctl::PushButton, "OK", 98, 190, 32, 14, DefaultButton | Group | TabStop},
    {IDC_STATIC, Ctl::Picture, "", 138, 82, 59, 79, RealSize, IDB_ABOUT_RIGHT},
    {IDC_STATIC, Ctl::Picture, "", 44, 82, 59, 79, RealSize, IDB_ABOUT_LEFT},
};

// --- 102 main dialog ------------------------------------------------------
// The five game types are one radio group from the mark of 1074, listed as
// they stand from top to bottom, which is also the order of the GameType
// values: the index of a button in the group is the game type it selects
// (the main dialog's radio exchange relies on it).

constexpr ControlTemplate kMain[] = {
    {IDC_SETUP_SERVER, Ctl::PushButton, "Setup Server", 237, 47, 67, 25, TabStop},
    {IDC_PARSE_DEMO, Ctl::PushButton, "Parse Demo", 226, 118, 69, 21, TabStop | Disabled},
    {IDC_PLAYERS_STATS, Ctl::PushButton, "Players Stats", 145, 118, 69, 21, TabStop},
    {IDOK, Ctl::PushButton, "Exit", 189, 149, 68, 20, TabStop},
    {IDC_STATIC, Ctl::GroupBox, "Game Type", 103, 7, 216, 104, 0},
    {IDC_VEXMOOR_CTF, Ctl::Radio, "Vexmoor CTF", 113, 20, 58, 15, Group | TabStop},
    {IDC_QUAKE3_CTF, Ctl::Radio, "Quake 3 CTF", 113, 40, 59, 10, 0},
    {IDC_QUAKE3_TEAM_DM, Ctl::Radio, "Quake 3 Team DM", 114, 56, 77, 10, 0},
    {IDC_QUAKE3_DM, Ctl::Radio, "Quake 3 DM", 114, 70, 58, 13, 0},
    {IDC_QUAKE3_TOURNAMENT, Ctl::Radio, "Quake 3 Tournament", 114, 88, 83, 10, 0},
    {IDC_ANIM_RIGHT, Ctl::Animation, "", 325, 17, 76, 92, ClipCentered | TabStop},
    {IDC_ANIM_LEFT, Ctl::Animation, "", 15, 14, 78, 94, ClipCentered | TabStop},
};

// --- 129 page "BRIX" ------------------------------------------------------

constexpr ControlTemplate kCtfFlags[] = {
    {IDC_STATIC, Ctl::GroupBox, "Grapple", 7, 47, 299, 34, 0},
    {IDC_GRAPPLE_NONE, Ctl::Radio, "None", 19, 60, 61, 13, Group | TabStop},
    {IDC_GRAPPLE_ONHAND, Ctl::Radio, "On-Hand", 114, 58, 102, 16, 0},
    {IDC_GRAPPLE_OFFHAND, Ctl::Radio, "Off-Hand", 229, 58, 55, 16, 0},
    {IDC_STATIC, Ctl::Static, "Capture Limit", 15, 17, 42, 8, Group},
    {IDC_CAPTURE_LIMIT, Ctl::Edit, "", 66, 15, 40, 14, Border | Number | Center | AutoHScroll | TabStop},
    {IDC_INSTAGIB, Ctl::CheckBox, "Instagib", 15, 95, 41, 10, TabStop},
};

// --- 130 page "Death Match" -----------------------------------------------

constexpr ControlTemplate kDmFlags[] = {
    {IDC_DMFLAGS_DISPLAY, Ctl::Edit, "", 17, 23, 58, 15, ReadOnly | Center | NoBorder},
    {IDC_STATIC, Ctl::GroupBox, "DM Flags", 6, 7, 72, 41, 0},
    {IDC_NO_HEALTH, Ctl::CheckBox, "No Health - 1", 31, 65, 58, 10, TabStop | Disabled},
    {IDC_NO_POWERUPS, Ctl::CheckBox, "No Powerups - 2", 31, 83, 69, 10, TabStop | Disabled},
    {IDC_INSTANT_POWERUPS, Ctl::CheckBox, "Instant Powerups - 4", 31, 103, 81, 10, TabStop | Disabled},
    {IDC_NO_FALLING_DAMAGE, Ctl::CheckBox, "No Falling Damage - 8", 31, 121, 86, 10, TabStop | Disabled},
};

// --- 131 page "Bot Setup" -------------------------------------------------

constexpr ControlTemplate kBotFlags[] = {
    {IDC_BOT_NAME, Ctl::Edit, "", 7, 93, 169, 14, Border | AutoHScroll | TabStop | Disabled},
    {IDC_BOT_ON, Ctl::Radio, "On", 11, 119, 25, 10, Group | TabStop | Disabled},
    {IDC_BOT_OFF, Ctl::Radio, "Off", 41, 119, 25, 10, Disabled},
    {IDC_STATIC, Ctl::GroupBox, "Active", 7, 111, 75, 21, 0},
    {IDC_STATIC, Ctl::GroupBox, "Team", 93, 111, 85, 21, 0},
    {IDC_BOT_RED, Ctl::Radio, "Red", 99, 120, 29, 9, Group | TabStop | Disabled},
    {IDC_BOT_BLUE, Ctl::Radio, "Blue", 131, 120, 34, 10, Disabled},
    {IDC_STATIC, Ctl::GroupBox, "Position", 193, 90, 116, 43, 0},
    {IDC_BOT_OFFENSE, Ctl::Radio, "Offense", 207, 104, 41, 10, Group | Disabled},
    {IDC_BOT_DEFENSE, Ctl::Radio, "Defense", 253, 104, 43, 10, Disabled},
    {IDC_BOT_QUAD_CONTROL, Ctl::Radio, "Quad Control", 207, 117, 57, 10, Disabled},
    {IDC_BOT_SKILL, Ctl::Slider, "Slider1", 11, 36, 100, 27, TicksBoth | TabStop},
    {IDC_STATIC, Ctl::Static, "Difficulty", 43, 20, 38, 10, Center | Sunken | Group},
    {IDC_STATIC, Ctl::Static, "Easy", 11, 67, 16, 8, Group},
    {IDC_STATIC, Ctl::Static, "Hard", 96, 67, 16, 8, Group},
    {IDC_MIN_PLAYERS, Ctl::Edit, "", 277, 19, 40, 14, Border | Number | AutoHScroll | TabStop},
    {IDC_STATIC, Ctl::Static, "Minimum Players", 215, 23, 53, 8, Group},
    {IDC_STATIC, Ctl::Static,
     "Note: This is the minimum number of players on the server.\n"
     "If players join, bots will leave to reflect this number",
     205, 41, 203, 26, Center},
};

// --- 132 page "General" ---------------------------------------------------

constexpr unsigned kNumberEdit = Border | TabStop | Number | Center | AutoHScroll;
// Password edits: masked entry with horizontal scroll, but unlike kNumberEdit they have neither
// Number nor Center. The server and RCON password rows add NoQuote; the referee password row,
// which is disabled, uses the set alone. Max Clients spells its bits out by hand and so lacks
// AutoHScroll, and Port is a plain edit without Number.
constexpr unsigned kPasswordEdit = Border | TabStop | Password | AutoHScroll;

// The edits whose texts the server script writes between double quotes
// (host name, message of the day, both passwords, log file name) take no
// double quote: one would end the value early.
constexpr ControlTemplate kGenFlags[] = {
    {IDC_MOTD, Ctl::Edit, "", 13, 199, 196, 58, Border | MultiLine | AutoHScroll | NoQuote},
    {IDC_STATIC, Ctl::GroupBox, "Message of the Day", 7, 186, 213, 77, 0},
    {IDC_TIME_LIMIT, Ctl::Edit, "", 55, 31, 61, 15, kNumberEdit},
    {IDC_MAX_CLIENTS, Ctl::Edit, "", 55, 55, 62, 14, Border | TabStop | Number | Center},
    {IDC_STATIC, Ctl::Static, "Time Limit", 13, 33, 32, 8, Group},
    {IDC_STATIC, Ctl::Static, "Max Clients", 11, 57, 37, 8, Group},
    {IDC_PRIVATE_PASSWORD, Ctl::Edit, "", 72, 80, 79, 16, kPasswordEdit | NoQuote},
    {IDC_STATIC, Ctl::Static, "Server Password", 7, 83, 59, 12, Group},
    {IDC_STATIC, Ctl::Static, "RCON Password", 7, 111, 62, 14, Group},
    {IDC_RCON_PASSWORD, Ctl::Edit, "", 71, 108, 80, 16, kPasswordEdit | NoQuote},
    {IDC_STATIC, Ctl::Static, "Referee Password", 7, 135, 62, 14, Group},
    {IDC_REFEREE_PASSWORD, Ctl::Edit, "", 75, 133, 78, 15, kPasswordEdit | Disabled},
    {IDC_HOSTNAME, Ctl::Edit, "", 57, 7, 103, 15, Border | TabStop | AutoHScroll | NoQuote},
    {IDC_STATIC, Ctl::Static, "Hostname", 11, 9, 40, 14, Group},
    {IDC_LOG_NAME, Ctl::Edit, "", 259, 23, 62, 14, Border | TabStop | AutoHScroll | NoQuote},
    {IDC_STATIC, Ctl::Static, "Logfile Name", 211, 26, 42, 8, Group},
    {IDC_MAX_RATE, Ctl::Edit, "", 260, 49, 63, 14, kNumberEdit},
    {IDC_STATIC, Ctl::Static, "Max Client Rate", 201, 52, 51, 8, Group},
    {IDC_FRAG_LIMIT, Ctl::Edit, "", 261, 79, 60, 14, kNumberEdit},
    {IDC_STATIC, Ctl::Static, "Frag Limit", 215, 83, 31, 8, Group},
    {IDC_QUAD_FACTOR, Ctl::Edit, "", 273, 107, 40, 14, kNumberEdit},
    {IDC_STATIC, Ctl::Static, "Quad Factor", 219, 110, 40, 8, Group},
    {IDC_WEAPON_RESPAWN, Ctl::Edit, "", 278, 131, 40, 14, kNumberEdit},
    {IDC_STATIC, Ctl::Static, "Weapon Respawn Time", 194, 134, 78, 8, Group},
    {IDC_FORCE_RESPAWN, Ctl::CheckBox, "Force Respawn", 241, 181, 66, 10, TabStop},
    {IDC_INACTIVITY, Ctl::Edit, "", 342, 157, 40, 14, kNumberEdit},
    {IDC_STATIC, Ctl::Static, "Player Kick Inactive Time", 242, 161, 81, 8, Group},
    {IDC_PRIVATE_SERVER, Ctl::CheckBox, "Private Server", 242, 201, 61, 10, TabStop},
    {IDC_PURE_SERVER, Ctl::CheckBox, "Pure Server", 328, 181, 53, 10, TabStop},
    {IDC_ALLOW_VOTE, Ctl::CheckBox, "Allow Vote", 328, 202, 49, 10, TabStop},
    {IDC_ALLOW_DEMO, Ctl::CheckBox, "Allow Demo", 242, 220, 53, 10, TabStop},
    {IDC_FRIENDLY_FIRE, Ctl::CheckBox, "Friendly Fire", 328, 220, 53, 10, TabStop},
    {IDC_DEDICATED, Ctl::CheckBox, "Dedicated", 242, 240, 49, 10, TabStop},
    {IDC_STATIC, Ctl::Static, "Port", 46, 161, 14, 8, Group},
    {IDC_PORT, Ctl::Edit, "", 75, 159, 40, 14, Border | TabStop | AutoHScroll},
    {IDC_CHEATS, Ctl::CheckBox, "Cheats", 328, 238, 38, 10, TabStop},
};

// --- 136 "BRIX Setup" (game path) -----------------------------------------

constexpr ControlTemplate kBrixSetup[] = {
    {IDOK, Ctl::PushButton, "OK", 207, 7, 50, 14, DefaultButton | TabStop},
    {IDCANCEL, Ctl::PushButton, "Cancel", 207, 24, 50, 14, TabStop},
    {IDC_PATH, Ctl::Edit, "", 15, 31, 165, 13, Border | TabStop | AutoHScroll},
    {IDC_STATIC, Ctl::Static, "Quake 3 Directory Path", 15, 15, 75, 8, 0},
};

// --- 137 page "Maps" ------------------------------------------------------

constexpr unsigned kMapList = Notify | MultiSel | NoIntegralHeight | VScroll | Border | TabStop;

// Both list boxes share kMapList (multiple selection, notifications, vertical scroll), but only
// Available Maps adds Sort. Current Map List therefore keeps insertion order, which is the
// rotation order mapflags writes into g_mapList. Add sits between the lists at x 156 to 192:
// Available ends at 146 and Current begins at 203. The Random Maps radios form one disabled group
// that starts at IDC_RANDOM_NO and is closed by the Group mark of the "Available Maps" label.
constexpr ControlTemplate kMapFlags[] = {
    {IDC_STATIC, Ctl::GroupBox, "Random Maps", 20, 14, 95, 24, 0},
    {IDC_RANDOM_NO, Ctl::Radio, "No", 28, 24, 25, 10, Group | TabStop | Disabled},
    {IDC_RANDOM_YES, Ctl::Radio, "Yes", 76, 24, 28, 10, Disabled},
    {IDC_STATIC, Ctl::Static, "Available Maps", 19, 73, 126, 8, Center | Group},
    {IDC_ADD_MAPS, Ctl::PushButton, "Add  --->", 156, 122, 36, 27, TabStop},
    {IDC_DELETE_MAPS, Ctl::PushButton, "Delete", 250, 186, 40, 25, TabStop},
    {IDC_AVAILABLE_MAPS, Ctl::ListBox, "", 19, 89, 127, 90, kMapList | Sort},
    {IDC_CURRENT_MAPS, Ctl::ListBox, "", 203, 89, 120, 91, kMapList},
    {IDC_STATIC, Ctl::Static, "Current Map List", 203, 73, 118, 12, Center | Group},
    {IDC_SELECT_MAPS, Ctl::PushButton, "Select Maps", 41, 187, 75, 19, TabStop},
};

// --- 138 "Reading Data" ---------------------------------------------------

constexpr ControlTemplate kReadingData[] = {
    {IDC_PROGRESS1, Ctl::Progress, "Progress1", 31, 30, 274, 19, Border},
};

// --- 142 "Player Stats" (log directory) -----------------------------------

constexpr ControlTemplate kDlgLog[] = {
    {IDOK, Ctl::PushButton, "OK", 57, 88, 50, 14, DefaultButton | TabStop},
    {IDCANCEL, Ctl::PushButton, "Cancel", 163, 88, 50, 14, TabStop},
    {IDC_STATIC, Ctl::Static, "Analyze all log file in the following directory", 27, 22, 165, 13, Group},
    {IDC_PATH, Ctl::Edit, "", 26, 43, 211, 13, Border | AutoHScroll | TabStop},
};

// --- 143 "Vexmoor CTF Clans" ----------------------------------------------

constexpr unsigned kClanList = Sort | Notify | VScroll | Border | TabStop | NoIntegralHeight;

// Exit comes first, so it is created first and is the first tab stop. Both list boxes share
// kClanList, which makes them sorted, notifying and single-selection, since MultiSel is absent.
// The ping box is read-only and numeric. The wide note static at y 23 spans x 207 to 333, above
// the Home Page and e-mail buttons.
constexpr ControlTemplate kClans[] = {
    {IDCANCEL, Ctl::PushButton, "Exit", 83, 189, 50, 14, TabStop},
    {IDC_CLAN_LIST, Ctl::ListBox, "", 38, 44, 141, 86, kClanList},
    {IDC_STATIC, Ctl::Static, "Vexmoor CTF Clans", 76, 26, 64, 8, 0},
    {IDC_HOME_PAGE, Ctl::PushButton, "Home Page", 212, 51, 50, 14, TabStop},
    {IDC_EMAIL, Ctl::PushButton, "e-mail", 276, 51, 50, 14, TabStop},
    {IDC_REFRESH_SERVER_INFO, Ctl::PushButton, "Refresh Server Info", 230, 93, 87, 14, TabStop},
    {IDC_STATIC, Ctl::Static, "Note: You must be connected to the internet to use these features", 207, 23, 126, 21, 0},
    {IDC_STATIC, Ctl::Static, "Your Ping", 226, 118, 36, 8, 0},
    {IDC_PING, Ctl::Edit, "", 275, 115, 40, 14, ReadOnly | Number | Border | TabStop | AutoHScroll},
    {IDC_CURRENT_PLAYERS, Ctl::ListBox, "", 216, 154, 122, 75, kClanList},
    {IDC_STATIC, Ctl::Static, "Current Players", 245, 140, 61, 8, 0},
};

// --- the dialogs ----------------------------------------------------------

using namespace fw::dst;
// The style of every dialog but two. The main dialog adds Visible and AppWindow and is the only
// one with a menu (IDR_MAINMENU). Reading Data adds Visible alone; it is the one built modeless,
// through fw::CreateModeless in CReadingDataDlg::Create.
constexpr unsigned kModal = SysMenu;  // popup, caption, system menu, modal frame

// One row per dialog, in id order: id, caption, width, height, font face and size, style bits,
// menu id (0 for none) and the control table. For example, FindDialogTemplate(IDD_MAPFLAGS), 137,
// finds the "Maps" row: 380 by 230, size 8, and the ten controls of kMapFlags. Ids must stay
// unique here, since the lookup takes the first match.
constexpr DialogTemplate kDialogs[] = {
    {IDD_ABOUTBOX, "About brixutil", 237, 217, kSansSerif, 8, kModal, 0, kAbout},
    {IDD_BRIXUTIL_DIALOG, "Vexmoor Capture the Flag", 414, 186, "Comic Sans MS", 10,
     Visible | SysMenu | AppWindow, IDR_MAINMENU, kMain},
    {IDD_CTFFLAGS, "BRIX", 337, 216, kSansSerif, 8, kModal, 0, kCtfFlags},
    {IDD_DMFLAGS, "Death Match", 434, 295, kSansSerif, 8, kModal, 0, kDmFlags},
    {IDD_BOTFLAGS, "Bot Setup", 423, 314, kSansSerif, 8, kModal, 0, kBotFlags},
    {IDD_GENFLAGS, "General", 419, 270, kSansSerif, 8, kModal, 0, kGenFlags},
    {IDD_BRIXSETUP, "BRIX Setup", 264, 106, kSansSerif, 8, kModal, 0, kBrixSetup},
    {IDD_MAPFLAGS, "Maps", 380, 230, kSansSerif, 8, kModal, 0, kMapFlags},
    {IDD_READINGDATA, "Reading Data", 334, 101, kSansSerif, 8, Visible | SysMenu, 0, kReadingData},
    {IDD_DLGLOG, "Player Stats", 282, 122, kSansSerif, 8, kModal, 0, kDlgLog},
    {IDD_CLANS, "Vexmoor CTF Clans", 357, 247, kSansSerif, 8, kModal, 0, kClans},
};

}  // namespace

namespace fw {

// Gives the template for a dialog id, or nullptr when the id has none. For example, 135 is the
// main menu's id, which FindMenuTemplate finds, so this function returns nullptr for it.
const DialogTemplate* FindDialogTemplate(int id) {
  // find_if walks the eleven rows in order and stops at the first row whose id matches. A repeated
  // id would leave every later row with that id unreachable.
  auto it = std::find_if(std::begin(kDialogs), std::end(kDialogs),
                         [id](const DialogTemplate& t) { return t.id == id; });
  // Reaching the end means no match. Otherwise the address points into the static constexpr table,
  // so it stays valid for the whole run and needs no freeing.
  return it == std::end(kDialogs) ? nullptr : &*it;
}

}  // namespace fw
