#include "tests/support/ServerLog.h"

namespace brix::test {

namespace {

// Game 1, deathmatch from 0:00; credited at Exit 10:00 (t = 600).
//   slot 2 Brannock     begun 0:07 (7)   593 s  frags 3: rail 3, shotgun 1, suicide 1
//                       (the model change at 3:30 keeps the name: nothing cleared)
//   slot 3 ^1Til^3da^7  begun 0:14 (14)  586 s  frags 1: rocket 1, grenade 1, suicide 1
//                       (is "Tilda": colour codes dropped)
//   slot 4 [VX]Morrow   begun 0:21 (21)  579 s  frags 0: rail 1, telefrag 1 (no frag),
//                       suicide 1 (the world, falling)
//   slot 5 Sable        begun 1:42, gone 2:05: 23 s, not credited
// ShutdownGame at 10:15 credits nothing more.
const char kGame1[] = R"log(  0:00 ------------------------------------------------------------
  0:00 InitGame: \sv_floodProtect\1\sv_maxPing\0\sv_minPing\0\sv_maxRate\10000\sv_minRate\0\sv_hostname\Vexmoor Test Server\g_gametype\0\sv_privateClients\2\sv_maxclients\16\sv_allowDownload\0\dmflags\0\fraglimit\20\timelimit\10\g_maxGameClients\0\capturelimit\8\version\ioq3 1.36 linux-x86_64 Apr 12 2009\protocol\68\mapname\q3dm17\gamename\vexmoor\g_needpass\0
  0:05 ClientConnect: 2
  0:05 ClientUserinfoChanged: 2 n\Brannock\t\0\model\sarge\hmodel\sarge\g_redteam\\g_blueteam\\c1\4\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  0:07 ClientUserinfoChanged: 2 n\Brannock\t\0\model\sarge/krusade\hmodel\sarge/krusade\g_redteam\\g_blueteam\\c1\4\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  0:07 ClientBegin: 2
  0:12 ClientConnect: 3
  0:12 ClientUserinfoChanged: 3 n\^1Til^3da^7\t\0\model\xian/default\hmodel\xian/default\g_redteam\\g_blueteam\\c1\1\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  0:14 ClientBegin: 3
  0:20 ClientConnect: 4
  0:20 ClientUserinfoChanged: 4 n\[VX]Morrow\t\0\model\uriel/zael\hmodel\uriel/zael\g_redteam\\g_blueteam\\c1\5\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  0:21 ClientBegin: 4
  0:25 Item: 2 weapon_railgun
  0:31 Kill: 2 3 10: Brannock killed ^1Til^3da^7 by MOD_RAILGUN
  0:40 Item: 3 weapon_rocketlauncher
  0:48 Kill: 3 4 6: ^1Til^3da^7 killed [VX]Morrow by MOD_ROCKET
  0:55 Kill: 1022 2 22: <world> killed Brannock by MOD_TRIGGER_HURT
  1:02 Kill: 4 2 10: [VX]Morrow killed Brannock by MOD_RAILGUN
  1:10 Kill: 3 3 7: ^1Til^3da^7 killed ^1Til^3da^7 by MOD_ROCKET_SPLASH
  1:15 say: Brannock: nice shot
  1:20 Kill: 2 4 10: Brannock killed [VX]Morrow by MOD_RAILGUN
  1:33 Kill: 2 3 10: Brannock killed ^1Til^3da^7 by MOD_RAILGUN
  1:40 ClientConnect: 5
  1:40 ClientUserinfoChanged: 5 n\Sable\t\0\model\visor\hmodel\visor\g_redteam\\g_blueteam\\c1\2\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  1:42 ClientBegin: 5
  1:50 Kill: 5 2 3: Sable killed Brannock by MOD_MACHINEGUN
  2:05 ClientDisconnect: 5
  2:30 Kill: 4 3 18: [VX]Morrow killed ^1Til^3da^7 by MOD_TELEFRAG
  3:00 Kill: 3 2 4: ^1Til^3da^7 killed Brannock by MOD_GRENADE
  3:30 ClientUserinfoChanged: 2 n\Brannock\t\0\model\sarge/red\hmodel\sarge/red\g_redteam\\g_blueteam\\c1\4\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  4:10 Kill: 1022 4 19: <world> killed [VX]Morrow by MOD_FALLING
  5:00 Kill: 2 4 1: Brannock killed [VX]Morrow by MOD_SHOTGUN
 10:00 Exit: Timelimit hit.
 10:00 score: 3  ping: 12  client: 2 Brannock
 10:00 score: 1  ping: 40  client: 3 ^1Til^3da^7
 10:00 score: 1  ping: 8  client: 4 [VX]Morrow
 10:15 ShutdownGame:
 10:15 ------------------------------------------------------------
 10:15 ------------------------------------------------------------
)log";

// Game 2, capture the flag; the clock runs on from game 1. Its InitGame line
// (written in ServerLog) is cut at 1023 bytes, so " 10:15 ClientConnect: 2"
// runs on from it and the whole is one line: the game still starts there.
// Credited at Exit 25:15 (t = 1515).
//   slot 2 Brannock     begun 10:15 (615)  900 s  frags 1: rocket 1, rail 1,
//                       suicide 1 (the world, lava)
//   slot 3 Tilda        begun 10:15 (615), gone 13:40 (820): 205 s  frags 1: rocket 1
//   slot 4 [VX]Morrow   the team change begins it again at 12:00 (720): the rail
//                       kill of 11:45 goes; 795 s  frags 1: rail 1
//   slot 6 [VX]Quill    renamed Quill at 13:00: cleared and not begun, so neither
//                       name is credited; the plasma kill of 13:10 counts nowhere
const char kGame2[] = R"log( 10:15 ClientUserinfoChanged: 2 n\Brannock\t\1\model\sarge\hmodel\sarge\g_redteam\\g_blueteam\\c1\4\c2\5\hc\100\w\0\l\0\tt\0\tl\0
 10:15 ClientBegin: 2
 10:15 ClientConnect: 3
 10:15 ClientUserinfoChanged: 3 n\^1Til^3da^7\t\2\model\xian/default\hmodel\xian/default\g_redteam\\g_blueteam\\c1\1\c2\5\hc\100\w\0\l\0\tt\0\tl\0
 10:15 ClientBegin: 3
 10:15 ClientConnect: 4
 10:15 ClientUserinfoChanged: 4 n\[VX]Morrow\t\2\model\uriel/zael\hmodel\uriel/zael\g_redteam\\g_blueteam\\c1\5\c2\5\hc\100\w\0\l\0\tt\0\tl\0
 10:15 ClientBegin: 4
 10:20 ClientConnect: 6
 10:20 ClientUserinfoChanged: 6 n\[VX]Quill\t\1\model\razor/id\hmodel\razor/id\g_redteam\\g_blueteam\\c1\3\c2\5\hc\100\w\0\l\0\tt\0\tl\0
 10:22 ClientBegin: 6
 10:30 Item: 2 team_CTF_blueflag
 10:41 Kill: 6 3 10: [VX]Quill killed ^1Til^3da^7 by MOD_RAILGUN
 10:52 Kill: 3 6 7: ^1Til^3da^7 killed [VX]Quill by MOD_ROCKET_SPLASH
 11:30 Kill: 2 4 6: Brannock killed [VX]Morrow by MOD_ROCKET
 11:45 Kill: 4 6 10: [VX]Morrow killed [VX]Quill by MOD_RAILGUN
 12:00 ClientUserinfoChanged: 4 n\[VX]Morrow\t\1\model\uriel/zael\hmodel\uriel/zael\g_redteam\\g_blueteam\\c1\5\c2\5\hc\100\w\0\l\0\tt\0\tl\0
 12:00 ClientBegin: 4
 12:30 Kill: 4 2 10: [VX]Morrow killed Brannock by MOD_RAILGUN
 12:41 sayteam: [VX]Morrow: defend the base!!
 13:00 ClientUserinfoChanged: 6 n\Quill\t\1\model\razor/id\hmodel\razor/id\g_redteam\\g_blueteam\\c1\3\c2\5\hc\100\w\0\l\0\tt\0\tl\0
 13:10 Kill: 6 2 8: Quill killed Brannock by MOD_PLASMA
 13:40 ClientDisconnect: 3
 14:00 Kill: 2 6 10: Brannock killed Quill by MOD_RAILGUN
 14:20 Kill: 1022 2 16: <world> killed Brannock by MOD_LAVA
 25:15 Exit: Capturelimit hit.
 25:15 red:8  blue:3
 25:15 score: 14  ping: 20  client: 2 Brannock
 25:15 score: 9  ping: 31  client: 4 [VX]Morrow
 25:15 score: 6  ping: 50  client: 6 Quill
 25:20 ShutdownGame:
 25:20 ------------------------------------------------------------
)log";

