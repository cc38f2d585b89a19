/*
 * Turns a binary resource into a QImage, first by letting Qt read the bytes as they are and, if
 * that fails, by treating them as a bitmap without its file header and building that header in
 * front of them.
 */
#include "framework/qt/ImageResource.h"

#include <QByteArray>
#include <cstdint>

#include "framework/core/Template.h"

namespace fw::detail {

// ---- resources ----

QImage LoadImageResource(const char* type, int id) {
  const BinaryResource* r = FindBinaryResource(type, id);
  if (!r || !r->data || r->size == 0) return {};
  QByteArray bytes(reinterpret_cast<const char*>(r->data), static_cast<qsizetype>(r->size));
  QImage img;
  if (img.loadFromData(bytes)) return img;
  // A bitmap resource without its 14-byte file header: add one.
  if (r->size >= 40) {
    auto u32 = [&](std::size_t at) {
      return static_cast<std::uint32_t>(r->data[at]) | (static_cast<std::uint32_t>(r->data[at + 1]) << 8) |
             (static_cast<std::uint32_t>(r->data[at + 2]) << 16) |
             (static_cast<std::uint32_t>(r->data[at + 3]) << 24);
    };
    std::uint32_t headerSize = u32(0);
    std::uint32_t bits = r->data[14] | (r->data[15] << 8);
    std::uint32_t colors = u32(32);
    // A bitmap of 8 bits or fewer that gives no color count has a full palette (8 bits: 256
    // entries); deeper bitmaps get no palette.
    if (colors == 0 && bits <= 8) colors = 1u << bits;
    if (bits > 8) colors = 0;
    // Pixels start after both headers and the 4-byte palette entries: a 40-byte header at 8 bits
    // gives 14 + 40 + 1024 = 1078.
    std::uint32_t offset = 14 + headerSize + colors * 4;
    std::uint32_t total = static_cast<std::uint32_t>(r->size) + 14;
    unsigned char head[14] = {'B', 'M'};
    for (int i = 0; i < 4; ++i) {
      head[2 + i] = static_cast<unsigned char>(total >> (8 * i));
      head[10 + i] = static_cast<unsigned char>(offset >> (8 * i));
    }
    QByteArray withHead(reinterpret_cast<const char*>(head), 14);
    withHead.append(bytes);
    if (img.loadFromData(withHead, "BMP")) return img;
  }
  return {};
}

}  // namespace fw::detail
