/*
 * Parses an in-memory RIFF AVI image into 32-bit frames. Load checks the RIFF/AVI header and hands
 * the body to a Reader. The Reader's Walk steps through the chunks in file order, recursing into
 * LIST chunks, and passes the stream header, the video format and each frame chunk to the matching
 * member. Format has to come first, because AddFrame maps pixel indices through the palette and
 * size that Format stored. Load clears the clip first and fills it only when the walk succeeds
 * with a format and at least one frame.
 */
#include "framework/qt/AviClip.h"

#include <cstring>

namespace fw {

namespace {

// These caps keep the header's numbers from making the reader allocate or recurse without bound: a
// side of at most kMaxSide pixels, at most kMaxFrames frames, and LIST nesting no deeper than
// kMaxDepth.
constexpr int kMaxSide = 4096;
constexpr std::size_t kMaxFrames = 100000;
constexpr int kMaxDepth = 4;

// Little-endian reads, which is how RIFF stores its numbers; the callers check that the bytes lie
// inside the data.
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
bool Is(const unsigned char* p, const char* fourcc) { return std::memcmp(p, fourcc, 4) == 0; }

struct Reader {
  std::uint32_t usPerFrame = 0;
  bool inVideo = false;
  bool haveFormat = false;
  int width = 0, height = 0;  // height < 0: top-down rows
  std::uint32_t palette[256] = {};
  std::vector<std::vector<std::uint32_t>> frames;

  bool Walk(const unsigned char* p, std::size_t size, int depth) {
    if (depth > kMaxDepth) return false;
    std::size_t at = 0;
    // Each chunk is an 8-byte header (a four-character id and a 32-bit length) followed by its
    // body; a length that runs past the remaining bytes fails the whole load.
    while (size - at >= 8) {
      const unsigned char* id = p + at;
      std::uint32_t len = U32(p + at + 4);
      if (len > size - at - 8) return false;
      const unsigned char* body = p + at + 8;
      if (Is(id, "LIST")) {
        if (len < 4) return false;
        // A LIST body starts with its four-byte list type, which is skipped here before its
        // sub-chunks are walked one level deeper.
        if (!Walk(body + 4, len - 4, depth + 1)) return false;
      } else if (Is(id, "avih")) {
        if (len >= 4) usPerFrame = U32(body);
      } else if (Is(id, "strh")) {
        // Each stream header decides whether the next strf belongs to a video stream, and only the
        // first video format is kept.
        inVideo = len >= 4 && Is(body, "vids");
      } else if (Is(id, "strf")) {
        if (inVideo && !haveFormat && !Format(body, len)) return false;
      } else if (haveFormat && (id[2] == 'd' && (id[3] == 'b' || id[3] == 'c'))) {
        if (!AddFrame(body, len)) return false;
      }
      // Bodies are padded to an even length, so a 5-byte body advances at by 8 + 5 + 1 = 14; a pad
      // byte past the end ends the walk.
      at += 8 + static_cast<std::size_t>(len) + (len & 1);
      if (at > size) break;
    }
    return true;
  }

  // The strf body is a bitmap info header: size at offset 0, width 4, height 8, bit count 14,
  // compression 16, colours used 32, then a palette of four-byte entries in blue, green, red
  // order.
  bool Format(const unsigned char* b, std::uint32_t len) {
    if (len < 40) return false;
    std::uint32_t headerSize = U32(b);
    auto w = static_cast<std::int32_t>(U32(b + 4));
    auto h = static_cast<std::int32_t>(U32(b + 8));
    std::uint16_t bits = U16(b + 14);
    std::uint32_t compression = U32(b + 16);
    std::uint32_t used = U32(b + 32);
    if (bits != 8 || compression != 0) return false;
    if (w <= 0 || w > kMaxSide || h == 0 || h < -kMaxSide || h > kMaxSide) return false;
    if (headerSize < 40 || headerSize > len) return false;
    // A colours-used value of 0 means a full palette, and the entries read are also limited to
    // what the chunk holds: len 1064 with a 40-byte header gives (1064 − 40) / 4 = 256 entries.
    // Entries not given stay opaque black.
    if (used == 0 || used > 256) used = 256;
    std::size_t colors = (len - headerSize) / 4;
    if (colors > used) colors = used;
    for (std::size_t i = 0; i < colors; ++i) {
      const unsigned char* q = b + headerSize + i * 4;
      palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(q[2]) << 16) |
                   (static_cast<std::uint32_t>(q[1]) << 8) | q[0];
    }
    for (std::size_t i = colors; i < 256; ++i) palette[i] = 0xFF000000u;
    width = w;
    height = h;
    haveFormat = true;
    return true;
  }

  bool AddFrame(const unsigned char* b, std::uint32_t len) {
    if (frames.size() >= kMaxFrames) return false;
    int rows = height < 0 ? -height : height;
    // Source rows are padded to a multiple of four bytes, so width 5 gives stride 8.
    std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~static_cast<std::size_t>(3);
    if (len < stride * rows) return false;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * rows);
    for (int y = 0; y < rows; ++y) {
      // A bottom-up source (positive height) is read from its last row, so output row 0 is the top
      // row either way.
      const unsigned char* src = b + stride * (height < 0 ? y : rows - 1 - y);
      std::uint32_t* dst = px.data() + static_cast<std::size_t>(y) * width;
      for (int x = 0; x < width; ++x) dst[x] = palette[src[x]];
    }
    frames.push_back(std::move(px));
    return true;
  }
};

}  // namespace

bool AviClip::Load(const unsigned char* data, std::size_t size) {
  frames_.clear();
  width_ = height_ = 0;
  usPerFrame_ = 0;
  if (!data || size < 12 || !Is(data, "RIFF") || !Is(data + 8, "AVI ")) return false;
  std::size_t riff = U32(data + 4);
  std::size_t body = riff >= 4 && riff - 4 <= size - 12 ? riff - 4 : size - 12;
  Reader r;
  if (!r.Walk(data + 12, body, 0) || !r.haveFormat || r.frames.empty()) return false;
  width_ = r.width;
  height_ = r.height < 0 ? -r.height : r.height;
  usPerFrame_ = r.usPerFrame ? r.usPerFrame : 100000;
  frames_ = std::move(r.frames);
  return true;
}

}  // namespace fw
