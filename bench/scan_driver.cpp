// Runs the archive map-name scanner on one file without a window: prints the
// map names found, in the sorted order of "Available Maps", one per line on
// standard output; message boxes go to standard error as "MESSAGE: <text>".
//
//   scan_driver /usr/share/games/openarena/baseoa/pak0.pk3

#include <cstdio>

#include "framework/core/ListBox.h"
#include "pages/readpak.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: scan_driver FILE\n");
    return 2;
  }
  fw::ListBox list(fw::ListBox::kSorted | fw::ListBox::kMultiSel);
  ScanPakForMaps(argv[1], list);
  for (int i = 0; i < list.GetCount(); ++i) std::printf("%s\n", list.GetText(i).c_str());
  return 0;
}
