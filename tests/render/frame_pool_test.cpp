// SPDX-License-Identifier: GPL-3.0-or-later
// The render hands each changed frame to the encoder's thread in a picture of
// a pool: a picture still held there is never written again, one let go (on
// any thread) is written again instead of a new one being made.
#include <gtest/gtest.h>

#include <QImage>
#include <thread>
#include <vector>

#include "render/background_writer.h"
#include "render/frame_pool.h"
#include "render/render_surface.h"

namespace lumagrove {
namespace {

constexpr QSize kSize(8, 6);

QImage filled(QColor colour) {
  QImage image(kSize, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

TEST(FramePoolTest, APictureIsWrittenAgainOnlyWhenEveryHolderLetGo) {
  FramePool pool;
  QImage& first = pool.freePicture(kSize, QImage::Format_ARGB32);
  const uchar* firstPixels = first.constBits();
  first.fill(Qt::red);
  QImage held = first;  // handed out

  QImage& second = pool.freePicture(kSize, QImage::Format_ARGB32);
  EXPECT_NE(second.constBits(), firstPixels);
  second.fill(Qt::green);
  EXPECT_EQ(held.pixelColor(0, 0), QColor(Qt::red));

  std::thread([picture = std::move(held)]() mutable { picture = QImage(); }).join();
  QImage& again = pool.freePicture(kSize, QImage::Format_ARGB32);
  EXPECT_EQ(again.constBits(), firstPixels);
  EXPECT_EQ(pool.freePicture(QSize(4, 4), QImage::Format_ARGB32).size(), QSize(4, 4));
}

TEST(FramePoolTest, FramesASinkKeepsShowTheirOwnMomentWhileTheScreenChanges) {
  // The sink keeps what it is given, as the encoder's queue does.
  std::vector<QImage> kept;
  VirtualClock clock;
  RenderSurface surface(kSize, Qt::black, clock, 30,
                        [&](const QImage& picture, int64_t, bool changed) { if (changed) kept.push_back(picture); });
  surface.showNow(filled(Qt::red));
  clock.advance(1000000);
  surface.showNow(filled(Qt::green));
  clock.advance(1000000);
  surface.setPanel(QRect(0, 0, 2, 2));
  surface.showPanel(true);
  surface.setPanelPicture(filled(Qt::blue));
  surface.emitFramesBefore(3000000);

  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0], filled(Qt::red));
  EXPECT_EQ(kept[1], filled(Qt::green));
  EXPECT_EQ(kept[2].pixelColor(1, 1), QColor(Qt::blue));  // the panel over the screen
  EXPECT_EQ(kept[2].pixelColor(5, 5), QColor(Qt::green));
}

TEST(BackgroundWriterTest, TheFramesInFlightStayWithinTheirBudgetAtEverySize) {
  struct Case {
    QSize size;
    std::size_t depth;
  };
  const Case cases[] = {{{320, 240}, 4}, {{1920, 1080}, 4}, {{3840, 2160}, 4}, {{4096, 4096}, 2}, {{8192, 8192}, 1}};
  for (const Case& c : cases) {
    const std::size_t depth = BackgroundWriter::DepthFor(c.size);
    EXPECT_EQ(depth, c.depth) << c.size.width() << "x" << c.size.height();
    // The jobs, the encoder's frame and the one being drawn.
    const std::size_t frameBytes = std::size_t(c.size.width()) * c.size.height() * 4;
    if (depth > 1) EXPECT_LE((depth + 2) * frameBytes, BackgroundWriter::kBytesInFlight);
  }
}

}  // namespace
}  // namespace lumagrove
