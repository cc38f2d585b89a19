// The program's own art, made at build time by tools/artgen (nothing binary
// is kept in the sources): icon 128 as an .ico file image (32x32 and 16x16,
// 16 colours each), bitmaps 140 and 141 as .bmp file images (88x128, 256
// colours) and the clips 151 and 153 as uncompressed RIFF AVI files (11
// frames of 88x128 at 8 bits per pixel, 15385 microseconds a frame).
//
// Reached through fw::FindBinaryResource("ICON" / "BITMAP" / "AVI", id).
#pragma once

#include <span>

#include "framework/core/Template.h"

namespace brixres {

std::span<const fw::BinaryResource> GeneratedArt();

}  // namespace brixres
