#include "ArtImages.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Palette layout.
constexpr int kSky = 0;        // 0..31: sky, top to bottom
constexpr int kPole = 32;      // 32..35: pole, dark to light
constexpr int kBall = 36;      // 36..39: finial, dark to light
constexpr int kGrass = 40;     // 40..47: grass, dark to light
constexpr int kRed = 64;       // 64..127: red cloth, dark to light
constexpr int kBlue = 128;     // 128..191: blue cloth, dark to light
constexpr int kWhite = 192;    // 192..255: white emblem, dark to light
constexpr int kRamp = 64;

Rgb Mix(Rgb a, Rgb b, double t) {
  auto m = [t](int x, int y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

}  // namespace

std::vector<Rgb> FlagPalette() {
  std::vector<Rgb> p(256, Rgb{0, 0, 0});
  for (int i = 0; i < 32; ++i) p[kSky + i] = Mix({120, 170, 225}, {220, 234, 248}, i / 31.0);
  for (int i = 0; i < 4; ++i) p[kPole + i] = Mix({60, 60, 66}, {200, 200, 210}, i / 3.0);
  for (int i = 0; i < 4; ++i) p[kBall + i] = Mix({140, 100, 20}, {255, 225, 110}, i / 3.0);
  for (int i = 0; i < 8; ++i) p[kGrass + i] = Mix({30, 90, 30}, {110, 180, 80}, i / 7.0);
  for (int i = 0; i < kRamp; ++i) {
    const double t = i / double(kRamp - 1);
    p[kRed + i] = Mix({90, 8, 8}, {250, 60, 50}, t);
    p[kBlue + i] = Mix({8, 20, 90}, {70, 120, 250}, t);
    p[kWhite + i] = Mix({150, 150, 160}, {255, 255, 255}, t);
  }
  for (int i = 48; i < 64; ++i) p[i] = Mix({0, 0, 0}, {255, 255, 255}, (i - 48) / 15.0);
  return p;
}

IndexedImage DrawFlag(FlagColour colour, int frame) {
  IndexedImage img;
  img.width = kFlagWidth;
  img.height = kFlagHeight;
  img.palette = FlagPalette();
  img.pixels.assign(kFlagWidth * kFlagHeight, 0);
  auto put = [&img](int x, int y, int index) {
    if (x >= 0 && x < img.width && y >= 0 && y < img.height)
      img.pixels[y * img.width + x] = static_cast<std::uint8_t>(index);
  };

  for (int y = 0; y < kFlagHeight; ++y)
    for (int x = 0; x < kFlagWidth; ++x) put(x, y, kSky + y * 32 / kFlagHeight);

  // Grass: a low mound along the bottom.
  for (int x = 0; x < kFlagWidth; ++x) {
    const double dx = (x - 30) / 60.0;
    const int top = 112 + static_cast<int>(std::lround(8 * dx * dx));
    for (int y = top; y < kFlagHeight; ++y) put(x, y, kGrass + Clamp(7 - (y - top) / 2 - (x % 7 == 0), 0, 7));
  }

  // Pole with a round finial, lit from the left.
  constexpr int kPoleX = 14, kPoleTop = 10, kPoleBottom = 120;
  constexpr int kPoleShade[] = {1, 3, 2, 1, 0};
  for (int y = kPoleTop; y < kPoleBottom; ++y)
    for (int i = 0; i < 5; ++i) put(kPoleX + i, y, kPole + kPoleShade[i]);
  for (int y = 2; y < 12; ++y)
    for (int x = kPoleX - 3; x < kPoleX + 8; ++x) {
      const double dx = x + 0.5 - (kPoleX + 2.5), dy = y + 0.5 - 7.0;
      const double r = std::sqrt(dx * dx + dy * dy);
      if (r <= 4.6) put(x, y, kBall + Clamp(static_cast<int>(3.6 - (dx + dy + 4.5) / 3.0), 0, 3));
    }

  // Cloth: fixed at the pole, a travelling wave that grows towards the free
  // end; the slope of the wave gives the light on the folds.
  constexpr int kClothX = kPoleX + 5, kClothW = 64, kClothTop = 14, kClothH = 42;
  const double phase = 2 * kPi * frame / kFlagFrames;
  const int base = colour == FlagColour::Red ? kRed : kBlue;
  for (int x = kClothX; x < kClothX + kClothW && x < kFlagWidth; ++x) {
    const double u = (x - kClothX) / double(kClothW);
    const double wave = 2 * kPi * 1.5 * u - phase;
    const double lift = 6.0 * u * std::sin(wave);
    const double light = 0.62 + 0.38 * std::cos(wave) * std::min(1.0, 4 * u + 0.3);
    const double sag = 3.0 * u;  // the free end hangs a little
    const int top = kClothTop + static_cast<int>(std::lround(lift + sag));
    const int height = kClothH - static_cast<int>(std::lround(2.0 * u));
    for (int y = top; y < top + height; ++y) {
      const double v = (y - top) / double(height);
      // Emblem: a white ring in the middle of the cloth.
      const double ex = (u - 0.42) * kClothW / height, ey = v - 0.5;
      const double r = std::sqrt(ex * ex + ey * ey);
      const bool emblem = r > 0.17 && r < 0.29;
      const double edge = (v < 0.06 || v > 0.94) ? 0.85 : 1.0;
      const int shade = Clamp(static_cast<int>(light * edge * (kRamp - 1)), 0, kRamp - 1);
      put(x, y, (emblem ? kWhite : base) + shade);
    }
  }
  return img;
}

IndexedImage DrawIcon(int size) {
  // The 16 colours of the classic palette.
  enum { Black, DarkRed, DarkGreen, Olive, Navy, Purple, Teal, Silver,
         Grey, Red, Green, Yellow, Blue, Magenta, Cyan, White };
  IndexedImage img;
  img.width = size;
  img.height = size;
  img.palette = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                 {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                 {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                 {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  img.pixels.assign(size * size, Black);
  img.transparent.assign(size * size, true);

  // Drawn on a 32 x 32 grid and sampled at the centre of each pixel: a red
  // flag and a blue flag side by side on their poles, on grass.
  auto flag = [](int X, int Y, int poleX, int light, int dark) -> int {
    if (X >= poleX && X < poleX + 2 && Y >= 3 && Y < 29) return X == poleX ? Silver : Grey;
    if (X >= poleX && X < poleX + 2 && Y >= 1 && Y < 3) return Yellow;
    if (X >= poleX + 2 && X < poleX + 13) {
      const double s = std::sin((X - poleX - 2) * 0.7);
      const int dy = static_cast<int>(std::lround(1.4 * s));
      if (Y >= 4 + dy && Y < 14 + dy) return std::cos((X - poleX - 2) * 0.7) < -0.3 ? dark : light;
    }
    return -1;
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int X = (2 * x + 1) * 32 / (2 * size), Y = (2 * y + 1) * 32 / (2 * size);
      int c = flag(X, Y, 2, Red, DarkRed);
      if (c < 0) c = flag(X, Y, 17, Blue, Navy);
      if (c < 0 && Y >= 28 && X >= 1 && X < 31) c = Y == 28 ? Green : DarkGreen;
      if (c >= 0) {
        img.pixels[y * size + x] = static_cast<std::uint8_t>(c);
        img.transparent[y * size + x] = false;
      }
    }
  return img;
}

}  // namespace artgen
