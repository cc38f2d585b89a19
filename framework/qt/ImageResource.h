// Private to the layer: images from the program's binary resources.
#pragma once

#include <QImage>

namespace fw::detail {

// Reads an image resource (BMP with or without its file header, ICO, PNG...).
QImage LoadImageResource(const char* type, int id);

}  // namespace fw::detail
