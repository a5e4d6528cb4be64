// SPDX-License-Identifier: GPL-3.0-or-later
// Zooms, fades and fading unfolds: their frames against pictures scaled or
// blended independently of our code, and the worked examples of their
// geometry, the edge cases included.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>

#include "effect_runs.h"
#include "pixels/bilinear.h"
#include "pixels/blend.h"
#include "transitions/fade_unfolds.h"
#include "transitions/fades.h"
#include "transitions/offscreen_target.h"
#include "transitions/trans.h"
#include "transitions/zooms.h"

// Allocations made on the thread that counts them, for the checks that
// drawing allocates nothing. A sanitizer's run-time brings its own operator
// new: there the count is not kept.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define LUMAGROVE_OWN_OPERATOR_NEW 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define LUMAGROVE_OWN_OPERATOR_NEW 1
#endif

namespace {
thread_local bool tCounting = false;
thread_local int tAllocations = 0;
}  // namespace

#ifndef LUMAGROVE_OWN_OPERATOR_NEW
void* operator new(std::size_t size) {
  if (tCounting) ++tAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace lumagrove {
namespace {

// Under the thread sanitizer the suite runs with fewer sizes.
bool quick() { return qEnvironmentVariableIsSet("LUMAGROVE_QUICK"); }

// --- Pictures and frames -------------------------------------------------------

// Smooth pictures: gentle gradients and a low bump, nothing a filter's choice
// changes by more than a level or two. `seed` moves the colours.
QImage smoothPicture(QSize size, int seed) {
  QImage image(size, QImage::Format_ARGB32);
  const double W = size.width(), H = size.height();
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const double bump = std::sin(M_PI * (x + 0.5) / W) * std::sin(M_PI * (y + 0.5) / H);
      image.setPixel(x, y, qRgb(int(20 + seed + 180 * (x + 0.5) / W), int(220 - seed - 160 * (y + 0.5) / H),
                                int(60 + 120 * bump)));
    }
  }
  return image;
}

// A picture that changes a level per column and per row, so that a pixel
// taken from the wrong place shows.
QImage rampPicture(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x + 2 * y) % 256));
  }
  return image;
}

struct Frames {
  std::vector<QImage> images;  // the target after each frame; the last after the final repaint
  std::vector<std::vector<RecordedCopy>> copies;
  int drawn() const { return static_cast<int>(images.size()) - 1; }
  const QImage& beforeFinal() const { return images[images.size() - 2]; }
};

Frames runFrames(int effect, const QImage& from, const QImage& to, int steps) {
  OffscreenTarget target(from);
  Frames frames;
  target.observeFrames([&](const QImage& image, const std::vector<RecordedCopy>& copies) {
    frames.images.push_back(image.copy());
    frames.copies.push_back(copies);
  });
  DoTransition(target, to, effect, 0, steps, false);
  while (TransitionRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(frames.images.back(), to) << "the final repaint shows the new picture";
  return frames;
}

// The largest difference of any channel, alpha included, between `image` at
// `at` and `expected`.
int maxDifference(const QImage& image, QPoint at, const QImage& expected) {
  int worst = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const QRgb a = image.pixel(at.x() + x, at.y() + y), b = expected.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
    }
  }
  return worst;
}

// The exact source-over result of one channel, not rounded.
double exactChannel(int under, int over, double alpha) { return (over * alpha + under * (255 - alpha)) / 255; }

// `over` drawn over `under` at `alpha`, by the exact formula, rounded.
QRgb exactBlend(QRgb under, QRgb over, double alpha) {
  auto channel = [&](int u, int o) { return static_cast<int>(std::lround(exactChannel(u, o, alpha))); };
  return qRgba(channel(qRed(under), qRed(over)), channel(qGreen(under), qGreen(over)),
               channel(qBlue(under), qBlue(over)), channel(qAlpha(under), 255));
}

QImage exactBlend(const QImage& under, const QImage& over, double alpha) {
  QImage out(under.size(), QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, exactBlend(under.pixel(x, y), over.pixel(x, y), alpha));
  }
  return out;
}

QImage black(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(qRgb(0, 0, 0));
  return image;
}

