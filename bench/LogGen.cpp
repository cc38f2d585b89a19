// Synthetic server logs: names, games and the server's line format.

#include "bench/LogGen.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kWorld = 1022;  // the entity number of the world as killer
constexpr std::size_t kFlushAt = 1 << 20;

const char* const kMeansOfDeath[23] = {
    "MOD_UNKNOWN",     "MOD_SHOTGUN",     "MOD_GAUNTLET",     "MOD_MACHINEGUN",
    "MOD_GRENADE",     "MOD_GRENADE_SPLASH", "MOD_ROCKET",    "MOD_ROCKET_SPLASH",
    "MOD_PLASMA",      "MOD_PLASMA_SPLASH", "MOD_RAILGUN",    "MOD_LIGHTNING",
    "MOD_BFG",         "MOD_BFG_SPLASH",  "MOD_WATER",        "MOD_SLIME",
    "MOD_LAVA",        "MOD_CRUSH",       "MOD_TELEFRAG",     "MOD_FALLING",
    "MOD_SUICIDE",     "MOD_TARGET_LASER", "MOD_TRIGGER_HURT",
};

// Means of death of one client killing another, weighted by repetition.
const int kWeaponMeans[] = {1, 1, 1, 2, 3, 3, 3, 4, 5, 5, 6, 6, 6, 7, 7, 7, 7, 8, 8, 9,
                            9, 10, 10, 10, 10, 11, 11, 11, 12, 13, 18};
// Means of death of the world, and of a client killing itself.
const int kWorldMeans[] = {22, 22, 22, 19, 19, 16, 16, 14, 15, 17, 21, 0};
const int kSelfMeans[] = {20, 20, 7, 7, 7, 5, 5, 9, 13};

const char* const kItems[] = {
    "weapon_rocketlauncher", "weapon_railgun",    "weapon_shotgun",     "weapon_grenadelauncher",
    "weapon_plasmagun",      "weapon_lightning",  "weapon_bfg",         "ammo_rockets",
    "ammo_slugs",            "ammo_shells",       "ammo_bullets",       "ammo_grenades",
    "ammo_cells",            "ammo_lightning",    "ammo_bfg",           "item_armor_body",
    "item_armor_combat",     "item_armor_shard",  "item_health",        "item_health_large",
    "item_health_mega",      "item_health_small", "item_quad",          "item_haste",
    "item_regen",            "item_invis",        "item_enviro",        "item_flight",
    "holdable_medkit",       "holdable_teleporter", "team_CTF_redflag", "team_CTF_blueflag",
};

const char* const kModels[] = {
    "sarge",       "sarge/krusade", "xian/default", "uriel/zael", "visor",  "grunt",
    "major",       "doom",          "keel",         "klesk",      "ranger", "razor",
    "hunter/harpy", "mynx",         "orbb",         "slash",      "tankjr", "anarki",
    "biker",       "bones",         "crash",        "daemia",     "lucy",   "phobos",
    "sorlag",      "bitterman",
};

const char* const kCtfMaps[] = {"q3ctf1", "q3ctf2", "q3ctf3", "q3ctf4", "q3tourney6_ctf",
                                "vexctf1", "vexctf2", "vexctf3"};
const char* const kDmMaps[] = {"q3dm1", "q3dm6", "q3dm7", "q3dm13", "q3dm17", "q3tourney2"};

const char* const kChat[] = {
    "gg", "lol", "team red", "team blue", "nice shot", "where is the flag?", "rail whore",
    "^1h^2i ^3all", "brb", "anyone up for a 1v1 on q3dm17?", "defend the base!!",
    "lag...", "omg that rocket", "ty", "wp", "<3", "get the quad", "camping noob",
};

const char* const kSyllables[] = {
    "ka", "zu", "mor", "rex", "vin", "tal", "dra", "xo", "li", "neo", "gor", "sha", "tik",
    "ur", "fen", "bolt", "ice", "fire", "dark", "nin", "pwn", "vex", "zed", "bob", "ax",
    "el", "ra", "mi", "to", "gal", "ami", "do", "sus", "crow", "wolf", "sly", "ter",
};
const char* const kWords[] = {"Killer", "Sniper", "do Rimo", "Jr", "the Great", "Noob",
                              "Pro",    "Boss",   "Vanti",   "X",  "Zero",      "Prime"};
