// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/picture_loader.h"
#include "slideshow/picture_readers.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include "base/stop_request.h"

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

TEST(GifCanvasTest, TheLogicalScreenUnlessTheFramesCoverLittleOfIt) {
  struct Case {
    const char* name;
    QSize screen;
    std::vector<QRect> frames;
    QRect canvas;
  };
  const Case cases[] = {
      {"one frame fills the screen", {40, 20}, {{0, 0, 40, 20}}, {0, 0, 40, 20}},
      {"a small frame on a huge screen", {10000, 10000}, {{0, 0, 1, 1}}, {0, 0, 1, 1}},
      {"two frames apart, a tenth of the screen", {100, 100}, {{10, 10, 5, 5}, {30, 40, 10, 2}}, {0, 0, 100, 100}},
      {"frames leaving a strip of the screen empty", {300, 100}, {{200, 0, 100, 100}, {0, 0, 150, 50}},
       {0, 0, 300, 100}},
      {"frames on a sixteenth of the screen", {160, 160}, {{0, 0, 40, 40}}, {0, 0, 160, 160}},
      {"frames on less than a sixteenth", {160, 160}, {{0, 0, 40, 39}}, {0, 0, 40, 39}},
      {"a frame reaching past the screen", {50, 50}, {{40, 45, 30, 30}}, {40, 45, 10, 5}},
      {"a frame wholly off the screen counts for nothing", {50, 50}, {{5, 5, 2, 2}, {60, 60, 5, 5}}, {5, 5, 2, 2}},
      {"an empty frame counts for nothing", {50, 50}, {{5, 5, 2, 2}, {40, 40, 0, 3}}, {5, 5, 2, 2}},
      {"no frame on the screen", {50, 50}, {{50, 0, 5, 5}}, {}},
      {"no frames", {50, 50}, {}, {}},
      {"a screen side of 0 clips nothing", {0, 50}, {{1000, 40, 20, 20}}, {1000, 40, 20, 10}},
  };
  for (const auto& c : cases) EXPECT_EQ(GifCanvasRect({c.screen, c.frames}), c.canvas) << c.name;
}

TEST_F(PictureLoaderTest, AGifCoversWhatItsFramesCoverWithTheFirstFrameInItsPlace) {
  // Screen 100 x 80; frame 0 green at (20, 10, 4 x 3), frame 1 blue at (30, 30, 2 x 2).
  auto path = dir_ / "frames.gif";
  testing::writeGifFrames(path, {100, 80}, {{{20, 10, 4, 3}, 1}, {{30, 30, 2, 2}, 2}});
  GifLayout layout = ReadGifLayout(path.string());
  EXPECT_EQ(layout.screen, QSize(100, 80));
  EXPECT_EQ(layout.frames, (std::vector<QRect>{{20, 10, 4, 3}, {30, 30, 2, 2}}));
  LoadedPicture picture = LoadPicture(path.string(), ".gif");
  ASSERT_EQ(picture.image.size(), QSize(12, 22));  // (20, 10) to (32, 32)
  EXPECT_EQ(picture.naturalSize, QSize(12, 22));
  EXPECT_EQ(picture.image.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(picture.image.pixel(3, 2), qRgb(0, 255, 0));
  EXPECT_EQ(picture.image.pixel(4, 2), qRgb(255, 0, 0));  // not frame 0's: the background colour (index 0)
  EXPECT_EQ(picture.image.pixel(11, 21), qRgb(255, 0, 0));
}

TEST_F(PictureLoaderTest, AGifWhoseLaterFrameIsCutShortStillShowsItsFirstFrame) {
  auto path = dir_ / "cut.gif";
  testing::writeGifFrames(path, {100, 80}, {{{20, 10, 4, 3}, 1}, {{30, 30, 20, 20}, 2}});
  auto bytes = testing::readBytes(path);
  bytes.resize(bytes.size() - 6);  // into the second frame's pixels
  testing::writeBytes(path, bytes);
  EXPECT_EQ(ReadGifLayout(path.string()).frames.size(), 2u);  // its descriptor came before the cut
  LoadedPicture picture = LoadPicture(path.string(), ".gif");
  EXPECT_EQ(picture.image.size(), QSize(100, 80));  // its frames cover enough of the screen: all of it
  EXPECT_EQ(picture.image.pixel(20, 10), qRgb(0, 255, 0));
  EXPECT_EQ(picture.image.pixel(0, 0), qRgb(255, 0, 0));  // the background colour (index 0)
}

TEST_F(PictureLoaderTest, AGifWithNoFrameOnItsScreenFails) {
  testing::writeGifFrames(dir_ / "off.gif", {10, 10}, {{{20, 20, 2, 2}, 1}});
  EXPECT_THROW(LoadPicture((dir_ / "off.gif").string(), ".gif"), PictureError);
}

// What one load did in a child process of its own: the child's address
// space at its peak is measured from the fork (Linux starts the peak
// afresh there), so an allocation shows even when its pages are never
// touched.
struct IsolatedLoad {
  enum Outcome { Loaded, Refused, OtherError, Crashed } outcome = Crashed;
  int width = 0, height = 0;
  int64_t peakGrowthKb = 0;
};

int64_t statusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::strlen(field)));
  }
  return -1;
}