// The reference the zooms are held against, by another method than theirs:
// each target pixel the mean of the source over the area it covers there,
// in floating point. On a smooth picture a bilinear filter stays within a
// level or two of it.
QImage referenceScaled(const QImage& picture, const QRect& from, QSize to) {
  QImage out(to, QImage::Format_ARGB32);
  const double sx = double(from.width()) / to.width(), sy = double(from.height()) / to.height();
  for (int y = 0; y < to.height(); ++y) {
    const double y0 = from.top() + y * sy, y1 = y0 + sy;
    for (int x = 0; x < to.width(); ++x) {
      const double x0 = from.left() + x * sx, x1 = x0 + sx;
      double sum[4] = {};
      for (int j = static_cast<int>(y0); j < y1; ++j) {
        const double wy = std::min(y1, j + 1.0) - std::max(y0, double(j));
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(j));
        for (int i = static_cast<int>(x0); i < x1; ++i) {
          const double w = wy * (std::min(x1, i + 1.0) - std::max(x0, double(i)));
          sum[0] += w * qRed(row[i]), sum[1] += w * qGreen(row[i]), sum[2] += w * qBlue(row[i]);
          sum[3] += w * qAlpha(row[i]);
        }
      }
      auto mean = [&](int c) { return static_cast<int>(std::lround(sum[c] / (sx * sy))); };
      out.setPixel(x, y, qRgba(mean(0), mean(1), mean(2), mean(3)));
    }
  }
  return out;
}

// --- The bilinear scaler -------------------------------------------------------

TEST(BilinearScalerTest, ScalesWithinTwoLevelsOfAnAreaAverageOnASmoothPicture) {
  const QImage source = smoothPicture({200, 120}, 0);
  struct Case {
    QRect from;
    QSize to;
  };
  const Case cases[] = {
      {{0, 0, 200, 120}, {50, 30}},     // down both ways
      {{0, 0, 200, 120}, {199, 119}},   // by a hair
      {{0, 0, 200, 120}, {7, 120}},     // across only
      {{0, 0, 200, 120}, {200, 9}},     // down only
      {{40, 30, 100, 60}, {33, 17}},    // part of the picture
      {{10, 10, 60, 40}, {173, 91}},    // up
      {{100, 0, 1, 120}, {30, 50}},     // one source column
      {{0, 60, 200, 1}, {37, 3}},       // one source row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.from.x() << "," << c.from.y() << " " << c.from.width() << "x"
                                      << c.from.height() << " to " << c.to.width() << "x" << c.to.height());
    QImage target(c.to, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    BilinearScaler().draw(source, {c.from.left(), c.from.top(), c.from.right() + 1, c.from.bottom() + 1}, target,
                          {0, 0, c.to.width(), c.to.height()});
    EXPECT_LE(maxDifference(target, {0, 0}, referenceScaled(source, c.from, c.to)), 2);
  }
}

TEST(BilinearScalerTest, AtItsOwnSizeARectangleIsCopiedUnchanged) {
  const QImage source = rampPicture({90, 70});
  QImage target(120, 80, QImage::Format_ARGB32);
  target.fill(Qt::black);
  BilinearScaler().draw(source, {10, 5, 80, 65}, target, {30, 12, 100, 72});
  EXPECT_EQ(target.copy(30, 12, 70, 60), source.copy(10, 5, 70, 60));
}

TEST(BilinearScalerTest, ARectangleReachingPastTheTargetIsDrawnAsIfTheTargetWereLarger) {
  const QImage source = rampPicture({64, 48});
  const Rect from{4, 2, 60, 46};
  for (const Rect& to : {Rect{-7, -3, 30, 20}, Rect{20, 25, 51, 44}, Rect{-2, -2, 42, 32}}) {
    // The same drawing on a canvas with room all round, offset by 10.
    QImage large(60, 50, QImage::Format_ARGB32), target(40, 30, QImage::Format_ARGB32);
    large.fill(Qt::black);
    target.fill(Qt::black);
    BilinearScaler scaler;
    scaler.draw(source, from, large, {to.left + 10, to.top + 10, to.right + 10, to.bottom + 10});
    scaler.draw(source, from, target, to);
    EXPECT_EQ(target, large.copy(10, 10, 40, 30)) << to.left << "," << to.top;
  }
}

