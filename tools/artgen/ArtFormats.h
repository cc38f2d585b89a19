// File forms of the art: a .bmp file (8-bit palette), an .ico file of 4-bit
// images with masks, and an uncompressed RIFF AVI clip of 8-bit frames
// ('00db' chunks, one palette in the stream format, an idx1 index).
// All multi-byte values are little-endian; rows are stored bottom-up.
#pragma once

#include <cstdint>
#include <vector>

#include "ArtImages.h"

namespace artgen {

using Bytes = std::vector<std::uint8_t>;

Bytes EncodeBmp(const IndexedImage& image);
Bytes EncodeIco(const std::vector<IndexedImage>& images);
Bytes EncodeAvi(const std::vector<IndexedImage>& frames, std::uint32_t microSecPerFrame);

}  // namespace artgen
