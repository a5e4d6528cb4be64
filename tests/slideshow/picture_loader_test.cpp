#include "slideshow/picture_loader.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "files.h"
#include "pictures.h"

namespace lumagrove {
namespace {

using testing::TempDir;

// Colours of a JPEG come back close, not exact.
bool near(QRgb a, QRgb b, int tolerance = 12) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QImage leftRedRightBlue(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::blue);
  QPainter(&image).fillRect(0, 0, w / 2, h, Qt::red);
  return image;
}

class PictureLoaderTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(PictureLoaderTest, JpegAtFullSizeWithoutAHint) {
  testing::writeJpeg(dir_ / "a.jpg", leftRedRightBlue(64, 32));
  LoadedPicture picture = LoadPicture((dir_ / "a.jpg").string(), ".JPG");
  EXPECT_EQ(picture.image.size(), QSize(64, 32));
  EXPECT_EQ(picture.naturalSize, QSize(64, 32));
  EXPECT_EQ(picture.image.format(), QImage::Format_ARGB32);
  EXPECT_TRUE(near(picture.image.pixel(5, 16), qRgb(255, 0, 0)));
  EXPECT_TRUE(near(picture.image.pixel(60, 16), qRgb(0, 0, 255)));
  EXPECT_EQ(qAlpha(picture.image.pixel(5, 16)), 255);
}

TEST_F(PictureLoaderTest, JpegDecodesAtTheSmallestOfOneEighthQuarterHalfAndWholeStillAtLeastTheDrawnSize) {
  testing::writeJpeg(dir_ / "big.jpg", leftRedRightBlue(1600, 1200));
  struct Case {
    QSize drawn;
    QSize decoded;
  };
  const Case cases[] = {{{400, 300}, {400, 300}}, {{401, 300}, {800, 600}}, {{1600, 1200}, {1600, 1200}},
                        {{100, 75}, {200, 150}}, {{900, 10}, {1600, 1200}}, {{800, 600}, {800, 600}}};
  for (const auto& c : cases) {
    LoadedPicture picture =
        LoadPicture((dir_ / "big.jpg").string(), ".jpg", [&](QSize natural) {
          EXPECT_EQ(natural, QSize(1600, 1200));
          return c.drawn;
        });
    EXPECT_EQ(picture.image.size(), c.decoded) << c.drawn.width() << "x" << c.drawn.height();
    EXPECT_EQ(picture.naturalSize, QSize(1600, 1200));
  }
}

TEST_F(PictureLoaderTest, ExifOrientationTurnsPhotosUpright) {
  // Stored 40 x 20, red on the left; orientation 6 means "turn 90 degrees clockwise".
  testing::writeJpeg(dir_ / "turned.jpg", leftRedRightBlue(40, 20), 6);
  LoadedPicture picture = LoadPicture((dir_ / "turned.jpg").string(), ".jpg");
  EXPECT_EQ(picture.naturalSize, QSize(20, 40));
  ASSERT_EQ(picture.image.size(), QSize(20, 40));
  EXPECT_TRUE(near(picture.image.pixel(10, 5), qRgb(255, 0, 0)));   // the left edge is now on top
  EXPECT_TRUE(near(picture.image.pixel(10, 35), qRgb(0, 0, 255)));
  testing::writeJpeg(dir_ / "mirrored.jpg", leftRedRightBlue(40, 20), 2);
  LoadedPicture mirrored = LoadPicture((dir_ / "mirrored.jpg").string(), ".jpg");
  EXPECT_TRUE(near(mirrored.image.pixel(5, 10), qRgb(0, 0, 255)));
}

int gifPattern(int x, int y) { return x == 0 ? 3 : (x + y) % 3; }

TEST_F(PictureLoaderTest, GifFirstFrameWithItsTransparentColour) {
  testing::writeGif(dir_ / "a.gif", 6, 4, gifPattern, 3);
  LoadedPicture picture = LoadPicture((dir_ / "a.gif").string(), ".gif");
  EXPECT_TRUE(picture.isGif);
  EXPECT_EQ(picture.image.size(), QSize(6, 4));
  ASSERT_TRUE(picture.transparentColor);
  EXPECT_EQ(*picture.transparentColor, qRgb(255, 255, 255));
  EXPECT_EQ(picture.image.pixel(1, 0), qRgb(0, 255, 0));  // index 1
  EXPECT_EQ(picture.image.pixel(2, 0), qRgb(0, 0, 255));  // index 2
  EXPECT_EQ(picture.image.pixel(0, 2), qRgb(255, 255, 255));  // transparent pixels keep that colour
  EXPECT_EQ(picture.delayMs, 100);
  testing::writeGif(dir_ / "opaque.gif", 6, 4, gifPattern, -1);
  EXPECT_FALSE(LoadPicture((dir_ / "opaque.gif").string(), ".GIF").transparentColor);
}

TEST_F(PictureLoaderTest, QtReadsPngBmpTiffAndIcoByExtension) {
  QImage image = leftRedRightBlue(16, 8);
  for (const char* extension : {".png", ".bmp", ".tiff", ".ico"}) {
    auto path = dir_ / (std::string("p") + extension);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), extension + 1)) << extension;
    LoadedPicture picture = LoadPicture(path.string(), extension);
    EXPECT_EQ(picture.image.size(), QSize(16, 8)) << extension;
    EXPECT_EQ(picture.image.pixel(1, 1), qRgb(255, 0, 0)) << extension;
  }
}

TEST_F(PictureLoaderTest, WhatIsNoPictureFails) {
  testing::writeText(dir_ / "notes.jpg", "this is a text file, not a picture");
  EXPECT_THROW(LoadPicture((dir_ / "notes.jpg").string(), ".jpg"), PictureError);
  testing::writeText(dir_ / "notes.png", "this is a text file, not a picture");
  EXPECT_THROW(LoadPicture((dir_ / "notes.png").string(), ".png"), PictureError);
  testing::writeText(dir_ / "notes.gif", "GIF89a but nothing after");
  EXPECT_THROW(LoadPicture((dir_ / "notes.gif").string(), ".gif"), PictureError);
  EXPECT_THROW(LoadPicture((dir_ / "missing.jpg").string(), ".jpg"), PictureError);
  EXPECT_THROW(LoadPicture((dir_ / "notes.png").string(), ".txt"), PictureError);  // no reader
  EXPECT_THROW(LoadPicture((dir_ / "notes.png").string(), ".wmf"), PictureError);
}

TEST_F(PictureLoaderTest, DecompressionBombsAreRefusedBeforeDecoding) {
  testing::writeLyingPngHeader(dir_ / "bomb.png", 20000, 20000);  // 400 megapixels
  EXPECT_THROW(LoadPicture((dir_ / "bomb.png").string(), ".png"), PictureError);
  // A real small JPEG whose frame header claims 60000 x 60000.
  testing::writeJpeg(dir_ / "bomb.jpg", leftRedRightBlue(16, 16));
  auto bytes = testing::readBytes(dir_ / "bomb.jpg");
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {  // start of frame: height and width follow
      bytes[i + 5] = 0xEA, bytes[i + 6] = 0x60, bytes[i + 7] = 0xEA, bytes[i + 8] = 0x60;
      break;
    }
  }
  testing::writeBytes(dir_ / "bomb.jpg", bytes);
  EXPECT_THROW(LoadPicture((dir_ / "bomb.jpg").string(), ".jpg"), PictureError);
}

}  // namespace
}  // namespace lumagrove