IsolatedLoad loadInChild(const std::filesystem::path& path, const char* extension) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    IsolatedLoad report;
    int64_t before = statusKb("VmSize:");
    try {
      LoadedPicture picture = LoadPicture(path.string(), extension);
      report = {IsolatedLoad::Loaded, picture.image.width(), picture.image.height()};
    } catch (const PictureError&) {
      report.outcome = IsolatedLoad::Refused;
    } catch (...) {
      report.outcome = IsolatedLoad::OtherError;
    }
    report.peakGrowthKb = statusKb("VmPeak:") - before;
    ssize_t written = ::write(pipeEnds[1], &report, sizeof report);
    ::_exit(written == sizeof report ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  IsolatedLoad report;
  if (::read(pipeEnds[0], &report, sizeof report) != sizeof report) report = {};
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return report;
}

// Far below what any of the claimed sizes would take, far above what a
// small picture and Qt's plugins need.
constexpr int64_t kSmallGrowthKb = 64 * 1024;

TEST_F(PictureLoaderTest, A35ByteGifClaimingAHugeScreenIsAsSmallAsItsFrame) {
  // Screen 10000 x 10000 with a two-colour palette; one 1 x 1 frame of colour 1.
  const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 0x10, 0x27, 0x10, 0x27, 0x80, 0, 0,
                                    0, 0, 0, 0, 0xFF, 0,                                 // black, green
                                    0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,                     // the frame
                                    2, 2, 0x4C, 0x01, 0, 0x3B};  // clear, 1, end of data; trailer
  ASSERT_EQ(gif.size(), 35u);
  testing::writeBytes(dir_ / "tiny.gif", gif);
  LoadedPicture picture = LoadPicture((dir_ / "tiny.gif").string(), ".gif");
  EXPECT_EQ(picture.image.size(), QSize(1, 1));
  EXPECT_EQ(picture.image.pixel(0, 0), qRgb(0, 255, 0));
  IsolatedLoad load = loadInChild(dir_ / "tiny.gif", ".gif");
  EXPECT_EQ(load.outcome, IsolatedLoad::Loaded);
  EXPECT_LT(load.peakGrowthKb, kSmallGrowthKb);
}