TEST(BilinearScalerTest, NothingIsDrawnForAnEmptyRectangle) {
  const QImage source = rampPicture({20, 20});
  QImage target(20, 20, QImage::Format_ARGB32);
  target.fill(Qt::black);
  const QImage before = target.copy();
  BilinearScaler scaler;
  for (const auto& [from, to] : {std::pair{Rect{0, 0, 20, 20}, Rect{5, 5, 5, 15}}, {Rect{0, 0, 20, 20}, Rect{5, 5, 15, 5}},
                                 {Rect{3, 3, 3, 10}, Rect{0, 0, 20, 20}}, {Rect{0, 0, 20, 20}, Rect{20, 0, 30, 10}}}) {
    scaler.draw(source, from, target, to);
  }
  EXPECT_EQ(target, before);
}

TEST(BilinearScalerTest, DrawingAllocatesNothingOnceMadeForTheTargetsWidth) {
#ifdef LUMAGROVE_OWN_OPERATOR_NEW
  GTEST_SKIP() << "the sanitizer's run-time counts no allocations here";
#endif
  const QImage source = smoothPicture({320, 200}, 0);
  QImage target(320, 200, QImage::Format_ARGB32);
  BilinearScaler scaler(target.width());
  tAllocations = 0;
  tCounting = true;
  for (int k = 1; k <= 16; ++k) scaler.draw(source, {0, 0, 320, 200}, target, {160 - 10 * k, 100 - 6 * k, 160 + 10 * k, 100 + 6 * k});
  tCounting = false;
  EXPECT_EQ(tAllocations, 0);
}

// --- Blending --------------------------------------------------------------------

TEST(BlendTest, RowsAreWithinOneLevelOfTheExactSourceOverBlend) {
  std::mt19937 random(7);
  for (int count : {1, 3, 4, 7, 64}) {
    std::vector<uint32_t> under(count), over(count), out(count);
    for (int i = 0; i < count; ++i) under[i] = random() | 0xFF000000u, over[i] = random();
    for (int alpha : {0, 1, 127, 128, 191, 254, 255}) {
      BlendRowUniform(out.data(), under.data(), over.data(), count, alpha);
      for (int i = 0; i < count; ++i) {
        const QRgb expected = exactBlend(under[i], over[i] | 0xFF000000u, alpha);
        EXPECT_LE(maxDifference(QImage(reinterpret_cast<uchar*>(&out[i]), 1, 1, QImage::Format_ARGB32), {0, 0},
                                QImage(reinterpret_cast<const uchar*>(&expected), 1, 1, QImage::Format_ARGB32)),
                  1)
            << "uniform " << alpha << " at " << i;
        if (alpha == 0) {
          EXPECT_EQ(out[i], under[i]);
        } else if (alpha == 255) {
          EXPECT_EQ(out[i], over[i] | 0xFF000000u);
        }
      }
    }
    for (int master : {0, 1, 100, 254, 255}) {
      BlendRowPerPixel(out.data(), under.data(), over.data(), count, master);
      for (int i = 0; i < count; ++i) {
        const QRgb expected = exactBlend(under[i], over[i] | 0xFF000000u, (over[i] >> 24) * master / 255.0);
        EXPECT_LE(maxDifference(QImage(reinterpret_cast<uchar*>(&out[i]), 1, 1, QImage::Format_ARGB32), {0, 0},
                                QImage(reinterpret_cast<const uchar*>(&expected), 1, 1, QImage::Format_ARGB32)),
                  1)
            << "per pixel, master " << master << " at " << i;
      }
    }
  }
}

TEST(BlendTest, AnOpaqueDestinationStaysOpaqueAndATransparentOneTakesTheAlpha) {
  const uint32_t under[] = {0xFF204060u, 0x00204060u, 0x80204060u, 0xFF000000u};
  const uint32_t over[] = {0x40C0C0C0u, 0x40C0C0C0u, 0x40C0C0C0u, 0xFFFFFFFFu};
  uint32_t out[4];
  BlendRowPerPixel(out, under, over, 4, 255);
  EXPECT_EQ(out[0] >> 24, 255u);
  EXPECT_EQ(out[1] >> 24, 0x40u);
  EXPECT_EQ(out[2] >> 24, static_cast<uint32_t>(std::lround(64 + 128 * (255 - 64) / 255.0)));
  EXPECT_EQ(out[3], 0xFFFFFFFFu);
}

// --- Zooms ------------------------------------------------------------------------

