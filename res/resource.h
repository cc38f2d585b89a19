// Resource ids of the program: dialog templates, controls, menu commands,
// strings, the icon, the animations and the bitmaps.
//
// The ids are the program's own and never change: the dialog classes pass
// them to the framework layer, and fw::FindDialogTemplate / FindMenuTemplate /
// LoadResString / FindBinaryResource look them up in res/.
//
//   #include "res/resource.h"
//   const fw::DialogTemplate* t = fw::FindDialogTemplate(IDD_BRIXSETUP);
//
// IDOK (1) and IDCANCEL (2) are the layer's (fw::kIdOk, fw::kIdCancel).
#pragma once

// Dialog templates.
inline constexpr int IDD_ABOUTBOX = 100;         // "About brixutil"
inline constexpr int IDD_BRIXUTIL_DIALOG = 102;  // main dialog
inline constexpr int IDD_CTFFLAGS = 129;         // page "BRIX"
inline constexpr int IDD_DMFLAGS = 130;          // page "Death Match"
inline constexpr int IDD_BOTFLAGS = 131;         // page "Bot Setup"
inline constexpr int IDD_GENFLAGS = 132;         // page "General"
inline constexpr int IDD_BRIXSETUP = 136;        // "BRIX Setup" (game path)
inline constexpr int IDD_MAPFLAGS = 137;         // page "Maps"
inline constexpr int IDD_READINGDATA = 138;      // "Reading Data"
inline constexpr int IDD_DLGLOG = 142;           // "Player Stats"
inline constexpr int IDD_CLANS = 143;            // "Vexmoor CTF Clans"

// Menu, icon, art.
inline constexpr int IDR_MAINFRAME = 128;        // icon: 32x32 and 16x16, 16 colours (.ico file image)
inline constexpr int IDR_MAINMENU = 135;         // menu bar of the main dialog
inline constexpr int IDB_ABOUT_RIGHT = 140;      // bitmap 88x128x8 (.bmp file image), right in About
inline constexpr int IDB_ABOUT_LEFT = 141;       // bitmap 88x128x8 (.bmp file image), left in About
inline constexpr int IDR_AVI_RIGHT = 151;        // AVI clip of the right animation (blue flag)
inline constexpr int IDR_AVI_LEFT = 153;         // AVI clip of the left animation (red flag)

// Strings.
inline constexpr int IDS_ABOUTBOX = 101;             // "&About brixutil..."
inline constexpr int IDS_PARSE_INT = 61712;          // "Please enter an integer."
inline constexpr int IDS_PARSE_INT_RANGE = 61714;    // "... between %1 and %2."
inline constexpr int IDS_PARSE_STRING_SIZE = 61716;  // "... no more than %1 characters."

// Menu commands.
inline constexpr int ID_HELP_ABOUT = 32773;
inline constexpr int ID_SETUP_GAMEPATH = 32774;
inline constexpr int ID_SETUP_RESET = 32775;
inline constexpr int ID_CLANS = 32776;           // on no menu item

// System-menu item "&About brixutil..." of the main dialog.
inline constexpr int IDM_ABOUTBOX = 0x10;

// Controls without an id.
inline constexpr int IDC_STATIC = -1;

// Controls: main dialog (102).
inline constexpr int IDC_SETUP_SERVER = 1000;
inline constexpr int IDC_PARSE_DEMO = 1002;
inline constexpr int IDC_PLAYERS_STATS = 1003;
inline constexpr int IDC_QUAKE3_DM = 1066;
inline constexpr int IDC_VEXMOOR_CTF = 1074;
inline constexpr int IDC_QUAKE3_CTF = 1081;
inline constexpr int IDC_QUAKE3_TEAM_DM = 1082;
inline constexpr int IDC_QUAKE3_TOURNAMENT = 1083;
inline constexpr int IDC_ANIM_RIGHT = 1111;
inline constexpr int IDC_ANIM_LEFT = 1112;

// Game path (136) and log directory (142): the one edit.
inline constexpr int IDC_PATH = 1026;