// The first names of the pool: the regulars, whom the skewed draw of
// UnusedName picks most often. Made up, in the shapes players use: one word,
// a doubled-up letter, three letters, words with a lower-case particle.
const char* const kRegularNames[] = {"Quorvendal", "Tano do Rimo", "Pelanta", "Vob",
                                     "Brakkolo Vanti", "Aaarvelo", "Tib", "Drovask"};

// Extra server settings of a few servers, enough to push the InitGame line
// past what the server prints of a line.
const char* const kLongServerInfo =
    "\\sv_dlURL\\http://maps.example.org/vexmoor/baseq3/downloads/current\\g_motd\\Welcome to "
    "the Vexmoor CTF server - be nice, no spawn camping, no team killing, report cheaters on the "
    "forum\\sv_pure\\1\\g_allowVote\\1\\g_teamAutoJoin\\1\\g_teamForceBalance\\1\\g_doWarmup\\1"
    "\\g_warmup\\20\\g_quadfactor\\3\\g_weaponrespawn\\5\\g_forcerespawn\\20\\g_inactivity\\0"
    "\\g_friendlyFire\\0\\g_grapple\\1\\g_instagib\\0\\sv_fps\\20\\sv_timeout\\200\\sv_zombietime\\2"
    "\\sv_reconnectlimit\\3\\sv_strictAuth\\0\\sv_lanForceRate\\1\\com_hunkmegs\\128\\Admin\\the "
    "operator\\Email\\operator@example.org\\Location\\somewhere in Europe, on a rented box"
    "\\Website\\http://vexmoor.example.org/stats/pstats.htm\\sv_extra\\padding padding padding";

const char* const kHosts[] = {"Vexmoor CTF Server", "^1Frag^7Fest ^4CTF", "Tin Quarry Server",
                              "Midnight Rails", "[ABC] Clan Server"};

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

template <typename T, std::size_t N>
constexpr int Count(const T (&)[N]) {
  return static_cast<int>(N);
}

}  // namespace

LogGen::LogGen(const LogGenOptions& options) : options_(options) {
  std::uint64_t s = options.seed;
  for (auto& word : state_) word = SplitMix(s);
  if (options_.names < 1) options_.names = 1;
  if (options_.clans < 1) options_.clans = 1;
  MakeNames();
}

