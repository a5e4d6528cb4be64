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

// An APP1 "Exif" payload: a TIFF header in byte order `order` ("II" little,
// "MM" big endian) whose first IFD lies at `ifd` and claims `count` entries,
// followed by the entries in `orientations` (one orientation tag each, a
// SHORT), then by `padding` zero bytes.
std::vector<uint8_t> exifBlock(const char* order, uint32_t ifd, uint16_t count, std::vector<uint16_t> orientations,
                               std::size_t padding = 0) {
  bool little = order[0] == 'I';
  std::vector<uint8_t> bytes = {'E', 'x', 'i', 'f', 0, 0, uint8_t(order[0]), uint8_t(order[1])};
  auto put = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
      int shift = 8 * (little ? i : size - 1 - i);
      bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
  };
  put(42, 2);
  put(ifd, 4);
  put(count, 2);
  for (uint16_t orientation : orientations) {
    put(0x0112, 2);         // tag: orientation
    put(3, 2);              // type: SHORT
    put(1, 4);              // one value...
    put(orientation, 2);    // ...left-aligned in the four value bytes
    put(0, 2);
  }
  bytes.insert(bytes.end(), padding, 0);
  return bytes;
}

TEST_F(PictureLoaderTest, TheExifWalkStaysInsideItsBlockInBothByteOrders) {
  // Orientation 6 turns the stored 8 x 4 picture to 4 x 8; an EXIF block
  // that cannot be read leaves it as stored.
  struct Case {
    const char* name;
    std::vector<uint8_t> app1;
    QSize natural;
  };
  const QSize turned(4, 8), asStored(8, 4);
  const Case cases[] = {
      {"intel order", exifBlock("II", 8, 1, {6}), turned},
      {"motorola order", exifBlock("MM", 8, 1, {6}), turned},
      {"first IFD at 0xFFFFFFFF, intel", exifBlock("II", 0xFFFFFFFF, 1, {6}), asStored},
      {"first IFD at 0xFFFFFFFF, motorola", exifBlock("MM", 0xFFFFFFFF, 1, {6}), asStored},
      {"first IFD at 0xFFFFFFFE, intel", exifBlock("II", 0xFFFFFFFE, 1, {6}), asStored},
      {"first IFD at 0xFFFFFFFE, motorola", exifBlock("MM", 0xFFFFFFFE, 1, {6}), asStored},
      {"first IFD on the last byte", exifBlock("II", 21, 1, {6}), asStored},
      {"first IFD at the end", exifBlock("MM", 22, 1, {6}), asStored},
      {"entry cut short", exifBlock("II", 8, 1, {}, 11), asStored},
      {"count beyond the entries present, tag first", exifBlock("MM", 8, 0xFFFF, {6}), turned},
      {"count beyond the entries present, no tag", exifBlock("II", 8, 0xFFFF, {}, 12), asStored},
      {"orientation out of range", exifBlock("II", 8, 1, {9}), asStored},
  };
  for (const auto& c : cases) {
    auto path = dir_ / "exif.jpg";
    testing::writeJpegWithApp1(path, leftRedRightBlue(8, 4), c.app1);
    LoadedPicture picture = LoadPicture(path.string(), ".jpg");
    EXPECT_EQ(picture.naturalSize, c.natural) << c.name;
    EXPECT_EQ(picture.image.size(), c.natural) << c.name;
  }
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