TEST_F(PictureLoaderTest, HeadersClaimingHugePicturesAreRefusedBeforeThatMuchIsAllocated) {
  using Writer = void (*)(const std::filesystem::path&, uint32_t, uint32_t);
  struct Format {
    const char* extension;
    Writer write;
  };
  const Format formats[] = {{".png", testing::writeLyingPngHeader},
                            {".bmp", testing::writeLyingBmpHeader},
                            {".tif", testing::writeLyingTiffHeader}};
  for (const Format& format : formats) {
    for (uint32_t side : {30000u, 40000u}) {
      auto path = dir_ / (std::string("liar") + format.extension);
      format.write(path, side, side);
      std::string name = std::string(format.extension) + " " + std::to_string(side);
      EXPECT_THROW(LoadPicture(path.string(), format.extension), PictureError) << name;
      IsolatedLoad load = loadInChild(path, format.extension);
      EXPECT_EQ(load.outcome, IsolatedLoad::Refused) << name;
      EXPECT_LT(load.peakGrowthKb, kSmallGrowthKb) << name;
    }
  }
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

// The WebP, HEIC and AVIF pictures of fixtures/ (make-phone-pictures.sh).
std::filesystem::path phonePicture(const char* name) {
  return std::filesystem::path(LUMAGROVE_PICTURE_FIXTURES) / name;
}

TEST_F(PictureLoaderTest, WebpHeicAndAvifShowUprightByTheirOwnRotationAndMirror) {
  // Each shows 24 x 16, red above blue, however its pixels are stored.
  struct Case {
    const char* file;
    const char* extension;
    const char* stored;
  };
  const Case cases[] = {
      {"upright.webp", ".webp", "upright, lossless"},
      {"animated.webp", ".WEBP", "two frames, the second all blue: the first is the picture"},
      {"upright.heic", ".heic", "upright, HEVC"},
      {"upright.heic", ".HEIF", "the same under the other name"},
      {"upright.avif", ".avif", "upright, AV1"},
      {"turned.avif", ".avif", "a quarter turn clockwise, irot 1 turning it back"},
      {"mirrored.avif", ".avif", "upside down, imir 0 mirroring it back"},
      {"phone.avif", ".avif", "a quarter turn anticlockwise, irot 3 and an EXIF orientation 6: turned once"},
      {"deep.avif", ".avif", "10 bits a channel"},
  };
  for (const Case& c : cases) {
    const LoadedPicture picture = LoadPicture(phonePicture(c.file).string(), c.extension);
    EXPECT_EQ(picture.naturalSize, QSize(24, 16)) << c.stored;
    ASSERT_EQ(picture.image.size(), QSize(24, 16)) << c.stored;
    EXPECT_EQ(picture.image.format(), QImage::Format_ARGB32) << c.stored;
    for (const QPoint top : {QPoint(1, 1), QPoint(22, 6)}) {
      EXPECT_TRUE(near(picture.image.pixel(top), qRgb(255, 0, 0))) << c.stored << ": " << std::hex << picture.image.pixel(top);
    }
    for (const QPoint bottom : {QPoint(1, 14), QPoint(22, 9)}) {
      EXPECT_TRUE(near(picture.image.pixel(bottom), qRgb(0, 0, 255))) << c.stored << ": " << std::hex << picture.image.pixel(bottom);
    }
    EXPECT_EQ(qAlpha(picture.image.pixel(12, 8)), 255) << c.stored;
  }
}

TEST_F(PictureLoaderTest, AnAvifKeepsItsTransparency) {
  const LoadedPicture picture = LoadPicture(phonePicture("alpha.avif").string(), ".avif");
  ASSERT_EQ(picture.image.size(), QSize(24, 16));
  EXPECT_EQ(picture.image.pixel(3, 8), qRgb(255, 0, 0));  // opaque red on the left
  EXPECT_EQ(qAlpha(picture.image.pixel(20, 8)), 0);       // clear on the right
}

// A copy of `fixture` whose every 'ispe' box (a HEIF picture's stored size) claims `side` x `side`.
std::vector<uint8_t> heifClaiming(const char* fixture, uint32_t side) {
  std::vector<uint8_t> bytes = testing::readBytes(phonePicture(fixture));
  const std::string_view box("ispe");
  int patched = 0;
  for (std::size_t i = 0; i + 16 <= bytes.size(); ++i) {
    if (!std::equal(box.begin(), box.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i))) continue;
    for (std::size_t at : {i + 8, i + 12}) {  // after the version and flags: width, height, big endian
      for (int b = 0; b < 4; ++b) bytes[at + b] = static_cast<uint8_t>(side >> (24 - 8 * b));
    }
    ++patched;
  }
  EXPECT_GT(patched, 0) << fixture;
  return bytes;
}

