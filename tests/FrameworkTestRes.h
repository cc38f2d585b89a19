// Small templates, menu, strings and art that the layer's tests define for
// themselves (the layer's tests do not link the program's resources).
#pragma once

#include <string>

namespace fwtest {

// Templates: 900 a main-like dialog with menu 950, 901 an edit dialog (a
// plain, a digits-only, a multi-line and a masked edit; the last two take no
// double quote),
// 902/903 two pages, 904 a modeless progress window, 905 list boxes and a
// slider, 906 an animation.
void EnsureApp();
// An uncompressed 8-bit AVI of `frames` frames, w x h, frame i filled with
// palette index i.
std::string MakeAvi(int w, int h, int frames, unsigned usPerFrame = 20000);

}  // namespace fwtest