TEST(ZoomEffectsTest, ZoomInWithFourStepsOn1000x600) {
  // What the rectangles show is held against the reference below, on a
  // smaller picture.
  const QSize size(1000, 600);
  const QImage to = smoothPicture(size, 10);
  const Frames frames = runFrames(103, smoothPicture(size, 40), to, 4);
  ASSERT_EQ(frames.drawn(), 4);
  const QRect expected[] = {{375, 225, 250, 150}, {250, 150, 500, 300}, {125, 75, 750, 450}, {0, 0, 1000, 600}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(::testing::Message() << "frame " << k);
    ASSERT_EQ(frames.copies[k].size(), 1u);
    EXPECT_EQ(frames.copies[k][0].source, CopySource::Scratch);
    EXPECT_EQ(frames.copies[k][0].to, expected[k]);
  }
  EXPECT_EQ(frames.images[3], to) << "the last frame is the new picture at its own size";
}

// Where each zoom of a kind ends (in half pictures: left, top, right,
// bottom), and the point of that place that stays fixed while it grows, as
// fractions of it; a size that does not grow is the place's own from the
// start.
struct ZoomPlace {
  int left, top, right, bottom;
  double fixedX, fixedY;
  bool growsX = true, growsY = true;
};

struct ZoomCase {
  int effect;
  std::vector<ZoomPlace> zooms;
};

const ZoomCase kZoomCases[] = {
    {103, {{0, 0, 2, 2, 0.5, 0.5}}},                              // Zoom In
    {104, {{0, 0, 2, 2, 0, 0}}},                                  // Zoom From Up Left
    {105, {{0, 0, 2, 2, 1, 0}}},                                  // Zoom From Up Right
    {106, {{0, 0, 2, 2, 0, 1}}},                                  // Zoom From Bottom Left
    {107, {{0, 0, 2, 2, 1, 1}}},                                  // Zoom From Bottom Right
    {108, {{0, 0, 2, 2, 0, 0, true, false}}},                     // Zoom From Left
    {109, {{0, 0, 2, 2, 0, 0, false, true}}},                     // Zoom From Up
    {110, {{0, 0, 2, 2, 1, 0, true, false}}},                     // Zoom From Right
    {111, {{0, 0, 2, 2, 0, 1, false, true}}},                     // Zoom From Bottom
    {112, {{0, 0, 1, 2, 0, 0, true, false}, {1, 0, 2, 2, 1, 0, true, false}}},  // Zoom Door Close Horizontal
    {113, {{0, 0, 2, 1, 0, 0, false, true}, {0, 1, 2, 2, 0, 1, false, true}}},  // Zoom Door Close Vertical
    {114,
     {{0, 0, 1, 1, 0.5, 0.5}, {1, 0, 2, 1, 0.5, 0.5}, {0, 1, 1, 2, 0.5, 0.5}, {1, 1, 2, 2, 0.5, 0.5}}},  // Quattro
};

TEST(ZoomEffectsTest, EveryZoomGrowsFromItsPointShowingItsPartScaledAndEndsInPlace) {
  // Sizes the steps divide, so that every rectangle is whole.
  const QSize size(256, 160);
  const int n = 8;
  const QImage from = smoothPicture(size, 60), to = smoothPicture(size, 0);
  for (const ZoomCase& c : kZoomCases) {
    SCOPED_TRACE(::testing::Message() << "effect " << c.effect);
    const Frames frames = runFrames(c.effect, from, to, n);
    ASSERT_EQ(frames.drawn(), n);
    for (int k = 1; k <= n; ++k) {
      SCOPED_TRACE(::testing::Message() << "step " << k);
      const auto& copies = frames.copies[k - 1];
      const QImage& image = frames.images[k - 1];
      ASSERT_EQ(copies.size(), c.zooms.size());
      QRegion drawn;
      for (std::size_t i = 0; i < c.zooms.size(); ++i) {
        const ZoomPlace& z = c.zooms[i];
        const QRect place(z.left * size.width() / 2, z.top * size.height() / 2,
                          (z.right - z.left) * size.width() / 2, (z.bottom - z.top) * size.height() / 2);
        const int w = z.growsX ? place.width() * k / n : place.width();
        const int h = z.growsY ? place.height() * k / n : place.height();
        const QRect rect(place.left() + int(z.fixedX * (place.width() - w)),
                         place.top() + int(z.fixedY * (place.height() - h)), w, h);
        EXPECT_EQ(copies[i].to, rect) << "zoom " << i;
        EXPECT_EQ(copies[i].from, rect);
        EXPECT_LE(maxDifference(image, rect.topLeft(), referenceScaled(to, place, rect.size())), 2) << "zoom " << i;
        drawn += rect;
      }
      // Around the zooms the old picture is still shown.
      for (int y = 0; y < size.height(); y += 3) {
        for (int x = 0; x < size.width(); x += 3) {
          if (!drawn.contains(QPoint(x, y))) {
            ASSERT_EQ(image.pixel(x, y), from.pixel(x, y)) << x << "," << y;
          }
        }
      }
    }
    EXPECT_EQ(frames.beforeFinal(), to);
  }
}