// A copy of the lossless upright.webp whose VP8L header claims `side` x `side`.
std::vector<uint8_t> webpClaiming(uint32_t side) {
  std::vector<uint8_t> bytes = testing::readBytes(phonePicture("upright.webp"));
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "VP8L");
  EXPECT_EQ(bytes.at(20), 0x2F);
  // 14 bits of width - 1, 14 of height - 1, then the alpha and version bits, little endian.
  uint32_t bits = bytes[21] | bytes[22] << 8 | bytes[23] << 16 | uint32_t(bytes[24]) << 24;
  bits = (bits & 0xF0000000u) | (side - 1) | (side - 1) << 14;
  for (int b = 0; b < 4; ++b) bytes[21 + b] = static_cast<uint8_t>(bits >> (8 * b));
  return bytes;
}

// upright.heic as heif-enc writes it: a grid of one tile, the grid's record
// in the item data box ('idat'), the item locations ('iloc', version 1) with
// 32-bit offsets and lengths: item 1 the tile, in the file; item 2 the grid,
// in the item data box. A copy with `length` for the data of item `item`.
std::vector<uint8_t> heicWithItemLength(int item, uint32_t length) {
  std::vector<uint8_t> bytes = testing::readBytes(phonePicture("upright.heic"));
  const std::string_view iloc("iloc");
  const auto at = static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), iloc.begin(), iloc.end()) - bytes.begin()) + 4;
  EXPECT_EQ(bytes.at(at), 1);                                     // version
  EXPECT_EQ((std::vector<uint8_t>{bytes[at + 4], bytes[at + 5]}), (std::vector<uint8_t>{0x44, 0x40}));  // sizes
  // After version, flags, sizes and count: per item its id, method, file, base, extent count, offset, length.
  const std::size_t lengthAt = at + 8 + static_cast<std::size_t>(item - 1) * 20 + 16;
  for (int b = 0; b < 4; ++b) bytes[lengthAt + b] = static_cast<uint8_t>(length >> (24 - 8 * b));
  return bytes;
}

// upright.heic whose grid record claims a picture of `width` x `height`.
std::vector<uint8_t> heicGridClaiming(uint16_t width, uint16_t height) {
  std::vector<uint8_t> bytes = testing::readBytes(phonePicture("upright.heic"));
  const std::string_view idat("idat");
  const auto at = static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), idat.begin(), idat.end()) - bytes.begin()) + 4;
  // Version 0, flags 0 (16-bit sizes), one row and one column of tiles.
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4)),
            (std::vector<uint8_t>{0, 0, 0, 0}));
  bytes[at + 4] = static_cast<uint8_t>(width >> 8), bytes[at + 5] = static_cast<uint8_t>(width);
  bytes[at + 6] = static_cast<uint8_t>(height >> 8), bytes[at + 7] = static_cast<uint8_t>(height);
  return bytes;
}