// Game 3, deathmatch from 0:00, ended by ShutdownGame alone at 3:12 (t = 192).
// Brannock and Quill begin at 0:00, which leaves them not begun; each leaves
// and comes back, and the new ClientBegin clears what was gathered before.
//   slot 2 Brannock     begun again 2:12 (132): exactly 60 s, credited
//                       frags 1: gauntlet 1 (the rail kill of 0:30 goes)
//   slot 5 Sable        begun 0:41 (41)  151 s  frags 1: bfg 2, suicide 1
//   slot 6 Quill        begun again 1:32 (92)  100 s  frags 1: rail 1
//                       (the lightning kill of 0:50 goes)
const char kGame3[] = R"log(  0:00 ------------------------------------------------------------
  0:00 InitGame: \sv_floodProtect\1\sv_maxPing\0\sv_minPing\0\sv_maxRate\10000\sv_minRate\0\sv_hostname\Vexmoor Test Server\g_gametype\0\sv_privateClients\2\sv_maxclients\16\sv_allowDownload\0\dmflags\0\fraglimit\20\timelimit\10\g_maxGameClients\0\capturelimit\8\version\ioq3 1.36 linux-x86_64 Apr 12 2009\protocol\68\mapname\q3dm6\gamename\vexmoor\g_needpass\0
  0:00 ClientConnect: 2
  0:00 ClientUserinfoChanged: 2 n\Brannock\t\0\model\sarge\hmodel\sarge\g_redteam\\g_blueteam\\c1\4\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  0:00 ClientBegin: 2
  0:00 ClientConnect: 6
  0:00 ClientUserinfoChanged: 6 n\Quill\t\0\model\razor/id\hmodel\razor/id\g_redteam\\g_blueteam\\c1\3\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  0:00 ClientBegin: 6
  0:30 Kill: 2 6 10: Brannock killed Quill by MOD_RAILGUN
  0:40 ClientConnect: 5
  0:40 ClientUserinfoChanged: 5 n\Sable\t\0\model\visor\hmodel\visor\g_redteam\\g_blueteam\\c1\2\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  0:41 ClientBegin: 5
  0:50 Kill: 6 5 11: Quill killed Sable by MOD_LIGHTNING
  1:00 ClientDisconnect: 6
  1:30 ClientConnect: 6
  1:30 ClientUserinfoChanged: 6 n\Quill\t\0\model\razor/id\hmodel\razor/id\g_redteam\\g_blueteam\\c1\3\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  1:32 ClientBegin: 6
  1:45 Kill: 5 6 12: Sable killed Quill by MOD_BFG
  1:58 Kill: 5 2 13: Sable killed Brannock by MOD_BFG_SPLASH
  2:00 ClientDisconnect: 2
  2:10 ClientConnect: 2
  2:10 ClientUserinfoChanged: 2 n\Brannock\t\0\model\sarge\hmodel\sarge\g_redteam\\g_blueteam\\c1\4\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  2:12 ClientBegin: 2
  2:40 Kill: 6 5 10: Quill killed Sable by MOD_RAILGUN
  3:05 Kill: 2 5 2: Brannock killed Sable by MOD_GAUNTLET
  3:08 Kill: 5 5 20: Sable killed Sable by MOD_SUICIDE
  3:12 ShutdownGame:
  3:12 ------------------------------------------------------------
  3:12 ------------------------------------------------------------
)log";

