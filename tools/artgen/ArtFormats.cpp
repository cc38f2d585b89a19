/*
 * Turns IndexedImage pictures into byte vectors in three file forms. Put16, Put32 and PutFourCc
 * append little-endian values and codes. PutInfoHeader writes the 40-byte bitmap header and
 * palette that all three encoders share, and PutPixels8 appends 8-bit rows bottom-up, padded to a
 * 4-byte stride. EncodeAvi reserves each chunk size when a list opens and patches it when the list
 * closes, so lists close innermost first.
 */
#include "ArtFormats.h"

#include <cstring>

namespace artgen {

namespace {

// Takes a 32-bit value but writes only its low 16 bits, low byte first.
void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutFourCc(Bytes& out, const char* cc) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(cc[i]));
}

void Patch32(Bytes& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xFF;
}

// Rows round up to whole 32-bit words: width 5 at 4 bits is 20 bits, one word, 4 bytes; width 88
// at 8 bits gives 88.
std::uint32_t RowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// BITMAPINFOHEADER, then the palette as blue, green, red, 0.
void PutInfoHeader(Bytes& out, const IndexedImage& img, int bits, int storedHeight,
                   std::uint32_t imageSize, int colours) {
  Put32(out, 40);
  Put32(out, img.width);
  // Icons pass twice the height here, as their data holds the colour rows and then the mask rows.
  Put32(out, storedHeight);
  Put16(out, 1);      // planes
  Put16(out, bits);
  Put32(out, 0);      // uncompressed
  Put32(out, imageSize);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, colours);
  Put32(out, 0);
  for (int i = 0; i < colours; ++i) {
    // Entries past the image's own palette are written black, so the table always holds exactly
    // colours entries.
    const Rgb c = i < static_cast<int>(img.palette.size()) ? img.palette[i] : Rgb{0, 0, 0};
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
}

void PutPixels8(Bytes& out, const IndexedImage& img) {
  const std::uint32_t stride = RowBytes(img.width, 8);
  for (int y = img.height - 1; y >= 0; --y) {
    const std::uint8_t* row = &img.pixels[y * img.width];
    out.insert(out.end(), row, row + img.width);
    out.insert(out.end(), stride - img.width, 0);
  }
}

}  // namespace

Bytes EncodeBmp(const IndexedImage& img) {
  const std::uint32_t imageSize = RowBytes(img.width, 8) * img.height;
  // Pixels start after the 14-byte file header, the 40-byte info header and the 256-entry palette:
  // 1078 bytes.
  const std::uint32_t offset = 14 + 40 + 256 * 4;
  Bytes out = {'B', 'M'};
  Put32(out, offset + imageSize);
  Put32(out, 0);
  Put32(out, offset);
  PutInfoHeader(out, img, 8, img.height, imageSize, 256);
  PutPixels8(out, img);
  return out;
}

