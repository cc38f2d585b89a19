// The server files: the launch batch file vexmoor.bat in the game directory
// and the server script vexmoor.cfg under it, both made from g_settings and
// g_mapList. Both are rewritten whole; the script keeps CR LF line ends and
// the batch file is one line without a line end. The game server runs every
// line of the script as a command, and ends a command at a ';' outside
// double quotes, with no way to escape a quote. So a text value never carries
// a line break into a line, nor a double quote that would end its quotes
// early: each run of CR and LF is written as one blank, each '"' as '\''.
// A map name stands in the rotation as a token of its own: only a safe map
// name (IsSafeMapName) is written, and the rotation closes over those.
//
// The two files go together: both are put together in memory, each is made
// and written whole beside its old file (fw::FileReplacement::Prepare; a
// file with other names has its room taken, to be written in place), and
// only when both are ready do they take their places, the script first, then
// the launch file. A failure before that leaves both old files byte for byte
// and nothing beside them, whatever the cause: a missing directory, one gone
// in between, a name that is a directory, a pipe, a looping link or another
// user's link (any part of the name), a directory that takes no new file, a
// full disk. The message names the file and the reason,
// "Cannot write <path>\n<reason>", but for a directory on the way that is
// missing or no directory, which is named as the directory the file needs:
// "Cannot create server bat file\nMake sure game path exists\n<game dir>" or
// "Cannot create server file\nMake sure game path and <sub> sub directory
// exists\n<game dir>/<sub>" (sub: vexmoor for Vexmoor CTF, baseq3 otherwise).
// Should the launch file fail to take its place after the script has, the
// message says so: "Cannot write <bat>\n<reason>\n<cfg> was written; <bat>
// was not".
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/FileReplace.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "settings/Settings.h"

namespace {

// A text value as it goes between the quotes of a line: each run of CR
// and/or LF becomes one blank, each double quote a single quote; every other
// byte is kept.
std::string QuotedValue(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += ' ';
      while (i < text.size() && (text[i] == '\r' || text[i] == '\n')) ++i;
    } else {
      out += text[i] == '"' ? '\'' : text[i];
      ++i;
    }
  }
  return out;
}

// A text field as printed: never past the field, even when the field lacks
// its terminator, and safe between quotes on one line.
template <std::size_t N>
std::string Value(const char (&field)[N]) {
  return QuotedValue(fw::FieldText(field));
}

// The names of the used slots that are safe map names, in slot order.
std::vector<std::string> RotationMaps() {
  int count = g_settings.nMapCount;
  if (count > MAX_MAPS) count = MAX_MAPS;
  std::vector<std::string> maps;
  for (int i = 0; i < count; ++i) {
    std::string_view name(g_mapList[i], fw::FieldLength(g_mapList[i], MAP_NAME_LEN));
    if (IsSafeMapName(name)) maps.emplace_back(name);
  }
  return maps;
}

const char* GameTypeLine(std::int32_t gameType) {
  switch (gameType) {
    case GAME_MOD_CTF:
    case GAME_Q3_CTF:
      return "set g_gametype 4\r\n";
    case GAME_Q3_TEAM_DM:
      return "set g_gametype 3\r\n";
    case GAME_Q3_TOURNAMENT:
      return "set g_gametype 1\r\n";
    default:
      return "set g_gametype 0\r\n";
  }
}

void WriteBatchLine(std::FILE* f) {
  const SettingsRecord& s = g_settings;
  std::fprintf(f, "\"%s\\quake3.exe\"", Value(s.szGameDir).c_str());
  if (s.nGameType == GAME_MOD_CTF) std::fputs(" +set fs_game vexmoor", f);
  std::fputs(s.bDedicated ? " +set dedicated 2 +exec vexmoor.cfg" : " +set dedicated 0 +exec vexmoor.cfg", f);
}

// The start map, or the rotation: variables d1..dN, each loading its map and
// pointing the next map at the following variable, dN back at d1.
void WriteMapBlock(std::FILE* f) {
  const std::vector<std::string> maps = RotationMaps();
  const int count = static_cast<int>(maps.size());
  if (count == 0) {
    std::fputs(g_settings.nGameType == GAME_Q3_CTF ? "map q3ctf1\r\n\r\n" : "map q3dm1\r\n\r\n", f);
    return;
  }
  if (g_settings.nGameType == GAME_Q3_TOURNAMENT) {
    std::fprintf(f, "map %s\r\n", maps[0].c_str());
    return;
  }
  for (int k = 1; k < count; ++k)
    std::fprintf(f, "set d%d \"map %s ; set nextmap vstr d%d\"\r\n", k, maps[k - 1].c_str(), k + 1);
  std::fprintf(f, "set d%d \"map %s ; set nextmap vstr d1\"\r\n", count, maps[count - 1].c_str());
  std::fputs("vstr d1\r\n\r\n", f);
}