// Game 4: the server sits empty on the map for hours, so the clock passes
// minute 999 and the stamp runs into the keyword. Credited at Exit 1005:00
// (t = 60300).
//   slot 3 Tilda        begun 999:59 (59999)   301 s  frags 1: rail 1
//   slot 4 [VX]Morrow   begun 1000:06 (60006)  294 s  frags 2: rocket 2
const char kGame4[] = R"log(  3:12 InitGame: \sv_floodProtect\1\sv_maxPing\0\sv_minPing\0\sv_maxRate\10000\sv_minRate\0\sv_hostname\Vexmoor Test Server\g_gametype\0\sv_privateClients\2\sv_maxclients\16\sv_allowDownload\0\dmflags\0\fraglimit\20\timelimit\10\g_maxGameClients\0\capturelimit\8\version\ioq3 1.36 linux-x86_64 Apr 12 2009\protocol\68\mapname\q3dm7\gamename\vexmoor\g_needpass\0
999:58 ClientConnect: 3
999:58 ClientUserinfoChanged: 3 n\^1Til^3da^7\t\0\model\xian/default\hmodel\xian/default\g_redteam\\g_blueteam\\c1\1\c2\5\hc\100\w\0\l\0\tt\0\tl\0
999:59 ClientBegin: 3
1000:05ClientConnect: 4
1000:05ClientUserinfoChanged: 4 n\[VX]Morrow\t\0\model\uriel/zael\hmodel\uriel/zael\g_redteam\\g_blueteam\\c1\5\c2\5\hc\100\w\0\l\0\tt\0\tl\0
1000:06ClientBegin: 4
1000:30Kill: 3 4 10: ^1Til^3da^7 killed [VX]Morrow by MOD_RAILGUN
1001:10Kill: 4 3 6: [VX]Morrow killed ^1Til^3da^7 by MOD_ROCKET
1002:00Kill: 4 3 7: [VX]Morrow killed ^1Til^3da^7 by MOD_ROCKET_SPLASH
1005:00Exit: Timelimit hit.
1005:00score: 2  ping: 30  client: 4 [VX]Morrow
1005:00score: 1  ping: 25  client: 3 ^1Til^3da^7
1005:02ShutdownGame:
1005:02------------------------------------------------------------
)log";