Bytes EncodeIco(const std::vector<IndexedImage>& images) {
  Bytes out;
  Put16(out, 0);
  Put16(out, 1);  // icon
  Put16(out, static_cast<std::uint32_t>(images.size()));
  std::vector<Bytes> bodies;
  // Bodies are built first, because the directory written before them needs each body's size and
  // offset.
  for (const IndexedImage& img : images) {
    const std::uint32_t xorStride = RowBytes(img.width, 4), andStride = RowBytes(img.width, 1);
    Bytes b;
    PutInfoHeader(b, img, 4, 2 * img.height, (xorStride + andStride) * img.height, 16);
    for (int y = img.height - 1; y >= 0; --y) {
      Bytes row(xorStride, 0);
      // Two pixels a byte, even x in the high nibble: index 9 at x=0 and index 4 at x=1 give 0x94.
      for (int x = 0; x < img.width; ++x)
        row[x / 2] |= (img.pixels[y * img.width + x] & 0x0F) << (x % 2 ? 0 : 4);
      b.insert(b.end(), row.begin(), row.end());
    }
    for (int y = img.height - 1; y >= 0; --y) {
      Bytes row(andStride, 0);
      // A set bit marks a transparent pixel, leftmost pixel in the top bit: x=10 sets 0x20 in byte
      // 1; an empty transparent vector leaves every pixel opaque.
      for (int x = 0; x < img.width; ++x)
        if (!img.transparent.empty() && img.transparent[y * img.width + x]) row[x / 8] |= 0x80 >> (x % 8);
      b.insert(b.end(), row.begin(), row.end());
    }
    bodies.push_back(std::move(b));
  }
  // The first body starts after the 6-byte header and a 16-byte entry per image: two images give
  // 38.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    out.push_back(images[i].width & 0xFF);   // 0 would mean 256
    out.push_back(images[i].height & 0xFF);
    out.push_back(16);                       // colours
    out.push_back(0);
    Put16(out, 1);                           // planes
    Put16(out, 4);                           // bits per pixel
    Put32(out, static_cast<std::uint32_t>(bodies[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(bodies[i].size());
  }
  for (const Bytes& b : bodies) out.insert(out.end(), b.begin(), b.end());
  return out;
}

Bytes EncodeAvi(const std::vector<IndexedImage>& frames, std::uint32_t microSecPerFrame) {
  // Frames must not be empty, and every frame is written at the first one's size and palette;
  // microSecPerFrame must not be 0, as it divides.
  const IndexedImage& first = frames.front();
  const std::uint32_t frameSize = RowBytes(first.width, 8) * first.height;
  const std::uint32_t count = static_cast<std::uint32_t>(frames.size());
  Bytes out;
  auto openList = [&out](const char* id, const char* type) {
    PutFourCc(out, id);
    const std::size_t at = out.size();
    Put32(out, 0);
    PutFourCc(out, type);
    return at;
  };
  // The patched size counts everything after the size field, the list type included.
  auto close = [&out](std::size_t at) { Patch32(out, at, static_cast<std::uint32_t>(out.size() - at - 4)); };

  const std::size_t riff = openList("RIFF", "AVI ");
  const std::size_t hdrl = openList("LIST", "hdrl");
  PutFourCc(out, "avih");
  Put32(out, 56);
  Put32(out, microSecPerFrame);
  // Bytes per second, computed in 64 bits: an 88x128 frame (11264 bytes) at 100000 microseconds
  // gives 112640.
  Put32(out, static_cast<std::uint32_t>(std::uint64_t(frameSize) * 1000000 / microSecPerFrame));
  Put32(out, 0);     // padding granularity
  Put32(out, 0x10);  // AVIF_HASINDEX
  Put32(out, count);
  Put32(out, 0);     // initial frames
  Put32(out, 1);     // streams
  Put32(out, frameSize);
  Put32(out, first.width);
  Put32(out, first.height);
  for (int i = 0; i < 4; ++i) Put32(out, 0);

  const std::size_t strl = openList("LIST", "strl");
  PutFourCc(out, "strh");
  Put32(out, 56);
  PutFourCc(out, "vids");
  PutFourCc(out, "DIB ");
  Put32(out, 0);                  // flags
  Put16(out, 0);                  // priority
  Put16(out, 0);                  // language
  Put32(out, 0);                  // initial frames
  Put32(out, microSecPerFrame);   // scale / rate = seconds a frame
  Put32(out, 1000000);
  Put32(out, 0);                  // start
  Put32(out, count);              // length in frames
  Put32(out, frameSize);
  Put32(out, 0xFFFFFFFF);         // quality: default
  Put32(out, 0);                  // sample size: varies
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, first.width);
  Put16(out, first.height);
  PutFourCc(out, "strf");
  Put32(out, 40 + 256 * 4);
  PutInfoHeader(out, first, 8, first.height, frameSize, 256);
  close(strl);
  close(hdrl);

  const std::size_t movi = openList("LIST", "movi");
  std::vector<std::uint32_t> offsets;
  for (const IndexedImage& f : frames) {
    // Index offsets count from the 'movi' code just after the list's size field, so the first
    // frame is at 4.
    offsets.push_back(static_cast<std::uint32_t>(out.size() - (movi + 4)));
    PutFourCc(out, "00db");
    Put32(out, frameSize);
    PutPixels8(out, f);
  }
  close(movi);

  PutFourCc(out, "idx1");
  Put32(out, 16 * count);
  for (std::uint32_t off : offsets) {
    PutFourCc(out, "00db");
    Put32(out, 0x10);  // key frame
    Put32(out, off);
    Put32(out, frameSize);
  }
  // Patched last so the RIFF size covers the index too.
  close(riff);
  return out;
}

}  // namespace artgen