// Page "BRIX" (129).
inline constexpr int IDC_GRAPPLE_NONE = 1005;
inline constexpr int IDC_GRAPPLE_ONHAND = 1006;
inline constexpr int IDC_GRAPPLE_OFFHAND = 1007;
inline constexpr int IDC_CAPTURE_LIMIT = 1036;
inline constexpr int IDC_INSTAGIB = 1114;

// Page "Death Match" (130).
inline constexpr int IDC_DMFLAGS_DISPLAY = 1035;
inline constexpr int IDC_NO_HEALTH = 1086;
inline constexpr int IDC_NO_POWERUPS = 1087;
inline constexpr int IDC_INSTANT_POWERUPS = 1088;
inline constexpr int IDC_NO_FALLING_DAMAGE = 1089;

// Page "Bot Setup" (131).
inline constexpr int IDC_BOT_NAME = 1010;
inline constexpr int IDC_BOT_BLUE = 1011;
inline constexpr int IDC_BOT_ON = 1012;
inline constexpr int IDC_BOT_OFF = 1013;
inline constexpr int IDC_BOT_RED = 1014;
inline constexpr int IDC_BOT_OFFENSE = 1075;
inline constexpr int IDC_BOT_DEFENSE = 1076;
inline constexpr int IDC_BOT_QUAD_CONTROL = 1077;
inline constexpr int IDC_BOT_SKILL = 1084;
inline constexpr int IDC_MIN_PLAYERS = 1085;

// Page "General" (132).
inline constexpr int IDC_FRAG_LIMIT = 1057;
inline constexpr int IDC_TIME_LIMIT = 1058;
inline constexpr int IDC_MAX_CLIENTS = 1059;
inline constexpr int IDC_PRIVATE_PASSWORD = 1060;
inline constexpr int IDC_RCON_PASSWORD = 1062;
inline constexpr int IDC_REFEREE_PASSWORD = 1063;
inline constexpr int IDC_HOSTNAME = 1064;
inline constexpr int IDC_MOTD = 1065;
inline constexpr int IDC_LOG_NAME = 1090;
inline constexpr int IDC_MAX_RATE = 1091;
inline constexpr int IDC_QUAD_FACTOR = 1093;
inline constexpr int IDC_WEAPON_RESPAWN = 1094;
inline constexpr int IDC_FORCE_RESPAWN = 1095;
inline constexpr int IDC_INACTIVITY = 1096;
inline constexpr int IDC_PRIVATE_SERVER = 1097;
inline constexpr int IDC_PURE_SERVER = 1098;
inline constexpr int IDC_ALLOW_VOTE = 1099;
inline constexpr int IDC_ALLOW_DEMO = 1100;
inline constexpr int IDC_FRIENDLY_FIRE = 1101;
inline constexpr int IDC_DEDICATED = 1102;
inline constexpr int IDC_PORT = 1110;
inline constexpr int IDC_CHEATS = 1113;

// Page "Maps" (137).
inline constexpr int IDC_RANDOM_NO = 1067;
inline constexpr int IDC_RANDOM_YES = 1068;
inline constexpr int IDC_ADD_MAPS = 1069;
inline constexpr int IDC_DELETE_MAPS = 1070;
inline constexpr int IDC_AVAILABLE_MAPS = 1071;
inline constexpr int IDC_CURRENT_MAPS = 1072;
inline constexpr int IDC_SELECT_MAPS = 1079;

// "Reading Data" (138).
inline constexpr int IDC_PROGRESS1 = 1080;

// "Vexmoor CTF Clans" (143).
inline constexpr int IDC_CLAN_LIST = 1103;
inline constexpr int IDC_HOME_PAGE = 1104;
inline constexpr int IDC_EMAIL = 1105;
inline constexpr int IDC_REFRESH_SERVER_INFO = 1106;
inline constexpr int IDC_PING = 1108;
inline constexpr int IDC_CURRENT_PLAYERS = 1109;