TEST(ZoomEffectsTest, OnOddSizesTheLastFrameStillLandsInPlace) {
  // Rounding the edges would leave "Zoom In" on 161 x 97 at 0..160 x 0..96,
  // the quadrants of a 7-pixel picture at -1: the last step lands on the place.
  for (QSize size : {QSize(161, 97), QSize(7, 5), QSize(1001, 3)}) {
    for (int n : {4, 12}) {
      if (quick() && (size.width() > 1000 || n > 4)) continue;
      for (int effect = 103; effect <= 114; ++effect) {
        SCOPED_TRACE(::testing::Message() << "effect " << effect << " on " << size.width() << "x" << size.height()
                                          << ", n = " << n);
        const Frames frames = runFrames(effect, smoothPicture(size, 60), rampPicture(size), n);
        ASSERT_EQ(frames.drawn(), n);
        EXPECT_EQ(frames.beforeFinal(), rampPicture(size));
      }
    }
  }
}

TEST(ZoomEffectsTest, AZoomRectangleWithNoWidthDrawsNothing) {
  // 6 x 4, n = 32: Zoom In's first rectangle rounds to (3, 2, 3, 2).
  const QSize size(6, 4);
  const Frames frames = runFrames(103, rampPicture(size), smoothPicture(size, 0), 32);
  ASSERT_EQ(frames.copies[0].size(), 1u);
  EXPECT_TRUE(frames.copies[0][0].to.isEmpty());
  EXPECT_EQ(frames.images[0], rampPicture(size));
}

// --- Fades ------------------------------------------------------------------------

TEST(FadeEffectsTest, OpacitiesStepBy765DivNAndStopBelow255) {
  struct Case {
    int n, step, frames, last;
  };
  for (const Case& c : {Case{4, 191, 1, 191}, Case{256, 2, 127, 254}, Case{800, 1, 254, 254}, Case{100, 7, 36, 252},
                        Case{383, 1, 254, 254}}) {
    const std::vector<int> opacities = FadeOpacities(c.n);
    EXPECT_EQ(FadeStep(c.n), c.step) << c.n;
    ASSERT_EQ(static_cast<int>(opacities.size()), c.frames) << c.n;
    EXPECT_EQ(opacities.front(), c.step);
    EXPECT_EQ(opacities.back(), c.last);
  }
}

TEST(FadeEffectsTest, CrossfadeFramesAreTheBlendAtEachOpacity) {
  const QSize size(33, 21);
  const QImage from = rampPicture(size), to = smoothPicture(size, 30);
  // n = 4: one frame at 191.
  Frames four = runFrames(115, from, to, 4);
  ASSERT_EQ(four.drawn(), 1);
  EXPECT_LE(maxDifference(four.images[0], {0, 0}, exactBlend(from, to, 191)), 1);
  // n = 800: 254 frames at 1 ... 254.
  Frames many = runFrames(115, from, to, 800);
  ASSERT_EQ(many.drawn(), 254);
  for (int v : {1, 2, 128, 254}) {
    EXPECT_LE(maxDifference(many.images[v - 1], {0, 0}, exactBlend(from, to, v)), 1) << v;
  }
}

