/*
 * Checks the binary art resources returned by fw::FindBinaryResource by parsing their bytes
 * directly. A small recursive RIFF walker fills an AviFacts record for each AVI clip, and the
 * bitmap and icon tests read BMP and ICO header fields at fixed little-endian offsets after
 * asserting the resource is long enough. The last test expects lookups with an unknown type, an
 * unknown id or a null type to give null.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/Template.h"

namespace {

// Builds the value byte by byte, so host byte order and alignment do not matter; the top byte is
// widened before the 24-bit shift so it is not shifted as a signed int. Bytes 28 00 00 00 give 40.
std::uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// A fixed four bytes, so no terminator is needed; "RIFF", "LIST" and the space-padded "AVI "
// compare as plain strings.
std::string Cc(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p), 4); }

// What a small RIFF walker finds in an AVI clip.
struct AviFacts {
  std::string form;
  std::uint32_t usPerFrame = 0, totalFrames = 0, streams = 0, width = 0, height = 0, flags = 0;
  std::string streamType;
  std::uint32_t scale = 0, rate = 0, length = 0;
  std::int32_t bmWidth = 0, bmHeight = 0;
  std::uint16_t bitCount = 0;
  // Starts at all ones rather than zero, so a clip with no strf chunk fails the check for
  // compression 0.
  std::uint32_t compression = ~0u, colours = 0;
  std::vector<std::uint32_t> frameSizes;
  std::vector<std::vector<unsigned char>> frames;
  std::uint32_t indexEntries = 0;
  bool sound = true;  // every chunk lies inside its parent
};

// Each chunk is an id, a 32-bit size and a body padded to even length; LIST chunks are entered
// recursively, so nested lists are read in the same pass.
void Walk(const unsigned char* p, std::size_t n, AviFacts& f) {
  std::size_t at = 0;
  while (at + 8 <= n) {
    const std::string id = Cc(p + at);
    const std::uint32_t size = U32(p + at + 4);
    // Written as a subtraction because the loop guarantees at + 8 <= n; the sum at + 8 + size
    // could wrap for a huge size.
    if (size > n - at - 8) {
      f.sound = false;
      return;
    }
    const unsigned char* body = p + at + 8;
    if (id == "LIST") {
      // Skips the list's four-byte type code; after the recursion the parent loop steps past the
      // whole list.
      Walk(body + 4, size - 4, f);
    } else if (id == "avih" && size >= 40) {
      f.usPerFrame = U32(body);
      f.flags = U32(body + 12);
      f.totalFrames = U32(body + 16);
      f.streams = U32(body + 24);
      f.width = U32(body + 32);
      f.height = U32(body + 36);
    } else if (id == "strh" && size >= 36) {
      f.streamType = Cc(body);
      f.scale = U32(body + 20);
      f.rate = U32(body + 24);
      f.length = U32(body + 32);
    } else if (id == "strf" && size >= 40) {
      f.bmWidth = static_cast<std::int32_t>(U32(body + 4));
      f.bmHeight = static_cast<std::int32_t>(U32(body + 8));
      f.bitCount = U16(body + 14);
      f.compression = U32(body + 16);
      f.colours = U32(body + 32);
      if (size < 40 + 4 * f.colours) f.sound = false;
    } else if (id == "00db") {
      f.frameSizes.push_back(size);
      f.frames.emplace_back(body, body + size);
    } else if (id == "idx1") {
      // Index entries are 16 bytes each, so 176 bytes give 11.
      f.indexEntries = size / 16;
    }
    // An odd size is followed by one pad byte: a size of 11 advances 8 + 11 + 1 = 20.
    at += 8 + size + (size & 1);
  }
}

AviFacts ReadAvi(const fw::BinaryResource* r) {
  AviFacts f;
  // The RIFF size counts everything after its first 8 bytes; the 12-byte minimum also covers the
  // reads of the form code at offset 8.
  if (r->size < 12 || Cc(r->data) != "RIFF" || U32(r->data + 4) != r->size - 8) {
    f.sound = false;
    return f;
  }
  f.form = Cc(r->data + 8);
  Walk(r->data + 12, r->size - 12, f);
  return f;
}

TEST(ResArt, AnimationsAreUncompressedRiffAviOfElevenFrames) {
  for (int id : {151, 153}) {
    SCOPED_TRACE(id);
    const fw::BinaryResource* r = fw::FindBinaryResource("AVI", id);
    ASSERT_NE(r, nullptr);
    const AviFacts f = ReadAvi(r);
    EXPECT_TRUE(f.sound);
    EXPECT_EQ(f.form, "AVI ");
    EXPECT_EQ(f.usPerFrame, 15385u);
    EXPECT_EQ(f.totalFrames, 11u);
    EXPECT_EQ(f.streams, 1u);
    EXPECT_EQ(f.width, 88u);
    EXPECT_EQ(f.height, 128u);
    EXPECT_TRUE(f.flags & 0x10) << "has an index";
    EXPECT_EQ(f.streamType, "vids");
    EXPECT_EQ(f.length, 11u);
    // The ratio is compared rather than the pair, so any scale and rate giving the same frame
    // duration pass.
    EXPECT_DOUBLE_EQ(double(f.scale) / f.rate, 15385e-6);
    EXPECT_EQ(f.bmWidth, 88);
    EXPECT_EQ(f.bmHeight, 128);
    EXPECT_EQ(f.bitCount, 8);
    EXPECT_EQ(f.compression, 0u);
    EXPECT_EQ(f.colours, 256u);
    // At 8 bits per pixel with a width of 88, already a multiple of 4, rows need no padding: 88 *
    // 128 = 11264 bytes per frame.
    EXPECT_EQ(f.frameSizes, std::vector<std::uint32_t>(11, 88 * 128));
    EXPECT_EQ(f.indexEntries, 11u);
    ASSERT_EQ(f.frames.size(), 11u);
    EXPECT_NE(f.frames[0], f.frames[1]) << "the flag waves";
  }
  EXPECT_NE(ReadAvi(fw::FindBinaryResource("AVI", 151)).frames[0],
            ReadAvi(fw::FindBinaryResource("AVI", 153)).frames[0]);
}

TEST(ResArt, BitmapsAre88By128At256Colours) {
  for (int id : {140, 141}) {
    SCOPED_TRACE(id);
    const fw::BinaryResource* r = fw::FindBinaryResource("BITMAP", id);
    ASSERT_NE(r, nullptr);
    // The 14-byte file header plus the 40-byte info header make 54, which covers every offset read
    // below.
    ASSERT_GE(r->size, 54u);
    const unsigned char* d = r->data;
    EXPECT_EQ(Cc(d).substr(0, 2), "BM");
    EXPECT_EQ(U32(d + 2), r->size);
    EXPECT_EQ(U32(d + 14), 40u);
    EXPECT_EQ(static_cast<std::int32_t>(U32(d + 18)), 88);
    EXPECT_EQ(static_cast<std::int32_t>(U32(d + 22)), 128);
    EXPECT_EQ(U16(d + 28), 8);
    EXPECT_EQ(U32(d + 30), 0u);
    EXPECT_EQ(U32(d + 46), 256u);
    // The pixel data must run exactly to the end of the file: its offset plus 11264 equals the
    // stored size.
    EXPECT_EQ(U32(d + 10) + 88u * 128u, r->size);
  }
}

TEST(ResArt, IconHoldsA32And16PixelImageOf16Colours) {
  const fw::BinaryResource* r = fw::FindBinaryResource("ICON", 128);
  ASSERT_NE(r, nullptr);
  const unsigned char* d = r->data;
  // Six bytes of directory header plus two 16-byte entries.
  ASSERT_GE(r->size, 6u + 2 * 16u);
  EXPECT_EQ(U16(d), 0);
  EXPECT_EQ(U16(d + 2), 1);
  ASSERT_EQ(U16(d + 4), 2);
  const int sizes[] = {32, 16};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(sizes[i]);
    const unsigned char* e = d + 6 + 16 * i;
    EXPECT_EQ(e[0], sizes[i]);
    EXPECT_EQ(e[1], sizes[i]);
    EXPECT_EQ(e[2], 16);
    EXPECT_EQ(U16(e + 6), 4);
    // For 32 pixels: 40 + 64 + 512 + 128 = 744 bytes; for 16: 40 + 64 + 128 + 64 = 296, the 2-byte
    // mask rows padded to 4.
    const std::uint32_t bytes = U32(e + 8), offset = U32(e + 12);
    // Widened to 64 bits so that offset + bytes cannot wrap before the comparison.
    ASSERT_LE(std::uint64_t(offset) + bytes, r->size);
    const unsigned char* img = d + offset;
    EXPECT_EQ(U32(img), 40u);
    EXPECT_EQ(static_cast<std::int32_t>(U32(img + 4)), sizes[i]);
    EXPECT_EQ(static_cast<std::int32_t>(U32(img + 8)), 2 * sizes[i]) << "colour and mask";
    EXPECT_EQ(U16(img + 14), 4);
    // header, 16 colours, 4-bit rows, 1-bit mask rows (rows padded to 4 bytes)
    EXPECT_EQ(bytes, 40u + 64u + sizes[i] * (sizes[i] / 2) + sizes[i] * 4u);
  }
}

// Each lookup misses on one side: an id of another type, an absent icon id, an unknown type, and a
// null type.
TEST(ResArt, UnknownTypeOrIdGivesNothing) {
  EXPECT_EQ(fw::FindBinaryResource("AVI", 140), nullptr);
  EXPECT_EQ(fw::FindBinaryResource("BITMAP", 151), nullptr);
  EXPECT_EQ(fw::FindBinaryResource("ICON", 129), nullptr);
  EXPECT_EQ(fw::FindBinaryResource("WAVE", 151), nullptr);
  EXPECT_EQ(fw::FindBinaryResource(nullptr, 151), nullptr);
}

}  // namespace
