// The direction of the source tree: each room includes only itself and the
// rooms below it, and only the layer's Qt face includes Qt. A file that
// breaks the direction fails here, named with the include that breaks it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Room {
  const char* dir;                  // relative to the source root
  std::vector<std::string> allowed;  // rooms whose files it may include
  bool qt;                          // may include Qt headers
};

// From the bottom up. Nothing below app/ includes a file of app/.
const Room kRooms[] = {
    {"framework/core", {"framework/core"}, false},
    {"framework/qt", {"framework/core", "framework/qt"}, true},
    {"res", {"framework/core", "res"}, false},
    {"settings", {"framework/core", "settings"}, false},
    {"progress", {"framework/core", "res", "progress"}, false},
    {"pages", {"framework", "res", "settings", "progress", "pages"}, false},
    {"stats", {"framework", "res", "settings", "progress", "stats"}, false},
    {"app", {"framework", "res", "settings", "progress", "pages", "stats", "app"}, false},
};

bool Under(const std::string& rel, const std::string& room) {
  return rel == room || rel.rfind(room + "/", 0) == 0;
}

// The project file an include names, relative to the root ("" for a header
// of the system or of a library). A quoted name is looked for beside the
// including file first; both forms then search the include path, whose one
// project directory is the root.
std::string Resolve(const fs::path& root, const fs::path& file, const std::string& name, bool quoted) {
  std::error_code ec;
  const fs::path local = (file.parent_path() / name).lexically_normal();
  if (quoted && fs::is_regular_file(local, ec)) return local.lexically_relative(root).generic_string();
  if (fs::is_regular_file(root / name, ec)) return fs::path(name).lexically_normal().generic_string();
  return "";
}

// Qt's headers by name: <QWidget>, <QtGlobal>, <QtWidgets/QDialog>.
bool IsQtHeader(const std::string& name) {
  auto upper = [&name](std::size_t i) { return i < name.size() && std::isupper(static_cast<unsigned char>(name[i])); };
  return name.size() > 1 && name[0] == 'Q' && (upper(1) || (name[1] == 't' && upper(2)));
}

std::vector<std::string> Violations(const fs::path& root, const Room& room) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root / room.dir)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string self = entry.path().lexically_relative(root).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, kInclude)) continue;
      const std::string name = m[2];
      const std::string where = self + ":" + std::to_string(n) + ": " + name;
      if (!room.qt && IsQtHeader(name)) {
        out.push_back(where + " (Qt outside framework/qt)");
        continue;
      }
      const std::string target = Resolve(root, entry.path(), name, m[1] == "\"");
      if (target.empty()) continue;
      bool ok = false;
      for (const auto& allowed : room.allowed) ok = ok || Under(target, allowed);
      if (!ok) out.push_back(where + " (" + room.dir + " may not include " + target + ")");
    }
  }
  return out;
}

TEST(Layout, EachRoomIncludesOnlyTheRoomsBelowIt) {
  const fs::path root = BRIX_SOURCE_DIR;
  for (const Room& room : kRooms) {
    ASSERT_TRUE(fs::is_directory(root / room.dir)) << room.dir;
    for (const auto& v : Violations(root, room)) ADD_FAILURE() << v;
  }
}

// The check itself: a file that breaks the direction is seen, by a path from
// the root or relative to the file.
TEST(Layout, SeesAnIncludeAgainstTheDirection) {
  brix::test::TempDir tree;
  tree.Write("app/brixutilDlg.h", "");
  tree.Write("pages/readpak.h", "");
  tree.Write("settings/Settings.h", "");
  tree.Write("stats/Probe.cpp",
             "#include \"settings/Settings.h\"\n#include \"app/brixutilDlg.h\"\n"
             "#include \"../pages/readpak.h\"\n#include <QWidget>\n#include <vector>\n");
  const Room& stats = kRooms[6];
  ASSERT_STREQ(stats.dir, "stats");
  const std::vector<std::string> found = Violations(tree.path(), stats);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], "stats/Probe.cpp:2: app/brixutilDlg.h (stats may not include app/brixutilDlg.h)");
  EXPECT_EQ(found[1], "stats/Probe.cpp:3: ../pages/readpak.h (stats may not include pages/readpak.h)");
  EXPECT_EQ(found[2], "stats/Probe.cpp:4: QWidget (Qt outside framework/qt)");
}

// Angle brackets search the include path, the root among it: a project file
// named that way is held to the direction as a quoted one, and Qt by any of
// its header forms is seen. A name found only beside the file is not what
// angle brackets include.
TEST(Layout, SeesAnIncludeInAngleBracketsAgainstTheDirection) {
  brix::test::TempDir tree;
  tree.Write("app/brixutilDlg.h", "");
  tree.Write("pages/readpak.h", "");
  tree.Write("settings/Settings.h", "");
  tree.Write("stats/app/brixutilDlg.h", "");
  tree.Write("stats/Probe.cpp",
             "#include <settings/Settings.h>\n"
             "#include <app/brixutilDlg.h>\n"
             "#  include <pages/readpak.h>\n"
             "#include <QtWidgets/QDialog>\n"
             "#include <QDialog>\n"
             "#include <QtGlobal>\n"
             "#include \"QLabel\"\n"
             "#include <vector>\n"
             "#include \"app/brixutilDlg.h\"\n");
  const Room& stats = kRooms[6];
  ASSERT_STREQ(stats.dir, "stats");
  const std::vector<std::string> expected = {
      "stats/Probe.cpp:2: app/brixutilDlg.h (stats may not include app/brixutilDlg.h)",
      "stats/Probe.cpp:3: pages/readpak.h (stats may not include pages/readpak.h)",
      "stats/Probe.cpp:4: QtWidgets/QDialog (Qt outside framework/qt)",
      "stats/Probe.cpp:5: QDialog (Qt outside framework/qt)",
      "stats/Probe.cpp:6: QtGlobal (Qt outside framework/qt)",
      "stats/Probe.cpp:7: QLabel (Qt outside framework/qt)",
  };
  EXPECT_EQ(Violations(tree.path(), stats), expected);
}

}  // namespace
