// The pictures of the program's art, drawn in code: a waving flag (red or
// blue) on a pole over a patch of grass, as 8-bit palette images, and the
// 16-colour program icon. Encoders for the file forms are in ArtFormats.h.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace artgen {

struct Rgb {
  std::uint8_t r, g, b;
};

// A palette image, rows top to bottom, one palette index a pixel.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> pixels;  // width * height
  std::vector<bool> transparent;     // empty, or one flag a pixel
};

enum class FlagColour { Red, Blue };

inline constexpr int kFlagWidth = 88;
inline constexpr int kFlagHeight = 128;
inline constexpr int kFlagFrames = 11;

// The 256-colour palette shared by every flag picture.
std::vector<Rgb> FlagPalette();

// One picture of the flag: frame 0..kFlagFrames-1 of one full wave.
IndexedImage DrawFlag(FlagColour colour, int frame);

// The program icon at size x size pixels (32 or 16), 16 colours, with a mask.
IndexedImage DrawIcon(int size);

}  // namespace artgen