// Game 5: the server stops without a word in mid-game and starts again:
// nothing of it is credited (the next InitGame clears its slots).
// Game 6, from 0:00; credited at Exit 8:01 (t = 481).
//   slot 2 Brannock     begun 0:16 (16)  465 s  frags 1: rocket 1
//   slot 7 <Ren\xE9e>   is "Rene" (angle brackets and the accented byte
//                       dropped); begun 1:01 (61)  420 s  frags 2: rail 1, plasma 1
// "\xE9" stands for that one byte; ServerLog puts it in.
const char kGames5And6[] = R"log(  0:00 ------------------------------------------------------------
  0:00 InitGame: \sv_floodProtect\1\sv_maxPing\0\sv_minPing\0\sv_maxRate\10000\sv_minRate\0\sv_hostname\Vexmoor Test Server\g_gametype\0\sv_privateClients\2\sv_maxclients\16\sv_allowDownload\0\dmflags\0\fraglimit\20\timelimit\10\g_maxGameClients\0\capturelimit\8\version\ioq3 1.36 linux-x86_64 Apr 12 2009\protocol\68\mapname\q3tourney2\gamename\vexmoor\g_needpass\0
  0:04 ClientConnect: 2
  0:04 ClientUserinfoChanged: 2 n\Brannock\t\0\model\sarge\hmodel\sarge\g_redteam\\g_blueteam\\c1\4\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  0:05 ClientBegin: 2
  0:09 ClientConnect: 5
  0:09 ClientUserinfoChanged: 5 n\Sable\t\0\model\visor\hmodel\visor\g_redteam\\g_blueteam\\c1\2\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  0:10 ClientBegin: 5
  1:00 Kill: 2 5 10: Brannock killed Sable by MOD_RAILGUN
  3:30 Kill: 5 2 10: Sable killed Brannock by MOD_RAILGUN
  0:00 ------------------------------------------------------------
  0:00 InitGame: \sv_floodProtect\1\sv_maxPing\0\sv_minPing\0\sv_maxRate\10000\sv_minRate\0\sv_hostname\Vexmoor Test Server\g_gametype\0\sv_privateClients\2\sv_maxclients\16\sv_allowDownload\0\dmflags\0\fraglimit\20\timelimit\8\g_maxGameClients\0\capturelimit\8\version\ioq3 1.36 linux-x86_64 Apr 12 2009\protocol\68\mapname\q3dm17\gamename\vexmoor\g_needpass\0
  0:15 ClientConnect: 2
  0:15 ClientUserinfoChanged: 2 n\Brannock\t\0\model\sarge\hmodel\sarge\g_redteam\\g_blueteam\\c1\4\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  0:16 ClientBegin: 2
  1:00 ClientConnect: 7
  1:00 ClientUserinfoChanged: 7 n\<Ren\xE9e>\t\0\model\keel\hmodel\keel\g_redteam\\g_blueteam\\c1\6\c2\5\hc\100\w\0\l\0\tt\0\tl\0
  1:01 ClientBegin: 7
  1:30 Kill: 7 2 10: <Ren\xE9e> killed Brannock by MOD_RAILGUN
  2:10 Kill: 2 7 6: Brannock killed <Ren\xE9e> by MOD_ROCKET
  2:40 Kill: 7 2 9: <Ren\xE9e> killed Brannock by MOD_PLASMA_SPLASH
  8:01 Exit: Timelimit hit.
  8:01 score: 2  ping: 15  client: 7 <Ren\xE9e>
  8:01 score: 1  ping: 12  client: 2 Brannock
  8:05 ShutdownGame:
  8:05 ------------------------------------------------------------
)log";

