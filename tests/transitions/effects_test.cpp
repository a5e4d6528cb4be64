// SPDX-License-Identifier: GPL-3.0-or-later
// Every effect of the catalogue, and the worked examples of each family.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <set>

#include "effect_runs.h"
#include "transitions/boxes.h"
#include "transitions/catalogue.h"
#include "transitions/line_drops.h"
#include "transitions/slides.h"
#include "transitions/spirals.h"
#include "transitions/unfolds.h"

namespace lumagrove {
namespace {

using testing::EffectRun;
using testing::newPicture;
using testing::oldPicture;
using testing::runEffect;

bool quick() { return qEnvironmentVariableIsSet("LUMAGROVE_QUICK"); }

// Effects whose last frame leaves part of the old picture for the final
// repaint to cover: the old halves of "Door Open" never leave, the line drops
// and "Box In" stop a step short, the spirals leave gaps at these speeds,
// "Cross Lines From Bottom Right" starts its lines on the last column and
// row, "Chaos Star" scatters its triangles, "Random Large Ellipses" stops
// after n³ frames, before its 121 shapes are used up, when n = 4, and
// "Crossfade" and "Fade To Black" draw only opacities below 255: their last
// frame still shows the old picture through the new one, or black.
bool finishedByTheRepaint(int effect, int n) {
  static const std::set<int> always = {10, 59, 65, 66, 67, 68, 70, 85, 101, 102, 115, 116};
  return always.contains(effect) || (effect == 100 && n * n * n < 121);
}

// Nothing is copied from outside a bitmap or onto anything outside the target.
void expectCopiesInside(const EffectRun& run, QSize size) {
  const QRect bounds(QPoint(0, 0), size);
  for (std::size_t frame = 0; frame < run.copies.size(); ++frame) {
    for (const auto& copy : run.copies[frame]) {
      EXPECT_TRUE(copy.to.isEmpty() || bounds.contains(copy.to)) << "frame " << frame << " to " << copy.to.x() << ","
                                                                 << copy.to.y() << " " << copy.to.width() << "x"
                                                                 << copy.to.height();
      EXPECT_TRUE(copy.to.isEmpty() || bounds.contains(copy.from)) << "frame " << frame << " from";
    }
  }
}

TEST(EffectsTest, EveryEffectDrawsItsFramesInsideTheTargetAndEndsOnTheNewPicture) {
  const QSize sizes[] = {{320, 240}, {161, 97}, {7, 5}, {6, 4}, {1, 1}};
  for (const CatalogueRow& row : Catalogue()) {
    for (QSize size : sizes) {
      for (int n : {4, 32}) {
        if (quick() && size.width() > 200 && n > 4) continue;
        SCOPED_TRACE(::testing::Message() << "effect " << row.effect << " (" << row.name << ") on "
                                          << size.width() << "x" << size.height() << ", n = " << n);
        EffectRun run = runEffect(row.effect, size, n);
        ASSERT_EQ(run.effect, row.effect);
        EXPECT_EQ(run.last, newPicture(size));
        expectCopiesInside(run, size);
        const int frames = run.frames - 1;  // the final repaint is no frame of the effect
        if (!row.family) {
          EXPECT_EQ(frames, 0) << "an effect still to be built draws nothing";
          continue;
        }
        if (row.family->frames) {
          EXPECT_EQ(frames, row.family->frames(row.kind, size.width(), size.height(), n));
        } else {
          EXPECT_GE(frames, 1);
          EXPECT_LE(frames, 4 * n + 1);
        }
        if (frames > 0 && size.width() > 2) {
          EXPECT_NE(run.beforeFinal, oldPicture(size)) << "nothing was drawn";
        }
        // On a picture whose sides the steps divide, the last frame shows the
        // whole new picture before the final repaint, unless the effect
        // leaves that to the repaint.
        if (size == QSize(320, 240)) {
          bool covered = run.beforeFinal == newPicture(size);
          EXPECT_EQ(covered, !finishedByTheRepaint(row.effect, n));
        }
      }
    }
  }
}

TEST(EffectsTest, EveryEffectOfTheCatalogueIsDrawn) {
  std::vector<int> missing;
  for (const CatalogueRow& row : Catalogue()) {
    if (!row.family || !row.family->run) missing.push_back(row.effect);
  }
  EXPECT_EQ(missing, std::vector<int>{});
}

// --- Slides ------------------------------------------------------------------

TEST(SlideEffectsTest, SlideFromLeftWithFourStepsOn1024) {
  EffectRun run = runEffect(5, {1024, 768}, 4);
  ASSERT_EQ(run.copies.size(), 5u);
  const int offsets[] = {-768, -512, -256, 0};
  for (int frame = 0; frame < 4; ++frame) {
    ASSERT_EQ(run.copies[frame].size(), 1u);
    const RecordedCopy& copy = run.copies[frame][0];
    EXPECT_EQ(copy.to.left() - copy.from.left(), offsets[frame]) << "frame " << frame;  // target x = bitmap x + offset
    EXPECT_EQ(copy.to.left(), 0);
    EXPECT_EQ(copy.to.width(), 1024 + offsets[frame]);
  }
}

TEST(SlideEffectsTest, GeometryOfOddSizesAndStaggeredStrips) {
  SlideLayout door = SlideKind(9, 1025, 601, 32);
  ASSERT_EQ(door.slides.size(), 2u);
  EXPECT_EQ(door.slides[0].x0, -512);
  EXPECT_EQ(door.slides[0].region.right, 512);
  EXPECT_EQ(door.slides[1].x0, 512);
  EXPECT_EQ(door.slides[1].region.left, 512);

  SlideLayout jaws = SlideKind(13, 1025, 601, 32);
  ASSERT_EQ(jaws.slides.size(), 10u);
  EXPECT_EQ(jaws.slides[0].region, (Rect{0, 0, 102, 601}));
  EXPECT_EQ(jaws.slides[1].region, (Rect{102, 0, 205, 601}));
  EXPECT_EQ(jaws.slides[9].region.right, 1025);

  QImage bitmap(1024, 768, QImage::Format_ARGB32);
  SlideSet falling = MakeSlides(14, 1024, 768, 32, &bitmap, &bitmap);
  for (auto& slide : falling.slides) slide.Step();
  EXPECT_FALSE(falling.slides[0].FSrcRect == Rect{});  // the first column shows from the first frame
  EXPECT_TRUE(falling.slides[9].FSrcRect == Rect{});   // the last is still above the screen
  EXPECT_EQ(falling.slides[9].FCount, 32 + 9 * 8 - 1);
}

TEST(SlideEffectsTest, AxisSwappedKindsAreMirrorImages) {
  // Rows of one kind are the columns of the other, transposed; kind 20's
  // lower parts begin one pixel before their split, kind 19's do not.
  for (auto [columns, rows] : {std::pair{13, 15}, {14, 16}, {17, 18}}) {
    SlideLayout c = SlideKind(columns, 300, 200, 16), r = SlideKind(rows, 200, 300, 16);
    ASSERT_EQ(c.slides.size(), r.slides.size());
    for (std::size_t i = 0; i < c.slides.size(); ++i) {
      const SlideSpec& a = c.slides[i];
      const SlideSpec& b = r.slides[i];
      EXPECT_EQ(a.region, (Rect{b.region.top, b.region.left, b.region.bottom, b.region.right})) << columns << " " << i;
      EXPECT_EQ(a.y0, b.x0);
      EXPECT_EQ(a.dy, b.dx);
      EXPECT_EQ(a.count, b.count);
    }
  }
  SlideLayout k19 = SlideKind(19, 1000, 600, 32), k20 = SlideKind(20, 600, 1000, 32);
  EXPECT_EQ(k19.slides[10].region, (Rect{100, 540, 1000, 600}));
  EXPECT_EQ(k20.slides[10].region, (Rect{540, 99, 600, 1000}));
}

TEST(SlideEffectsTest, DoorOpenMovesTheOldHalvesAndEndsThroughTheFinalRepaint) {
  EffectRun run = runEffect(10, {200, 100}, 8);
  ASSERT_GE(run.copies.size(), 2u);
  bool oldCopied = false;
  for (const auto& copy : run.copies[0]) oldCopied = oldCopied || copy.source == CopySource::Old;
  EXPECT_TRUE(oldCopied);
  // The first frame shows the old halves unmoved.
  for (const auto& copy : run.copies[0]) {
    if (copy.source == CopySource::Old) {
      EXPECT_EQ(copy.from, copy.to);
    }
  }
  EXPECT_NE(run.beforeFinal, newPicture({200, 100}));
  EXPECT_EQ(run.last, newPicture({200, 100}));
}

// --- Unfolds, lines, sweeps and downloads -----------------------------------

// The distinct rectangles copied in each frame, empty ones left out.
std::vector<std::set<std::tuple<int, int, int, int>>> drawnRects(const EffectRun& run) {
  std::vector<std::set<std::tuple<int, int, int, int>>> frames;
  for (const auto& frame : run.copies) {
    auto& rects = frames.emplace_back();
    for (const auto& copy : frame) {
      if (!copy.to.isEmpty()) rects.insert({copy.to.left(), copy.to.top(), copy.to.right() + 1, copy.to.bottom() + 1});
    }
  }
  return frames;
}

TEST(UnfoldEffectsTest, UnfoldFromLeftAndFromRightInFourSteps) {
  EffectRun left = runEffect(23, {1000, 300}, 4);
  ASSERT_EQ(left.frames, 4 + 1);
  for (int frame = 0; frame < 4; ++frame) {
    ASSERT_EQ(left.copies[frame].size(), 1u);
    EXPECT_EQ(left.copies[frame][0].to, QRect(250 * frame, 0, 250, 300)) << "frame " << frame;
  }
  EffectRun right = runEffect(24, {1000, 300}, 4);
  ASSERT_EQ(right.frames, 5 + 1);
  EXPECT_EQ(right.copies[0][0].to, QRect(750, 0, 250, 300));
  ASSERT_EQ(right.copies[4].size(), 1u);
  EXPECT_TRUE(right.copies[4][0].to.isEmpty()) << "the fifth frame copies nothing";
}

TEST(UnfoldEffectsTest, StripsOutsideThePictureStillMakeTheirCopy) {
  // Unfolding Falling Columns: the later columns start above the picture.
  EffectRun run = runEffect(36, {200, 100}, 8);
  ASSERT_EQ(run.copies[0].size(), 10u);
  int empty = 0;
  for (const auto& copy : run.copies[0]) empty += copy.to.isEmpty();
  EXPECT_EQ(empty, 9);
}

TEST(UnfoldEffectsTest, TwoPartUnfoldRightHalfIsClampedAtTheEdge) {
  auto folds = UnfoldKind(17, 1000, 600, 40);
  ASSERT_EQ(folds.size(), 2u);
  EXPECT_EQ(folds[1], (FoldSpec{.x0 = 500, .y0 = 600, .sw = 1000, .sh = -15, .dy = -15.0, .count = 41}));
  EffectRun run = runEffect(39, {1000, 600}, 40);
  EXPECT_EQ(run.copies[0][1].to, QRect(500, 585, 500, 15));
}

TEST(UnfoldEffectsTest, ColumnsHorizontallyRowCountsForFourSteps) {
  auto folds = UnfoldKind(19, 1000, 600, 4);
  ASSERT_EQ(folds.size(), 20u);
  const int counts[] = {4, 5, 5, 6, 6, 7, 8, 8, 9, 9};
  for (int j = 0; j < 10; ++j) EXPECT_EQ(folds[j].count, counts[j]) << "row " << j;
}

TEST(UnfoldEffectsTest, VerticalLinesFromSidesOnASixPixelPicture) {
  // m = min(n, 3) = 3: two-pixel cells, one-pixel strips from both sides.
  EffectRun run = runEffect(43, {6, 4}, 32);
  ASSERT_EQ(run.frames, 3 + 1);
  auto frames = drawnRects(run);
  using R = std::tuple<int, int, int, int>;
  EXPECT_EQ(frames[0], (std::set<R>{{0, 0, 1, 4}, {5, 0, 6, 4}}));
  EXPECT_EQ(frames[1], (std::set<R>{{2, 0, 3, 4}, {3, 0, 4, 4}}));
  EXPECT_EQ(frames[2], (std::set<R>{{4, 0, 5, 4}, {1, 0, 2, 4}}));
  EXPECT_EQ(run.beforeFinal, newPicture({6, 4}));
}

TEST(UnfoldEffectsTest, SweepsTakeFortyOneFramesForFourSteps) {
  for (int effect : {61, 62}) EXPECT_EQ(runEffect(effect, {200, 160}, 4).frames, 41 + 1) << effect;
}

TEST(UnfoldEffectsTest, DownloadFromLeftUncoversOneQuarterStripPerFrame) {
  // n = 4: m = 1 and s = Ceil(W/4); frame k adds the strip (k - 1)·s .. k·s,
  // the earlier strips being copied again in place.
  EffectRun run = runEffect(63, {100, 40}, 4);
  ASSERT_EQ(run.frames, 4 + 1);
  auto frames = drawnRects(run);
  for (int k = 1; k <= 4; ++k) {
    std::set<std::tuple<int, int, int, int>> expected;
    for (int j = 0; j < k; ++j) expected.insert({25 * j, 0, 25 * (j + 1), 40});
    EXPECT_EQ(frames[k - 1], expected) << "frame " << k;
  }
}

// --- Line drops, boxes and spiral sweeps --------------------------------------

TEST(LineDropEffectsTest, LineDropFromRightInFourSteps) {
  EffectRun run = runEffect(65, {1000, 300}, 4);
  ASSERT_EQ(run.frames, 3 + 1);
  ASSERT_EQ(run.copies[0].size(), 2u);
  EXPECT_EQ(run.copies[0][0].to, QRect(0, 0, 250, 300));    // the strip
  EXPECT_EQ(run.copies[0][1].from, QRect(250, 0, 1, 300));  // the column at the next place...
  EXPECT_EQ(run.copies[0][1].to, QRect(250, 0, 750, 300));  // ...stretched over the rest
  // The streaks: every row right of the strip repeats the column's pixel.
  const QImage expected = newPicture({1000, 300});
  EffectRun second = runEffect(66, {1000, 300}, 4);  // the mirror: from the right edge
  EXPECT_EQ(second.copies[0][1].from, QRect(750, 0, 1, 300));
  EXPECT_EQ(second.copies[0][1].to, QRect(0, 0, 750, 300));
  for (int y : {0, 150, 299}) {
    EXPECT_EQ(second.beforeFinal.pixel(10, y), expected.pixel(250, y)) << y;
  }
}

TEST(BoxEffectsTest, BoxOutGrowsByTheStepInThePicturesProportion) {
  auto boxes = BoxOutFrames(1000, 600, 40);
  ASSERT_EQ(boxes.size(), 20u);
  for (int k = 1; k <= 20; ++k) {
    int f = 25 * k, g = RoundHalfEven(f * 0.6);
    EXPECT_EQ(boxes[k - 1], (Rect{500 - f, 300 - g, 500 + f, 300 + g})) << k;
  }
  EffectRun run = runEffect(69, {1000, 600}, 40);
  ASSERT_EQ(run.frames, 20 + 1);
  EXPECT_EQ(run.copies[5][0].to, QRect(350, 210, 300, 180));
}

TEST(BoxEffectsTest, BoxInShrinksTheOldPictureByOnePixelOnANarrowPicture) {
  auto boxes = BoxInFrames(20, 12, 32);  // W div n = 0: d = 1
  ASSERT_EQ(boxes.size(), 10u);
  EXPECT_EQ(boxes.front(), (Rect{0, 0, 20, 12}));
  EXPECT_EQ(boxes.back(), (Rect{9, 5, 11, 7}));
  // Every frame is whole: the new picture around the old box.
  EffectRun run = runEffect(70, {20, 12}, 32);
  ASSERT_EQ(run.frames, 10 + 1);
  for (int frame = 0; frame < 10; ++frame) {
    ASSERT_EQ(run.copies[frame].size(), 1u);
    EXPECT_EQ(run.copies[frame][0].source, CopySource::Scratch);
    EXPECT_EQ(run.copies[frame][0].to, QRect(0, 0, 20, 12));
  }
  QImage expected = newPicture({20, 12});
  const QImage old = oldPicture({20, 12});
  for (int y = 5; y < 7; ++y) {
    for (int x = 9; x < 11; ++x) expected.setPixel(x, y, old.pixel(x, y));
  }
  EXPECT_EQ(run.beforeFinal, expected);
}

TEST(SpiralSweepEffectsTest, OutsideInGoesRoundTheBorderFirst) {
  // 1024 x 768, n = 256: cells of 128 x 96 moving Ceil(768 / 64) = 12 pixels a frame.
  SpiralSweep spiral(2, 1024, 768, 256);
  std::vector<Rect> cells;
  while (spiral.more()) {
    cells.push_back(spiral.cell());
    spiral.advance();
  }
  EXPECT_LE(cells.size(), 4u * 256 + 1);
  EXPECT_EQ(cells[0], (Rect{0, 0, 128, 96}));
  EXPECT_EQ(cells[1], (Rect{12, 0, 140, 96}));
  // Right along the top until x reaches 897, then down the right edge.
  std::size_t i = 0;
  while (cells[i].top == 0 && cells[i].left < 897) ++i;
  EXPECT_EQ(i, 75u);  // 0, 12, ..., 888
  EXPECT_EQ(cells[i], (Rect{897, 0, 1024, 96}));
  EXPECT_EQ(cells[i + 1], (Rect{897, 12, 1024, 108}));
}

TEST(SpiralSweepEffectsTest, InsideOutStartsAtTheCentreAndEndsAtTheTopLeftOrTheBound) {
  for (int n : {4, 64, 256}) {
    SpiralSweep spiral(1, 800, 600, n);
    EXPECT_EQ(spiral.cell(), (Rect{300, 225, 400, 300}));
    int frames = 0;
    Rect last;
    while (spiral.more()) {
      last = spiral.cell();
      spiral.advance();
      ++frames;
    }
    EXPECT_LE(frames, 4 * n + 1) << n;
    EXPECT_TRUE(frames == 4 * n + 1 || (last.left == 0 || last.top == 0)) << n;
  }
}

}  // namespace
}  // namespace lumagrove