TEST(FadeEffectsTest, FadeToBlackDarkensTheOldPictureThenBrightensTheNew) {
  EXPECT_EQ(FadeFrame(2, 126), (FadeLayer{FadeLayer::Under::Black, FadeLayer::Over::Old, 3}));
  EXPECT_EQ(FadeFrame(2, 128), (FadeLayer{FadeLayer::Under::Black, FadeLayer::Over::New, 2}));
  // n = 256: d = 2, frame i at v = 2(i + 1).
  const QSize size(30, 20);
  const QImage from = rampPicture(size), to = smoothPicture(size, 30);
  Frames frames = runFrames(116, from, to, 256);
  ASSERT_EQ(frames.drawn(), 127);
  struct Case {
    int v;
    const QImage* picture;
    int alpha;
  };
  for (const Case& c : {Case{2, &from, 251}, Case{126, &from, 3}, Case{128, &to, 2}, Case{254, &to, 254}}) {
    EXPECT_LE(maxDifference(frames.images[c.v / 2 - 1], {0, 0}, exactBlend(black(size), *c.picture, c.alpha)), 1)
        << "v = " << c.v;
  }
}

// --- Fading unfolds ---------------------------------------------------------------

TEST(FadeUnfoldEffectsTest, FromLeftOn1000WithFortySteps) {
  const FadeUnfoldLayout layout = FadeUnfoldKind(1, 1000, 40, 40);
  EXPECT_EQ(layout.fold, (FoldSpec{.sw = 25, .sh = 40, .dx = 25, .count = 40}));
  EXPECT_EQ(layout.band, (FoldSpec{.x0 = 25, .sw = 100, .sh = 40, .dx = 25, .count = 40}));
  EXPECT_EQ(layout.mode, 1);

  const QSize size(1000, 40);
  const QImage from = smoothPicture(size, 50), to = rampPicture(size);
  const Frames frames = runFrames(117, from, to, 40);
  ASSERT_EQ(frames.drawn(), 40);
  for (int k = 0; k < 40; ++k) {
    ASSERT_EQ(frames.copies[k].size(), 2u);
    EXPECT_EQ(frames.copies[k][0].to, QRect(25 * k, 0, 25, 40)) << k;
    EXPECT_EQ(frames.copies[k][0].source, CopySource::New);
    const QRect band = QRect(25 + 25 * k, 0, 100, 40) & QRect(0, 0, 1000, 40);
    if (band.isEmpty()) {
      EXPECT_TRUE(frames.copies[k][1].to.isEmpty()) << k;
    } else {
      EXPECT_EQ(frames.copies[k][1].to, band) << k;
    }
    EXPECT_EQ(frames.copies[k][1].source, CopySource::Scratch);
  }
  // The first frame: new up to 25, the band fading from new to old over
  // 25 .. 125, old beyond.
  const QImage& first = frames.images[0];
  for (int y : {0, 39}) {
    for (int x = 0; x < 200; ++x) {
      QRgb expected = x < 25 ? to.pixel(x, y) : x >= 125 ? from.pixel(x, y)
                             : exactBlend(from.pixel(x, y), to.pixel(x, y), std::ceil((99 - (x - 25)) * 255 / 99.0));
      const QImage e(reinterpret_cast<const uchar*>(&expected), 1, 1, QImage::Format_ARGB32);
      ASSERT_LE(maxDifference(first, {x, y}, e), 1) << x << "," << y;
    }
  }
}

