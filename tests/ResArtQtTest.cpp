// The art in the form the Qt face of the layer loads it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include "framework/core/Template.h"

namespace {

// Copies the resource into a QByteArray. An unknown type or id yields an empty array, so the
// decode checks fail instead of reading through a null pointer.
QByteArray Bytes(const char* type, int id) {
  const fw::BinaryResource* r = fw::FindBinaryResource(type, id);
  return r ? QByteArray(reinterpret_cast<const char*>(r->data), static_cast<qsizetype>(r->size)) : QByteArray();
}

TEST(ResArtQt, BitmapsAndIconDecode) {
  int argc = 1;
  char name[] = "ResArtQtTest";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);

  // Both bitmaps must decode as 88×128 images with an 8-bit palette.
  for (int id : {140, 141}) {
    QImage img = QImage::fromData(Bytes("BITMAP", id), "BMP");
    ASSERT_FALSE(img.isNull()) << id;
    EXPECT_EQ(img.size(), QSize(88, 128)) << id;
    EXPECT_EQ(img.format(), QImage::Format_Indexed8) << id;
  }

  QByteArray ico = Bytes("ICON", 128);
  QBuffer buffer(&ico);
  buffer.open(QIODevice::ReadOnly);
  // The format is named because the reader works on an in-memory buffer with no file name to go
  // by.
  QImageReader reader(&buffer, "ico");
  ASSERT_EQ(reader.imageCount(), 2);
  std::vector<QSize> sizes;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(reader.jumpToImage(i));
    QImage img = reader.read();
    ASSERT_FALSE(img.isNull()) << reader.errorString().toStdString();
    sizes.push_back(img.size());
    EXPECT_TRUE(img.hasAlphaChannel()) << "the mask makes the corners transparent";
    // The top-left pixel of each image must be fully transparent.
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
  }
  // The icon holds the 32×32 image first and the 16×16 one second.
  EXPECT_EQ(sizes, (std::vector<QSize>{QSize(32, 32), QSize(16, 16)}));
}

}  // namespace
