// An archive from arbitrary bytes through ScanPakForMaps. Checks that every
// name offered is a safe map name, that the progress bar stays within
// 0..100 and that the progress window is gone when the scan returns.
#include <cstdint>
#include <string>

#include "framework/core/ListBox.h"
#include "framework/core/Modeless.h"
#include "fuzz/FuzzSupport.h"
#include "pages/readpak.h"
#include "settings/Settings.h"

using brixfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = brixfuzz::ScratchDir().MakeDir("pak") + "/maps.pk3";
  Check(brix::test::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size)),
        "writing the input file");

  fw::ModelessRecorder windows;
  fw::ListBox list(fw::ListBox::kSorted | fw::ListBox::kMultiSel);
  ScanPakForMaps(path.c_str(), list);

  for (int i = 0; i < list.GetCount(); ++i) Check(IsSafeMapName(list.GetText(i)), "offered names are safe");
  Check(windows.AllDestroyed(), "the progress window goes with the scan");
  for (const auto& w : windows.Windows())
    for (int pos : w->positions) Check(pos >= 0 && pos <= 100, "progress within 0..100");
  return 0;
}