std::uint64_t LogGen::Next() {  // xoshiro256**
  const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int LogGen::Below(int n) { return n <= 1 ? 0 : static_cast<int>((Next() >> 33) % static_cast<unsigned>(n)); }

bool LogGen::Chance(int percent) { return Below(100) < percent; }

void LogGen::MakeNames() {
  for (int c = 0; c < options_.clans; ++c) {
    static const char kTagChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string tag;
    const int len = 1 + Below(5);
    for (int i = 0; i < len; ++i) tag += kTagChars[Below(static_cast<int>(sizeof kTagChars) - 1)];
    switch (c % 3) {
      case 0: clanTags_.push_back("[" + tag + "]"); break;
      case 1: clanTags_.push_back("{" + tag + "}"); break;
      default: clanTags_.push_back(tag + "|"); break;
    }
  }
  for (int n = 0; n < options_.names; ++n) {
    std::string name;
    for (;;) {
      std::string base;
      if (n < Count(kRegularNames)) {
        base = kRegularNames[n];
      } else {
        const int parts = 1 + Below(3);
        for (int i = 0; i < parts; ++i) base += kSyllables[Below(Count(kSyllables))];
        base[0] = static_cast<char>(base[0] - 'a' + 'A');
        if (Chance(15)) base += std::string(" ") + kWords[Below(Count(kWords))];
        if (Chance(20)) base += std::to_string(Below(100));
        if (Chance(3)) base += "\xE9";  // an accented letter, which the pass drops
        if (Chance(1)) base = "<" + base + ">";
      }
      // Clan members wear the tag in front; a few after the name.
      if (Chance(35)) {
        const std::string& tag = clanTags_[Below(static_cast<int>(clanTags_.size()))];
        base = Chance(90) || tag.back() == '|' ? tag + base : base + tag;
      }
      name.clear();
      if (Chance(40)) {
        // Colour codes before some characters, and white at the end.
        for (char c : base) {
          if (Chance(25)) {
            name += '^';
            name += static_cast<char>('1' + Below(7));
          }
          name += c;
        }
        if (Chance(50)) name += "^7";
      } else {
        name = base;
      }
      if (name.size() <= 35) break;  // the server keeps 35 bytes of a name
    }
    names_.push_back(name);
  }
  nameInUse_.assign(names_.size(), 0);
}

void LogGen::Line(const char* format, ...) {
  // The server prints the stamp with "%3i:%i%i " and the message, line end
  // included, from column 7 into 1024 bytes: a stamp of more than 7
  // characters is overwritten there, and a message too long for the rest
  // loses its end, line end and all, so the next line runs on from it.
  char text[4096];
  const std::int64_t minutes = clock_ / 60;
  const int seconds = static_cast<int>(clock_ % 60);
  std::snprintf(text, sizeof text, "%3i:%i%i ", static_cast<int>(minutes), seconds / 10,
                seconds % 10);
  va_list args;
  va_start(args, format);
  std::vsnprintf(text + 7, sizeof text - 9, format, args);
  va_end(args);
  std::size_t len = std::strlen(text);
  if (options_.crlf) text[len++] = '\r';
  text[len++] = '\n';
  if (len > 1023) len = 1023;
  out_.append(text, len);
  written_ += len;
  if (out_.size() >= kFlushAt) Flush();
}

void LogGen::Flush() {
  if (!out_.empty()) (*sink_)(out_.data(), out_.size());
  out_.clear();
}

void LogGen::Tick(int maxSeconds) { clock_ += Below(maxSeconds + 1); }

int LogGen::RandomConnected() {
  int picks[64];
  int n = 0;
  for (int s = 0; s < 64; ++s)
    if (clients_[s].connected && clients_[s].begun) picks[n++] = s;
  return n == 0 ? -1 : picks[Below(n)];
}

int LogGen::FreeSlot(int maxClients) {
  for (int tries = 0; tries < 8; ++tries) {
    int s = Below(maxClients);
    if (!clients_[s].connected) return s;
  }
  for (int s = 0; s < maxClients; ++s)
    if (!clients_[s].connected) return s;
  return -1;
}

int LogGen::UnusedName() {
  // Regulars come back more often than the crowd: a skewed draw.
  const int n = static_cast<int>(names_.size());
  for (int tries = 0; tries < 16; ++tries) {
    int a = Below(n), b = Below(n);
    int pick = Chance(60) ? (a < b ? a : b) : a;
    if (!nameInUse_[pick]) return pick;
  }
  for (int i = 0; i < n; ++i)
    if (!nameInUse_[i]) return i;
  return Below(n);
}

void LogGen::Userinfo(int slot) {
  const Client& c = clients_[slot];
  const char* model = kModels[c.model];
  Line("ClientUserinfoChanged: %d n\\%s\\t\\%d\\model\\%s\\hmodel\\%s\\g_redteam\\\\g_blueteam\\\\c1\\%d"
       "\\c2\\%d\\hc\\100\\w\\0\\l\\0\\tt\\0\\tl\\0",
       slot, names_[c.name].c_str(), c.team, model, model, 1 + c.model % 7, 1 + (c.model + 3) % 7);
}

void LogGen::Connect(int slot) {
  Client& c = clients_[slot];
  c = Client{};
  c.connected = true;
  c.name = UnusedName();
  nameInUse_[c.name] = 1;
  c.model = Below(Count(kModels));
  c.team = gameType_ == 4 ? 1 + Below(2) : 0;
  Line("ClientConnect: %d", slot);
  Userinfo(slot);
  if (Chance(30)) {
    Tick(3);
    Userinfo(slot);  // the client's settings arrive a moment later
  }
  Tick(4);
  Line("ClientBegin: %d", slot);
  c.begun = true;
}

void LogGen::Disconnect(int slot) {
  Client& c = clients_[slot];
  Line("ClientDisconnect: %d", slot);
  if (c.name >= 0) nameInUse_[c.name] = 0;
  c = Client{};
}

void LogGen::Kill() {
  const int victim = RandomConnected();
  if (victim < 0) return;
  int killer;
  int means;
  const int roll = Below(100);
  if (roll < 12) {
    killer = kWorld;
    means = kWorldMeans[Below(Count(kWorldMeans))];
  } else if (roll < 18) {
    killer = victim;
    means = kSelfMeans[Below(Count(kSelfMeans))];
  } else {
    killer = RandomConnected();
    if (killer == victim) return;
    means = kWeaponMeans[Below(Count(kWeaponMeans))];
  }
  const char* killerName = killer == kWorld ? "<world>" : names_[clients_[killer].name].c_str();
  Line("Kill: %d %d %d: %s killed %s by %s", killer, victim, means, killerName,
       names_[clients_[victim].name].c_str(), kMeansOfDeath[means]);
  if (killer == kWorld || killer == victim) {
    --clients_[victim].score;
  } else if (means != 18) {
    ++clients_[killer].score;
  }
}

void LogGen::EndGame(bool exit, bool shutdown) {
  if (exit) {
    static const char* const kReasons[] = {"Timelimit hit.", "Fraglimit hit.",
                                           "Capturelimit hit."};
    const int reason = gameType_ == 4 ? (Chance(50) ? 2 : 0) : Below(2);
    Line("Exit: %s", kReasons[reason]);
    if (gameType_ == 4) {
      // Blue before red: the order the logs of earlier builds hold.
      const int blue = Below(captureLimit_ + 1);
      const int red = Below(captureLimit_ + 1);
      Line("red:%d  blue:%d", red, blue);
    }
    for (int s = 0; s < 64; ++s) {
      const Client& c = clients_[s];
      if (!c.connected || !c.begun) continue;
      const int ping = Below(250);
      Line("score: %d  ping: %d  client: %d %s", c.score, ping, s, names_[c.name].c_str());
    }
  }
  if (shutdown) {
    Line("ShutdownGame:");
    Line("------------------------------------------------------------");
  }
}

void LogGen::Game() {
  // Server settings of this map.
  gameType_ = Chance(80) ? 4 : 0;
  static const int kMaxClients[] = {8, 12, 16, 16, 16, 24, 32, 32, 48, 64};
  maxClients_ = kMaxClients[Below(Count(kMaxClients))];
  timeLimit_ = 10 + 5 * Below(4);
  fragLimit_ = gameType_ == 4 ? 0 : 20 + 10 * Below(3);
  captureLimit_ = 8;

  // Most maps start their clock at zero; after a restart it runs on.
  if (Chance(85)) clock_ = 0;
  Line("------------------------------------------------------------");
  const char* map = gameType_ == 4 ? kCtfMaps[Below(Count(kCtfMaps))] : kDmMaps[Below(Count(kDmMaps))];
  // The long settings are drawn before the host, as in earlier builds' logs.
  const char* extraInfo = Chance(3) ? kLongServerInfo : "";
  const char* host = kHosts[Below(Count(kHosts))];
  Line("InitGame: \\sv_floodProtect\\1\\sv_maxPing\\0\\sv_minPing\\0\\sv_maxRate\\10000\\sv_minRate\\0"
       "\\sv_hostname\\%s\\g_gametype\\%d\\sv_privateClients\\2\\sv_maxclients\\%d"
       "\\sv_allowDownload\\0\\bot_minplayers\\0\\dmflags\\0\\fraglimit\\%d\\timelimit\\%d"
       "\\g_maxGameClients\\0\\capturelimit\\%d\\version\\ioq3 1.36 linux-x86_64 Apr 12 2009"
       "\\protocol\\68\\mapname\\%s\\gamename\\vexmoor\\g_needpass\\0%s",
       host, gameType_, maxClients_, fragLimit_, timeLimit_, captureLimit_, map, extraInfo);
  if (Chance(30)) Line("Warmup:");

  // An empty server may sit on a map for hours before anyone comes.
  if (Chance(8)) clock_ += 60 * (Chance(10) ? 9000 + Below(2000) : 600 + Below(900));

  // Clients of the last map come back; those past this map's limit do not.
  for (int s = 0; s < 64; ++s) {
    Client& c = clients_[s];
    if (!c.connected) continue;
    if (s >= maxClients_ || Chance(15)) {
      if (c.name >= 0) nameInUse_[c.name] = 0;
      c = Client{};
      continue;
    }
    c.score = 0;
    c.begun = false;
    Tick(2);
    Line("ClientConnect: %d", s);
    Userinfo(s);
    Line("ClientBegin: %d", s);
    c.begun = true;
  }

  const int target = 2 + Below(maxClients_ - 1);
  const std::int64_t end = clock_ + 60 * timeLimit_;
  for (int events = 0; clock_ < end; ++events) {
    if (written_ >= options_.bytes) break;
    if (options_.events > 0 && events >= options_.events) break;
    int count = 0;
    for (const Client& c : clients_) count += c.connected;
    Tick(count > 8 ? 1 : 3);
    const int roll = Below(1000);
    if (roll < 40 && count < target) {
      int s = FreeSlot(maxClients_);
      if (s >= 0) Connect(s);
    } else if (roll < 55) {
      int s = RandomConnected();
      if (s >= 0 && count > 1) {
        const int oldName = clients_[s].name;
        Disconnect(s);
        if (Chance(30)) {  // back on the same number, under the same name or another
          Tick(20);
          Client& c = clients_[s];
          c.connected = true;
          c.name = Chance(50) && !nameInUse_[oldName] ? oldName : UnusedName();
          nameInUse_[c.name] = 1;
          c.model = Below(Count(kModels));
          c.team = gameType_ == 4 ? 1 + Below(2) : 0;
          Line("ClientConnect: %d", s);
          Userinfo(s);
          Line("ClientBegin: %d", s);
          c.begun = true;
        }
      }
    } else if (roll < 62) {
      int s = RandomConnected();
      if (s >= 0) {  // a rename mid-game
        nameInUse_[clients_[s].name] = 0;
        clients_[s].name = UnusedName();
        nameInUse_[clients_[s].name] = 1;
        Userinfo(s);
      }
    } else if (roll < 70) {
      int s = RandomConnected();
      if (s >= 0) {  // a team change or a new model: same name, begins again
        if (gameType_ == 4) clients_[s].team = 3 - clients_[s].team;
        else clients_[s].model = Below(Count(kModels));
        Userinfo(s);
        if (gameType_ == 4) Line("ClientBegin: %d", s);
      }
    } else if (roll < 100) {
      int s = RandomConnected();
      if (s >= 0) {
        const char* kind = Chance(70) ? "say" : "sayteam";
        const char* text = kChat[Below(Count(kChat))];
        Line("%s: %s: %s", kind, names_[clients_[s].name].c_str(), text);
      }
    } else if (roll < 370) {
      Kill();
    } else {
      int s = RandomConnected();
      // The last two items are the flags, which only CTF maps hold.
      const int items = Count(kItems) - (gameType_ == 4 ? 0 : 2);
      if (s >= 0) {
        const char* item = kItems[Below(items)];
        Line("Item: %d %s", s, item);
      }
    }
  }

  // Most games end with Exit and the scores; some by a vote or a map change
  // (ShutdownGame alone); a rare crash leaves the game open.
  const bool stopping = written_ >= options_.bytes;
  const int ending = Below(100);
  if (stopping || ending < 80) {
    EndGame(true, true);
  } else if (ending < 97) {
    EndGame(false, true);
  }
}

std::uint64_t LogGen::Write(const Sink& sink) {
  sink_ = &sink;
  out_.reserve(kFlushAt + 2048);
  while (written_ < options_.bytes && (options_.games == 0 || gamesWritten_ < options_.games)) {
    Game();
    ++gamesWritten_;
  }
  Flush();
  sink_ = nullptr;
  return written_;
}
