// SPDX-License-Identifier: GPL-3.0-or-later
// The ellipse, polygon and random-shape effects: their worked examples, and
// frames compared with regions built independently, pixel by pixel.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "base/random.h"
#include "effect_runs.h"
#include "transitions/ellipses.h"
#include "transitions/polygons.h"
#include "transitions/random_shapes.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

using testing::EffectRun;
using testing::newPicture;
using testing::oldPicture;
using testing::runEffect;

enum class Side { Inside, Outside, OnEdge };

// Whether a point lies strictly inside, outside or on the edge of a
// triangle, by the signs of three cross products.
Side sideOf(const Triangle& t, double x, double y) {
  double signs[3];
  for (int k = 0; k < 3; ++k) {
    const Point p = t[k], q = t[(k + 1) % 3];
    signs[k] = (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
  }
  const bool negative = signs[0] < 0 || signs[1] < 0 || signs[2] < 0;
  const bool positive = signs[0] > 0 || signs[1] > 0 || signs[2] > 0;
  if (negative && positive) return Side::Outside;
  if (!negative && !positive) return Side::Outside;  // no area
  return signs[0] == 0 || signs[1] == 0 || signs[2] == 0 ? Side::OnEdge : Side::Inside;
}

// A frame shows the new picture where `test` says inside and the old one
// where it says outside.
void expectFrame(const QImage& frame, QSize size, const std::function<Side(double, double)>& test) {
  const QImage before = oldPicture(size), after = newPicture(size);
  int wrong = 0;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      Side side = test(x + 0.5, y + 0.5);
      if (side == Side::OnEdge) continue;
      QRgb want = side == Side::Inside ? after.pixel(x, y) : before.pixel(x, y);
      if (frame.pixel(x, y) != want && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// --- Polygons ------------------------------------------------------------------

TEST(PolygonEffectsTest, EveryKindsFramesShowTheTrianglesUncoveredSoFar) {
  const QSize size(90, 60);
  const int n = 8;
  for (int kind = 1; kind <= 19; ++kind) {
    SCOPED_TRACE(::testing::Message() << "kind " << kind);
    EffectRun run = runEffect(76 + kind, size, n, true);
    std::vector<Triangle> drawn;
    for (int frame = 0; frame < static_cast<int>(run.images.size()) - 1; ++frame) {
      const Triangles now = PolygonKindTriangles(kind, size.width(), size.height(), n, PolygonFrameIndex(kind, n, frame));
      drawn.insert(drawn.end(), now.begin(), now.end());
      if (frame != 1 && frame != n / 2 && frame + 2 != static_cast<int>(run.images.size())) continue;
      SCOPED_TRACE(::testing::Message() << "frame " << frame);
      expectFrame(run.images[frame], size, [&](double x, double y) {
        bool edge = false;
        for (const Triangle& t : drawn) {
          Side side = sideOf(t, x, y);
          if (side == Side::Inside) return Side::Inside;
          edge = edge || side == Side::OnEdge;
        }
        return edge ? Side::OnEdge : Side::Outside;
      });
    }
  }
}

// After the first of 8 steps on an 80 x 60 picture, each kind has uncovered
// its own corner, edge or middle, and not its mirror image: points worked out
// by hand from each kind's description (u = 10, v = 8, centre (40, 30)).
TEST(PolygonEffectsTest, TheFirstStepUncoversEachKindsOwnPlace) {
  struct Probe {
    Point at;
    bool uncovered;
  };
  struct Case {
    int kind;
    const char* place;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {2, "the top right corner", {{{77, 2}, true}, {{2, 2}, false}, {{77, 57}, false}}},
      {3, "the bottom right corner", {{{77, 57}, true}, {{77, 2}, false}, {{2, 57}, false}}},
      {4, "the bottom left corner", {{{2, 57}, true}, {{77, 57}, false}, {{2, 2}, false}}},
      {5, "blades along the top edge and up the left edge (clockwise)",
       {{{6, 1}, true}, {{1, 57}, true}, {{1, 6}, false}, {{6, 59}, false}}},
      {6, "blades down the left edge and along the bottom edge (counter-clockwise)",
       {{{1, 6}, true}, {{6, 59}, true}, {{6, 1}, false}, {{1, 57}, false}}},
      {7, "the hand along the top edge", {{{30, 5}, true}, {{5, 20}, false}, {{50, 5}, false}}},
      {8, "the hand down the left edge", {{{5, 20}, true}, {{30, 5}, false}, {{5, 40}, false}}},
      {9, "a small triangle below the centre", {{{39, 41}, true}, {{40, 20}, false}, {{2, 2}, false}}},
      {10, "the left and right edges", {{{2, 30}, true}, {{78, 30}, true}, {{40, 30}, false}, {{12, 30}, false}}},
      {11, "a small triangle at each grid point", {{{41, 31}, true}, {{1, 1}, true}, {{45, 34}, false}, {{38, 31}, false}}},
      {13, "a sliver along the bottom, widest on the right", {{{78, 58}, true}, {{2, 58}, false}, {{78, 2}, false}}},
      {14, "a sliver up the right edge, widest at the bottom", {{{78, 57}, true}, {{78, 3}, false}, {{2, 57}, false}}},
      {15, "a sliver along the top, widest on the left", {{{2, 2}, true}, {{78, 2}, false}, {{2, 57}, false}}},
      {16, "all four corners", {{{1, 1}, true}, {{78, 1}, true}, {{78, 58}, true}, {{1, 58}, true}, {{40, 30}, false}}},
      {17, "the centre", {{{41, 31}, true}, {{38, 28}, true}, {{1, 1}, false}, {{40, 45}, false}}},
      {18, "the top left and bottom right corners", {{{1, 1}, true}, {{78, 58}, true}, {{78, 1}, false}, {{1, 58}, false}}},
      {19, "the top right and bottom left corners", {{{78, 1}, true}, {{1, 58}, true}, {{1, 1}, false}, {{78, 58}, false}}},
  };
  const QSize size(80, 60);
  const QImage before = oldPicture(size), after = newPicture(size);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", " << c.place);
    const EffectRun run = runEffect(76 + c.kind, size, 8, true);
    ASSERT_GT(run.images.size(), 2u);
    const QImage& first = run.images[1];
    for (const Probe& probe : c.probes) {
      ASSERT_NE(before.pixel(probe.at.x, probe.at.y), after.pixel(probe.at.x, probe.at.y));  // a probe that tells
      const QRgb want = (probe.uncovered ? after : before).pixel(probe.at.x, probe.at.y);
      EXPECT_EQ(first.pixel(probe.at.x, probe.at.y), want)
          << "(" << probe.at.x << ", " << probe.at.y << ") should show the " << (probe.uncovered ? "new" : "old")
          << " picture";
    }
  }
}

TEST(PolygonEffectsTest, DiagonalUnfoldFromUpLeftCoversThePictureAtTheLastStep) {
  using T = Triangles;
  EXPECT_EQ(PolygonKindTriangles(1, 1000, 600, 8, 1), (T{{Point{0, 0}, Point{0, 150}, Point{250, 0}}}));
  EXPECT_EQ(PolygonKindTriangles(1, 1000, 600, 8, 4), (T{{Point{0, 0}, Point{0, 600}, Point{1000, 0}}}));
  EXPECT_EQ(PolygonKindTriangles(1, 1000, 600, 8, 8), (T{{Point{0, 0}, Point{0, 1200}, Point{2000, 0}}}));
  Region last = RegionOf(PolygonKindTriangles(1, 1000, 600, 8, 8));
  EXPECT_EQ((Region::rectangle({0, 0, 1000, 600}) ^ (last & Region::rectangle({0, 0, 1000, 600}))).bounds(), Rect{});
}

TEST(PolygonEffectsTest, QuarterClockToBottomRightFollowsTheTopThenTheRightSide) {
  // s = 200·i: the top edge at i = 0..5, the whole first triangle at 6, the right side after.
  for (int i = 0; i <= 5; ++i) {
    EXPECT_EQ(PolygonKindTriangles(12, 1000, 600, 8, i), (Triangles{{Point{0, 0}, Point{0, 600}, Point{200 * i, 0}}})) << i;
  }
  EXPECT_EQ(PolygonKindTriangles(12, 1000, 600, 8, 6), (Triangles{{Point{0, 0}, Point{0, 600}, Point{1000, 0}}}));
  EXPECT_EQ(PolygonKindTriangles(12, 1000, 600, 8, 7), (Triangles{{Point{1000, 0}, Point{0, 600}, Point{1000, 400}}}));
  EXPECT_EQ(PolygonKindTriangles(12, 1000, 600, 8, 8), (Triangles{{Point{1000, 0}, Point{0, 600}, Point{1000, 600}}}));
}

TEST(PolygonEffectsTest, TrianglesTakeSixFramesForEightSteps) {
  // m = 4: frames i = 0..4, then a last one with i = n + 1 = 9.
  const int indices[] = {0, 1, 2, 3, 4, 9};
  for (int frame = 0; frame < 6; ++frame) EXPECT_EQ(PolygonFrameIndex(11, 8, frame), indices[frame]);
  EXPECT_EQ(runEffect(87, {120, 90}, 8).frames, 6 + 1);
  EXPECT_EQ(PolygonKindTriangles(11, 120, 90, 8, 1).size(), 50u);
}

TEST(PolygonEffectsTest, ClockReachesACornerEveryQuarter) {
  const int W = 1200, H = 600;
  const Point centre{600, 300};
  struct Case {
    int i;
    Triangle hand;
  };
  const Case cases[] = {{3, {Point{0, 0}, centre, Point{W, 0}}},
                        {6, {Point{W, 0}, centre, Point{W, H}}},
                        {9, {Point{W, H}, centre, Point{0, H}}},
                        {12, {Point{0, H}, centre, Point{0, 0}}}};
  for (const auto& c : cases) EXPECT_EQ(PolygonKindTriangles(7, W, H, 12, c.i), Triangles{c.hand}) << c.i;
}

// --- Ellipses ------------------------------------------------------------------

std::function<Side(double, double)> ellipseTest(double l, double t, double r, double b, bool outside = false) {
  return [=](double x, double y) {
    const double dx = (x - (l + r) / 2) / ((r - l) / 2), dy = (y - (t + b) / 2) / ((b - t) / 2);
    const double v = dx * dx + dy * dy;
    if (std::abs(v - 1) < 1e-9) return Side::OnEdge;
    return (v < 1) != outside ? Side::Inside : Side::Outside;
  };
}

TEST(EllipseEffectsTest, EllipseOutStartsWithNothingThenTheCentralEllipse) {
  // n = 8 on 1000 x 600: frames i = 0..6.
  const QSize size(1000, 600);
  EffectRun run = runEffect(71, size, 8, true);
  ASSERT_EQ(run.frames, 7 + 1);
  EXPECT_EQ(run.images[0], oldPicture(size));
  expectFrame(run.images[1], size, ellipseTest(375, 225, 625, 375));
  EXPECT_FALSE(EllipseKindFrame(1, 1000, 600, 8, 0).region.has_value());
  EXPECT_TRUE(EllipseKindFrame(1, 1000, 600, 8, 6).last);
  EXPECT_FALSE(EllipseKindFrame(1, 1000, 600, 8, 5).last);
}

// The rectangle (l, t, r, b) with corners rounded by quarter ellipses of
// ew x eh, or the picture outside it.
std::function<Side(double, double)> roundRectTest(double l, double t, double r, double b, double ew, double eh,
                                                  bool outside) {
  return [=](double x, double y) {
    const double cx = std::clamp(x, l + ew / 2, r - ew / 2), cy = std::clamp(y, t + eh / 2, b - eh / 2);
    if (cx == x || cy == y) {
      const bool in = x > l && x < r && y > t && y < b;
      return in != outside ? Side::Inside : Side::Outside;
    }
    return ellipseTest(cx - ew / 2, cy - eh / 2, cx + ew / 2, cy + eh / 2, outside)(x, y);
  };
}

TEST(EllipseEffectsTest, EllipseInShowsThePictureAroundAShrinkingEllipse) {
  const QSize size(300, 200);
  EffectRun run = runEffect(72, size, 12, true);
  // i = 0: l = Round(12/1.5) = 8, cells of 25 x 17: a rectangle of 400 x 272
  // round the centre, its corners quarter ellipses of the picture's size.
  expectFrame(run.images[0], size, roundRectTest(150 - 200, 100 - 136, 150 + 200, 100 + 136, 300, 200, true));
  // i = 5: l = 3, now an ellipse inside the picture.
  expectFrame(run.images[5], size, ellipseTest(150 - 75, 100 - 51, 150 + 75, 100 + 51, true));
  EXPECT_EQ(run.beforeFinal, newPicture(size));  // shrunk to nothing by the last frame
}

TEST(EllipseEffectsTest, EllipseFromLeftStraightensItsCornersAfterReachingTheRightEdge) {
  // n = 8 on 1000 x 600: cw = 125; the half-ellipse reaches the right edge at i = 8.
  const Region picture = Region::rectangle({0, 0, 1000, 600});
  auto frame = [](int i) { return EllipseKindFrame(3, 1000, 600, 8, i); };
  EXPECT_EQ((*frame(8).region ^ (Region::roundRect({-1000, 0, 1000, 601}, 1000, 600) & picture)).bounds(), Rect{});
  // The corner sizes: (550, 330) at i = 9, (50, 30) at i = 11, (0, 0) from i = 12.
  const std::tuple<int, int, int> corners[] = {{9, 550, 330}, {11, 50, 30}, {12, 0, 0}, {13, 0, 0}};
  for (auto [i, ew, eh] : corners) {
    Region expected = Region::roundRect({-1000, 0, 1000, 601}, ew, eh) & picture;
    EXPECT_EQ((*frame(i).region ^ expected).bounds(), Rect{}) << "i = " << i;
  }
  EXPECT_FALSE(frame(12).last);
  EXPECT_TRUE(frame(13).last);
  EXPECT_EQ(runEffect(73, {1000, 600}, 8).frames, 14 + 1);
}

// --- Random shapes -------------------------------------------------------------

TEST(RandomShapeEffectsTest, HorizontalLinesOnAThreePixelPicture) {
  // n = 256: d = 3 bands of one pixel, one a frame, in a random order.
  ShapeList list(1, 50, 3, 256);
  ASSERT_EQ(list.count(), 3);
  for (int e = 0; e < 3; ++e) EXPECT_EQ(list.shape(e).bounds(), (Rect{0, e, 50, e + 1}));
  EffectRun run = runEffect(96, {50, 3}, 256, true);
  ASSERT_EQ(run.frames, 3 + 1);
  std::set<int> uncovered;
  for (int frame = 0; frame < 3; ++frame) {
    for (int y = 0; y < 3; ++y) {
      if (run.images[frame].pixel(10, y) == newPicture({50, 3}).pixel(10, y)) uncovered.insert(y);
    }
    EXPECT_EQ(uncovered.size(), static_cast<std::size_t>(frame + 1)) << "frame " << frame;
  }
}

TEST(RandomShapeEffectsTest, RandomRectanglesTakeFortyThreeFrames) {
  // H = 600, n = 40: d = 40, 1681 grid points, 40 a frame.
  ShapeList list(3, 200, 600, 40);
  EXPECT_EQ(list.count(), 1681);
  EXPECT_EQ(list.perFrame(), 40);
  EXPECT_EQ(runEffect(98, {200, 600}, 40).frames, 43 + 1);
}

TEST(RandomShapeEffectsTest, EveryPixelIsUncoveredWhenTheListRunsOut) {
  for (int effect = 96; effect <= 100; ++effect) {
    for (QSize size : {QSize(161, 97), QSize(64, 64), QSize(9, 7)}) {
      EffectRun run = runEffect(effect, size, 32);
      EXPECT_EQ(run.beforeFinal, newPicture(size)) << "effect " << effect << " on " << size.width() << "x"
                                                   << size.height();
    }
  }
  // With n = 4 "Random Large Ellipses" stops at n³ = 64 of its 121 frames.
  EffectRun bounded = runEffect(100, {100, 80}, 4);
  EXPECT_EQ(bounded.frames, 64 + 1);
  EXPECT_NE(bounded.beforeFinal, newPicture({100, 80}));
}

TEST(RandomShapeEffectsTest, TheShuffleIsDrawnBeforeTheWorkerStarts) {
  // The main thread keeps drawing from the program's generator while the
  // worker runs, as the scheduler may; the thread sanitizer would report a
  // worker that drew from it too.
  OffscreenTarget target(oldPicture({80, 60}));
  ASSERT_TRUE(DoTransition(target, newPicture({80, 60}), 98, 1, 32, false));
  TTransThread* worker = TransThread.load();
  ASSERT_NE(worker, nullptr);
  std::vector<int> order = worker->FShapeOrder;  // ready before the first frame
  EXPECT_EQ(static_cast<int>(order.size()), ShapeList(3, 80, 60, 32).count());
  std::sort(order.begin(), order.end());
  for (std::size_t k = 0; k < order.size(); ++k) ASSERT_EQ(order[k], static_cast<int>(k));
  while (TransitionRunning()) {
    (void)Random(100);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  EXPECT_EQ(target.image(), newPicture({80, 60}));
}

}  // namespace
}  // namespace lumagrove
