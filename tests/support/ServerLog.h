// A server log of six games, written here line by line in the game server's
// own format, for the suites that replay a whole log:
//
//   logs.Write("games.log", brix::test::ServerLog());
//
// Every line carries the server's "%3i:%i%i " stamp with the message from
// column 7, so past minute 999 the stamp runs into the keyword
// ("1000:05ClientConnect: 4"); one InitGame line is cut at 1023 bytes, as
// the server cuts it, and the line after it runs on from there. The games
// hold what a server writes: separators, server info, connects, user info
// changes (colour codes, a clan tag, angle brackets and an accented byte in
// names, a rename, a team change), items, chat, kills by clients, by the
// world and by oneself, a telefrag, leaving and coming back, Exit with the
// scores, ShutdownGame alone, a clock that restarts or runs on, and a game
// left open by a crash. ServerLog.cpp says what each game credits; the
// figures are in StatsLogTest.
#pragma once

#include <string>

namespace brix::test {

// The log with LF line ends (the cut line has none).
std::string ServerLog();

}  // namespace brix::test