TEST(FadeUnfoldEffectsTest, ABandCutOffAtTheLeftOrTopKeepsItsPixelsInPlace) {
  // From the right (from the bottom) with W (H) = 1000 and n = 40: the band
  // starts at 875 and moves 25 back a frame, so from frame 36 on it begins
  // before the picture. Each visible pixel p is the new picture's own pixel
  // p over the old one's, at the ramp's alpha for its place in the band.
  for (int effect : {118, 120}) {
    const bool vertical = effect == 120;
    const QSize size = vertical ? QSize(30, 1000) : QSize(1000, 30);
    const QImage from = smoothPicture(size, 50), to = rampPicture(size);
    const Frames frames = runFrames(effect, from, to, 40);
    ASSERT_EQ(frames.drawn(), 41);
    for (int k = 35; k <= 38; ++k) {
      const int start = 875 - 25 * k;
      const QRect band = vertical ? QRect(0, start, 30, 100) & QRect(0, 0, 30, 1000)
                                  : QRect(start, 0, 100, 30) & QRect(0, 0, 1000, 30);
      ASSERT_EQ(frames.copies[k][1].to, band) << effect << " frame " << k;
      for (int along = std::max(0, start); along < start + 100; ++along) {
        for (int across : {0, 29}) {
          const int x = vertical ? across : along, y = vertical ? along : across;
          const QRgb expected =
              exactBlend(from.pixel(x, y), to.pixel(x, y), std::ceil((along - start) * 255 / 99.0));
          const QImage e(reinterpret_cast<const uchar*>(&expected), 1, 1, QImage::Format_ARGB32);
          ASSERT_LE(maxDifference(frames.images[k], {x, y}, e), 1)
              << effect << " frame " << k << " at " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(frames.beforeFinal(), to);
  }
}

TEST(FadeUnfoldEffectsTest, RampAlphas) {
  struct Case {
    int i, length;
    bool rising;
    int alpha;
  };
  for (const Case& c : {Case{0, 100, false, 255}, Case{99, 100, false, 0}, Case{50, 100, false, 127},
                        Case{50, 100, true, 129}, Case{1, 3, true, 128}, Case{0, 1, false, 0}, Case{0, 1, true, 0}}) {
    EXPECT_EQ(TFoldFade::RampAlpha(c.i, c.length, c.rising), c.alpha) << c.i << " of " << c.length;
  }
}

TEST(FadeUnfoldEffectsTest, AOnePixelBandOnANarrowPictureShowsTheOldPicture) {
  // W = 8: the band is Ceil(0.8) = 1 pixel wide; its ramp divides by 1.
  const QSize size(8, 6);
  EXPECT_EQ(FadeUnfoldKind(1, 8, 6, 4).band.sw, 1);
  const QImage from = smoothPicture(size, 50), to = rampPicture(size);
  const Frames frames = runFrames(117, from, to, 4);
  ASSERT_EQ(frames.drawn(), 4);
  ASSERT_EQ(frames.copies[0][1].to, QRect(2, 0, 1, 6));
  for (int y = 0; y < 6; ++y) EXPECT_EQ(frames.images[0].pixel(2, y), from.pixel(2, y));
  EXPECT_EQ(frames.beforeFinal(), to);
}

// --- All eighteen ------------------------------------------------------------------

// How many frames each draws, and what its last frame shows.
struct EndCase {
  int first, last;
  int (*frames)(int n);
  enum class End { NewPicture, Crossfade, FromBlack } end;
};

const EndCase kEndCases[] = {
    {103, 114, [](int n) { return n; }, EndCase::End::NewPicture},
    {115, 115, [](int n) { return 254 / std::max(1, 765 / n); }, EndCase::End::Crossfade},
    {116, 116, [](int n) { return 254 / std::max(1, 765 / n); }, EndCase::End::FromBlack},
    {117, 117, [](int n) { return n; }, EndCase::End::NewPicture},
    {118, 118, [](int n) { return n + 1; }, EndCase::End::NewPicture},
    {119, 119, [](int n) { return n; }, EndCase::End::NewPicture},
    {120, 120, [](int n) { return n + 1; }, EndCase::End::NewPicture},
};

TEST(ZoomFadeEffectsTest, FrameCountsAndTheLastFrameBeforeTheFinalRepaint) {
  for (QSize size : {QSize(161, 97), QSize(7, 5), QSize(40, 300)}) {
    const QImage from = smoothPicture(size, 50), to = rampPicture(size);
    for (int n : {4, 32}) {
      if (quick() && (size.height() > 100 || n > 4)) continue;
      for (const EndCase& c : kEndCases) {
        for (int effect = c.first; effect <= c.last; ++effect) {
          SCOPED_TRACE(::testing::Message() << "effect " << effect << " on " << size.width() << "x" << size.height()
                                            << ", n = " << n);
          const Frames frames = runFrames(effect, from, to, n);
          ASSERT_EQ(frames.drawn(), c.frames(n));
          const int v = FadeOpacities(n).back();
          switch (c.end) {
            case EndCase::End::NewPicture:
              EXPECT_EQ(frames.beforeFinal(), to);
              break;
            case EndCase::End::Crossfade:
              EXPECT_LE(maxDifference(frames.beforeFinal(), {0, 0}, exactBlend(from, to, v)), 1);
              break;
            case EndCase::End::FromBlack:
              EXPECT_LE(maxDifference(frames.beforeFinal(), {0, 0}, exactBlend(black(size), to, 2 * (v - 127))), 1);
              break;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace lumagrove