TEST_F(PictureLoaderTest, PhonePicturesClaimingHugeSizesAreRefusedBeforeThatMuchIsAllocated) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* extension;
  };
  const Case cases[] = {
      {"HEIC of 12000 x 12000", heifClaiming("upright.heic", 12000), ".heic"},
      {"AVIF of 12000 x 12000", heifClaiming("upright.avif", 12000), ".avif"},
      {"AVIF of 40000 x 40000", heifClaiming("upright.avif", 40000), ".avif"},
      {"WebP of 16384 x 16384", webpClaiming(16384), ".webp"},
      // The sizes libheif 1.15 takes on trust: a tile's data of 2 GB, past
      // the file's end; a grid record past its item data box; a grid whose
      // own record claims what its item's size box does not.
      {"HEIC tile of 2 GB", heicWithItemLength(1, 0x7FFFFFFF), ".heic"},
      {"HEIC grid record past its box", heicWithItemLength(2, 0x10000000), ".heic"},
      {"HEIC grid of 20000 x 20000", heicGridClaiming(20000, 20000), ".heic"},
  };
  for (const Case& c : cases) {
    const auto path = dir_ / (std::string("liar") + c.extension);
    testing::writeBytes(path, c.bytes);
    EXPECT_THROW(LoadPicture(path.string(), c.extension), PictureError) << c.name;
    const IsolatedLoad load = loadInChild(path, c.extension);
    EXPECT_EQ(load.outcome, IsolatedLoad::Refused) << c.name;
    EXPECT_LT(load.peakGrowthKb, kSmallGrowthKb) << c.name;
  }
}

TEST_F(PictureLoaderTest, DamagedPhonePicturesFail) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* extension;
  };
  auto cut = [](const char* fixture, double share) {
    std::vector<uint8_t> bytes = testing::readBytes(phonePicture(fixture));
    bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * share));
    return bytes;
  };
  const std::vector<uint8_t> noise = testing::patternBytes(3000, 7);
  const Case cases[] = {
      {"HEIC cut in half", cut("upright.heic", 0.5), ".heic"},
      {"HEIC without its last bytes", cut("upright.heic", 0.9), ".heic"},
      {"AVIF cut in half", cut("upright.avif", 0.5), ".avif"},
      {"WebP cut in half", cut("upright.webp", 0.5), ".webp"},
      {"noise as HEIC", noise, ".heic"},
      {"noise as AVIF", noise, ".avif"},
      {"noise as WebP", noise, ".webp"},
      {"a WebP as HEIC", testing::readBytes(phonePicture("upright.webp")), ".heic"},
  };
  for (const Case& c : cases) {
    const auto path = dir_ / (std::string("damaged") + c.extension);
    testing::writeBytes(path, c.bytes);
    EXPECT_THROW(LoadPicture(path.string(), c.extension), PictureError) << c.name;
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

TEST_F(PictureLoaderTest, AProgressiveJpegIsReadUpTo500ScansAndRefusedPastThem) {
  // The scans of a real encoder, and the first one repeated: a repeated
  // scan is read again (libjpeg only warns), so every count decodes until the limit.
  struct Case {
    int repeats;
    bool read;
  };
  for (const Case c : {Case{0, true}, Case{480, true}, Case{520, false}, Case{20000, false}}) {
    const auto path = dir_ / "scans.jpg";
    testing::writeJpegWithRepeatedScan(path, leftRedRightBlue(64, 32), c.repeats);
    if (c.read) {
      const LoadedPicture picture = LoadPicture(path.string(), ".jpg");
      EXPECT_TRUE(near(picture.image.pixel(60, 16), qRgb(0, 0, 255))) << c.repeats;
    } else {
      EXPECT_THROW(LoadPicture(path.string(), ".jpg"), PictureError) << c.repeats;
    }
  }
}

TEST_F(PictureLoaderTest, AbandonedWorkGivesUpAndOtherThreadsReadOn) {
  const auto path = dir_ / "a.jpg";
  testing::writeJpeg(path, leftRedRightBlue(64, 32));
  std::atomic<bool> abandoned{true};
  {
    AbandonScope scope(abandoned);
    EXPECT_THROW(LoadPicture(path.string(), ".jpg"), PictureError);
    std::thread other([&] { EXPECT_EQ(LoadPicture(path.string(), ".jpg").image.size(), QSize(64, 32)); });
    other.join();
  }
  EXPECT_EQ(LoadPicture(path.string(), ".jpg").image.size(), QSize(64, 32));
}

}  // namespace
}  // namespace lumagrove
