// SPDX-License-Identifier: GPL-3.0-or-later
// GIF items through the item loader: the path from the stored file to the
// composition the screen shows, with the item's picture flags.
#include <gtest/gtest.h>

#include "files.h"
#include "package/byte_source.h"
#include "package/package_reader.h"
#include "pictures.h"
#include "slideshow/item_loader.h"

namespace lumagrove {
namespace {

// A surface that keeps what it was last told to show.
class ScreenRecorder : public ShowSurface {
 public:
  explicit ScreenRecorder(QSize size) : size_(size) {}
  QSize surfaceSize() const override { return size_; }
  const QImage& bitmap() const override { return screen; }
  void setBitmapHeld(const QImage& picture) override { screen = picture; }
  void showNow(const QImage& picture) override { screen = picture; }
  QSize targetSize() const override { return size_; }
  QImage snapshot() const override { return screen; }
  void copyRect(const QImage&, const QRect&, const QRect&, CopySource) override {}
  QImage screen;

 private:
  QSize size_;
};

constexpr QSize kScreen(200, 100);
constexpr int32_t kBackground = 0x00400000;  // dark blue, 0x00BBGGRR
const QRgb kBackgroundPixel = qRgb(0, 0, 0x40);

// Red, with a transparent 4 x 4 corner.
int redWithTransparentCorner(int x, int y) { return x < 4 && y < 4 ? 3 : 0; }

// Shows the 40 x 20 GIF item centred over the plain background, with `flags`.
QImage showGifItem(const std::filesystem::path& gif, int flags, const testing::TempDir& dir) {
  PackagePlan plan;
  plan.directory.BackgroundColor = kBackground;
  plan.directory.BackgroundColor2 = kBackground;
  plan.directory.GradientStyle = 1;
  plan.directory.DefaultStretch = 2;  // unchanged, centred: R = (80, 40, 120, 60)
  ItemRecord item;
  item.Extension = ".gif";
  item.PictureFlags = flags;
  plan.items.emplace_back(item, StoredInput{gif});
  std::string program = testing::writeProgramWithPackage(dir / "saver", plan).string();
  FileSource source(program);
  Package package = readPackage(source);
  ShowServices services;
  ScreenRecorder screen(kScreen);
  ShowState state = ShowStateOf(package);
  ItemLoader loader(package, state, program, services, screen, nullptr);
  loader.assembleBackground(kScreen);
  loader.ShowNextAtOnce = true;
  loader.LoadImage(0, false);
  return screen.screen;
}

TEST(GifItemTest, AGreyScaleGifStaysVisibleAndKeepsItsTransparentColour) {
  testing::TempDir dir;
  testing::writeGif(dir / "red.gif", 40, 20, redWithTransparentCorner, 3);
  QImage coloured = showGifItem(dir / "red.gif", 0, dir);
  ASSERT_EQ(coloured.pixel(100, 50), qRgb(255, 0, 0));
  QImage grey = showGifItem(dir / "red.gif", 4, dir);
  ASSERT_FALSE(grey.isNull());
  EXPECT_EQ(grey.pixel(100, 50), qRgb(26, 26, 26));  // a tenth of the red
  EXPECT_EQ(grey.pixel(81, 41), kBackgroundPixel);   // the transparent corner
  EXPECT_EQ(grey.pixel(79, 50), kBackgroundPixel);   // outside R
}

}  // namespace
}  // namespace lumagrove