void WriteScript(std::FILE* f) {
  const SettingsRecord& s = g_settings;
  std::fputs("//Generated by brixutil - Copyright (C) 2026 the brixutil developers\r\n", f);
  std::fputs("//Do not edit this file!\r\n", f);
  std::fputs("//Use brixutil to set options!\r\n", f);
  std::fputs("\r\n", f);
  std::fputs(GameTypeLine(s.nGameType), f);
  std::fprintf(f, "fraglimit %d\r\n", s.nFragLimit);
  std::fprintf(f, "timelimit %d\r\n", s.nTimeLimit);
  std::fprintf(f, "sv_maxclients %d\r\n", s.nMaxClients);
  std::fprintf(f, "sv_hostname \"%s\"\r\n", Value(s.szHostName).c_str());
  std::fprintf(f, "sv_privateClients %d\r\n", s.bPrivateClients);
  std::fprintf(f, "sv_privatePassword \"%s\"\r\n", Value(s.szPrivatePassword).c_str());
  std::fprintf(f, "rconpassword \"%s\"\r\n", Value(s.szRconPassword).c_str());
  std::fprintf(f, "sv_pure %d\r\n", s.bPure);
  std::fprintf(f, "sv_maxRate %d\r\n", s.nMaxRate);
  std::fprintf(f, "dmflags \"%ld\"\r\n", static_cast<long>(s.nDmFlags));
  std::fprintf(f, "g_log \"%s\"\r\n", Value(s.szLogName).c_str());
  std::fprintf(f, "net_port %ld\r\n", static_cast<long>(s.nPort));
  std::fprintf(f, "bot_minplayers %d\r\n", s.nBotMinPlayers);
  if (s.nGameType == GAME_MOD_CTF) {
    std::fprintf(f, "g_grappleType %d\r\n", s.nGrappleType);
    std::fprintf(f, "g_instaGib %d\r\n", s.bInstaGib);
  }
  WriteMapBlock(f);
  std::fprintf(f, "g_motd \"%s\"\r\n", Value(s.szMotd).c_str());
  std::fprintf(f, "g_allowvote %d\r\n", s.bAllowVote);
  std::fprintf(f, "g_quadfactor %d\r\n", s.nQuadFactor);
  std::fprintf(f, "g_weaponrespawn %d\r\n", s.nWeaponRespawn);
  std::fprintf(f, "g_forcerespawn %d\r\n", s.bForceRespawn);
  std::fprintf(f, "g_inactivity %d\r\n", s.nInactivity);
  std::fprintf(f, "g_friendlyFire %d\r\n", s.bFriendlyFire);
  std::fprintf(f, "capturelimit %d\r\n", s.nCaptureLimit);
  std::fprintf(f, "g_spSkill \"%d\"\r\n", s.nBotSkill);
  std::fprintf(f, "g_syncronousClients %d\r\n", s.bSyncClients);
  std::fprintf(f, "g_cheats %d\r\n", s.bCheats);
}

// The bytes that write prints into *out: 0, or the error number when the
// stream could not hold them (a memory stream fails only when its memory
// cannot grow).
template <typename Writer>
int Render(Writer write, std::string* out) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* f = open_memstream(&data, &size);
  if (!f) return errno ? errno : ENOMEM;
  write(f);
  const bool built = !std::ferror(f);
  const bool closed = std::fclose(f) == 0;
  if (built && closed) out->assign(data, size);
  std::free(data);
  return built && closed ? 0 : ENOMEM;
}

}  // namespace

void WriteServerFiles() {
  const std::string gameDir(fw::FieldText(g_settings.szGameDir));
  const char* sub = g_settings.nGameType == GAME_MOD_CTF ? "vexmoor" : "baseq3";
  const std::string scriptDir = fw::JoinPath(gameDir, sub);
  const std::string batPath = fw::JoinPath(gameDir, "vexmoor.bat");
  const std::string cfgPath = fw::JoinPath(scriptDir, "vexmoor.cfg");
  const std::string noGameDir =
      "Cannot create server bat file\nMake sure game path exists\n" + (gameDir.empty() ? std::string(".") : gameDir);
  const std::string noScriptDir =
      std::string("Cannot create server file\nMake sure game path and ") + sub + " sub directory exists\n" + scriptDir;

  std::string bat, cfg;
  if (int error = Render(WriteBatchLine, &bat)) {
    fw::ShowMessage("Cannot write " + batPath + "\n" + fw::ErrorText(error));
    return;
  }
  if (int error = Render(WriteScript, &cfg)) {
    fw::ShowMessage("Cannot write " + cfgPath + "\n" + fw::ErrorText(error));
    return;
  }

  // Both new files ready beside their targets, or neither file touched: a
  // replacement not committed is discarded when it goes. The launch file is
  // prepared first, so a missing game directory is named as such and not as
  // the script's directory below it. The resolver's ENOENT or ENOTDIR is a
  // directory on the way that is missing or no directory (also one gone
  // since the other file was prepared, or a working directory that is gone).
  std::string reason;
  int error = 0;
  fw::FileReplacement batFile, cfgFile;
  if (!batFile.Prepare(batPath, bat, &reason, &error)) {
    fw::ShowMessage(error == ENOENT || error == ENOTDIR ? noGameDir : "Cannot write " + batPath + "\n" + reason);
    return;
  }
  if (!cfgFile.Prepare(cfgPath, cfg, &reason, &error)) {
    batFile.Discard();  // nothing left beside the files while the box is up
    fw::ShowMessage(error == ENOENT || error == ENOTDIR ? noScriptDir : "Cannot write " + cfgPath + "\n" + reason);
    return;
  }
  // The script takes its place first, then the launch file, which decides
  // the script the server runs (its directory, by fs_game). Should the
  // launch file then fail, the old one still runs the script of its own
  // game type, and a script whose directory changed with the game type waits
  // where the old launch file does not look. The other order could leave a
  // new launch file pointing at an old script of another set-up.
  if (!cfgFile.Commit(&reason)) {
    batFile.Discard();
    fw::ShowMessage("Cannot write " + cfgPath + "\n" + reason);
    return;
  }
  if (!batFile.Commit(&reason))
    fw::ShowMessage("Cannot write " + batPath + "\n" + reason + "\n" + cfgPath + " was written; " + batPath +
                    " was not");
}