// The server prints the stamp and the message into 1024 bytes: a longer
// line keeps its first 1023 bytes and loses the rest, line end included.
std::string AsPrinted(std::string line) {
  if (line.size() > 1023) line.resize(1023);
  return line;
}

}  // namespace

std::string ServerLog() {
  std::string motd;
  while (motd.size() < 1100) motd += "Welcome to the Vexmoor test server - no spawn camping, no team killing. ";
  std::string log = kGame1;
  log += AsPrinted(
      " 10:15 InitGame: \\sv_floodProtect\\1\\sv_maxPing\\0\\sv_minPing\\0\\sv_maxRate\\10000"
      "\\sv_minRate\\0\\sv_hostname\\Vexmoor Test Server\\g_gametype\\4\\sv_privateClients\\2"
      "\\sv_maxclients\\16\\sv_allowDownload\\0\\dmflags\\0\\fraglimit\\0\\timelimit\\20"
      "\\g_maxGameClients\\0\\capturelimit\\8\\version\\ioq3 1.36 linux-x86_64 Apr 12 2009"
      "\\protocol\\68\\mapname\\q3ctf4\\gamename\\vexmoor\\g_needpass\\0\\g_motd\\" +
      motd + "\n");
  log += " 10:15 ClientConnect: 2\n";
  log += kGame2;
  log += kGame3;
  log += kGame4;
  log += kGames5And6;
  // The four characters \xE9 of the text stand for the byte.
  std::string out;
  for (std::size_t i = 0; i < log.size();) {
    if (log.compare(i, 4, "\\xE9") == 0) {
      out += '\xE9';
      i += 4;
    } else {
      out += log[i++];
    }
  }
  return out;
}

}  // namespace brix::test
