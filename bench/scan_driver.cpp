// Runs the archive map-name scanner on one file without a window: prints the
// map names found, in the sorted order of "Available Maps", one per line on
// standard output; message boxes go to standard error as "MESSAGE: <text>".
// Exits 1 when the scan reported an error, naming the file and the reason.
//
//   scan_driver /usr/share/games/openarena/baseoa/pak0.pk3

#include <cstdio>
#include <string>
#include <vector>

#include "framework/core/ListBox.h"
#include "pages/readpak.h"
#include "tools/cli/ToolCli.h"
#include "tools/cli/ToolMessages.h"

int main(int argc, char** argv) {
  tool::ToolCli cli(argc, argv, "FILE",
                    "Scans FILE (a .pk3 archive, or a path ending in \"bsp\") for map names\n"
                    "as \"Select Maps\" does and prints them in sorted order, one a line.\n"
                    "Message boxes go to standard error as \"MESSAGE: <text>\".\n");
  std::vector<std::string> files;
  if (!cli.Operands(1, 1, &files)) return tool::kExitUsage;
  const std::string& path = files[0];

  tool::ToolMessages boxes;
  fw::ListBox list(fw::ListBox::kSorted | fw::ListBox::kMultiSel);
  ScanPakForMaps(path.c_str(), list);
  for (int i = 0; i < list.GetCount(); ++i) std::printf("%s\n", list.GetText(i).c_str());

  for (const tool::ToolMessages::Error& error : boxes.Errors()) {
    std::string why;
    if (error.text == "ERROR Cannot open file") why = tool::WhyNotUsable(path, tool::PathKind::kFile);
    if (why.empty()) why = error.What();
    cli.Fail(path, why);
  }
  return boxes.Errors().empty() ? tool::kExitOk : tool::kExitFailure;
}
