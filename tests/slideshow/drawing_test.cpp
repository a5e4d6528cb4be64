// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <cstring>

#include "slideshow/picture_loader.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include "slideshow/item_loader.h"

namespace lumagrove {
namespace {

// The fill is needed because QImage leaves the pixels of a new image uninitialised. ARGB32 is not
// premultiplied, so a test reads back exactly the value it filled in.
QImage blank(int w, int h, QRgb color = 0xFF808080u) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

// Reads red alone, which is enough for the black to white gradients, where the three channels are
// equal.
int greyAt(const QImage& image, int x, int y) { return qRed(image.pixel(x, y)); }

// Colours passed to the drawing code carry red in the low byte, 0x00BBGGRR, unlike the 0xAARRGGBB
// of QRgb. Black and white read the same in both orders.
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kWhite = 0xFFFFFF;

TEST(MulDivTest, RoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  };
  // 1 * 3 / 2 = 1.5 becomes 2 and -1.5 becomes -2, while 100 / 256 = 0.39 becomes 0. A zero
  // divisor gives -1, and the last case passes only if the product is held in more than 32 bits.
  const Case cases[] = {{1, 3, 2, 2},   {-1, 3, 2, -2}, {1, -3, 2, -2}, {5, 1024, 256, 20}, {2, 100, 256, 1},
                        {1, 100, 256, 0}, {255, 100, 256, 100}, {7, 1, 0, -1}, {INT32_MAX, 2, 2, INT32_MAX}};
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(GradientTest, Style2BandsAreFourPixelsWideOn1024) {
  QImage image = blank(1024, 8);
  GradientFill(image, 2, kBlack, kWhite, {0, 0, 1024, 8});
  // Band i covers the columns from 4 * i to 4 * i + 3, since 1024 / 256 = 4. Checking both edge
  // columns catches a band that starts or ends one pixel off.
  for (int i : {0, 1, 100, 254, 255}) {
    EXPECT_EQ(greyAt(image, 4 * i, 3), i) << "band " << i;
    EXPECT_EQ(greyAt(image, 4 * i + 3, 3), i) << "band " << i;
  }
}

TEST(GradientTest, Style1On100RowsLeavesTheLastBandEmpty) {
  QImage image = blank(10, 100);
  GradientFill(image, 1, kBlack, kWhite, {0, 0, 10, 100});
  // Band 255 would start at 255 * 100 / 256 = 99.6, rounded to row 100, which is already outside.
  // Band 254 starts at 99.2, rounded to 99, and so owns the last row.
  EXPECT_EQ(greyAt(image, 5, 99), 254);  // one step short of the second colour
  EXPECT_EQ(greyAt(image, 5, 0), 1);     // band 0 is empty too
  // Row y shows the band i with MulDiv(i, 100, 256) <= y < MulDiv(i + 1, 100, 256).
  EXPECT_EQ(greyAt(image, 5, 50), 129);  // band 128 is empty, band 129 is [50, 51)
}

// With H = 600, a row y of the upper half has the shade MulDiv(y, 255, 300), and a row of the
// lower half that of row H - y. Row 599 therefore matches row 1 (0.85, rounded to 1), not row 0,
// and rows 150 and 450 both give 127.5, rounded to 128.
TEST(GradientTest, Style5MirrorsRowsAroundTheMiddle) {
  QImage image = blank(4, 600);
  GradientFill(image, 5, kBlack, kWhite, {0, 0, 4, 600});
  EXPECT_EQ(greyAt(image, 1, 0), 0);
  EXPECT_EQ(greyAt(image, 1, 300), 255);
  EXPECT_EQ(greyAt(image, 1, 599), MulDiv(1, 255, 300));
  EXPECT_EQ(greyAt(image, 1, 150), MulDiv(150, 255, 300));
  EXPECT_EQ(greyAt(image, 1, 450), MulDiv(150, 255, 300));  // row H - 150
}

TEST(GradientTest, EqualColoursGiveAPlainBackgroundInEveryStyle) {
  for (int style = 1; style <= 8; ++style) {
    QImage image = blank(64, 48, 0xFF000000u);
    // The same colour in the two byte orders: 0x00336699 has red 0x99 in its low byte, so the
    // opaque pixel reads 0xFF996633. The image starts black, so a pixel that a style leaves
    // unpainted fails too.
    GradientFill(image, style, 0x00336699, 0x00336699, {0, 0, 64, 48});
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) ASSERT_EQ(image.pixel(x, y), 0xFF996633u) << "style " << style << " at " << x << "," << y;
    }
  }
}

TEST(GradientTest, AStyleOutside1To8PaintsStyle1) {
  // Both images start from the same grey and the two colours differ in every channel, so the
  // comparison of whole images would show a different direction or band layout.
  QImage one = blank(30, 40), other = blank(30, 40);
  GradientFill(one, 1, 0x102030, 0xF0E0D0, {0, 0, 30, 40});
  GradientFill(other, 12, 0x102030, 0xF0E0D0, {0, 0, 30, 40});
  EXPECT_EQ(one, other);
}

TEST(GradientTest, BandColoursWrapModulo256) {
  // Step 0 gives the first colour and step 255 of 255 the second, also for a channel that falls
  // from 255 to 0. Halfway up, step 128 of 255 gives 128.
  EXPECT_EQ(GradientBandColor(0x0000FF, 0x000000, 255, 255), 0);
  EXPECT_EQ(GradientBandColor(0x000000, 0x0000FF, 128, 255), 128);
  EXPECT_EQ(GradientBandColor(0x00FF00, 0x000000, 0, 255), 0x00FF00);
}

TEST(FitTest, FitRectAndTheTargetRectangles) {
  // The picture is scaled by one factor to the largest size that fits and is centred in the rest:
  // 1600 x 600 is halved to 800 x 300, which leaves (600 - 300) / 2 = 150 rows above. Right and
  // bottom are exclusive. A picture without width gets the whole area.
  EXPECT_EQ(FitRect(800, 600, 1600, 600), (Rect{0, 150, 800, 450}));
  EXPECT_EQ(FitRect(800, 600, 400, 300), (Rect{0, 0, 800, 600}));
  EXPECT_EQ(FitRect(800, 600, 0, 300), (Rect{0, 0, 800, 600}));
  EXPECT_EQ(FitRect(800, 600, 300, 600), (Rect{250, 0, 550, 600}));
  struct Case {
    int mode;
    QSize picture;
    Rect expected;
  };
  // Mode 0 fits and also enlarges, and mode 1 stretches to the screen without keeping the
  // proportions. Modes 2 and 4 both centre a small picture at its own size, but 2 lets a large one
  // run over the edges, (800 - 1600) / 2 = -400, where 4 fits it. Modes 3 and 5 appear just with a
  // picture of the screen's size, which has one possible place.
  const Case cases[] = {
      {0, {400, 300}, {0, 0, 800, 600}},     {2, {400, 300}, {200, 150, 600, 450}},
      {4, {400, 300}, {200, 150, 600, 450}}, {0, {1600, 600}, {0, 150, 800, 450}},
      {4, {1600, 600}, {0, 150, 800, 450}},  {2, {1600, 600}, {-400, 0, 1200, 600}},
      {1, {1600, 600}, {0, 0, 800, 600}},    {3, {800, 600}, {0, 0, 800, 600}},
      {5, {800, 600}, {0, 0, 800, 600}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TargetRect(c.mode, c.picture, {800, 600}), c.expected) << "mode " << c.mode;
  }
}

TEST(FitTest, RandomModesStayInTheirRanges) {
  // The position is drawn at random on each call, so one call proves little. The checks are on
  // ranges, never on exact places.
  for (int round = 0; round < 50; ++round) {
    Rect small = TargetRect(3, {200, 100}, {800, 600});
    // The whole picture stays on the screen: left is below 800 - 200 = 600 and top below 600 - 100
    // = 500.
    EXPECT_TRUE(small.left >= 0 && small.left < 600 && small.top >= 0 && small.top < 500);
    EXPECT_EQ(small.width(), 200);
    Rect big = TargetRect(3, {1000, 700}, {800, 600});  // always covers the screen
    EXPECT_TRUE(big.left <= 0 && big.right >= 800 && big.top <= 0 && big.bottom >= 600);
    // The square picture is fitted to 600 x 600, which leaves 800 - 600 = 200 columns to move in
    // and no free rows, hence top 0.
    Rect other = TargetRect(9, {400, 400}, {800, 600});  // fitted, then moved sideways
    EXPECT_EQ(other.width(), 600);
    EXPECT_EQ(other.top, 0);
    EXPECT_TRUE(other.left >= 0 && other.left < 200);
  }
}

TEST(AnchorTest, TheNineTypes) {
  QSize screen(800, 600), box(200, 30);
  // At a right or bottom edge the offset is a distance inwards: right = 800 - 10 = 790 and bottom
  // = 600 - 20 = 580.
  EXPECT_EQ(AnchorRect(screen, box, 4, 10, 20), (Rect{590, 550, 790, 580}));
  EXPECT_EQ(AnchorRect(screen, box, 0, 10, 20), (Rect{10, 20, 210, 50}));
  EXPECT_EQ(AnchorRect(screen, box, 1, 10, 20), (Rect{590, 20, 790, 50}));
  // On a centred axis the offset is added to the middle position: (800 - 200) / 2 + 10 = 310.
  EXPECT_EQ(AnchorRect(screen, box, 2, 10, 20), (Rect{310, 20, 510, 50}));
  EXPECT_EQ(AnchorRect(screen, box, 3, 10, 20), (Rect{10, 550, 210, 580}));
  EXPECT_EQ(AnchorRect(screen, box, 5, 10, 20), (Rect{310, 550, 510, 580}));
  // Values without a corner or edge of their own, negative ones included, centre on both axes: top
  // = (600 - 30) / 2 + 20 = 305.
  for (int centred : {6, 7, 8, -1}) EXPECT_EQ(AnchorRect(screen, box, centred, 10, 20), (Rect{310, 305, 510, 335}));
}

TEST(CaptionTest, TheBoxHasAFivePixelMargin) {
  QImage image = blank(800, 600, 0xFF000000u);
  Caption caption{.text = "Hello", .color = kWhite, .boxColor = 0x0000FF, .size = 20, .position = 4,
                  .offsetX = 10, .offsetY = 20};
  // CaptionRect gives the rectangle of the text without the margin, and the offsets count from it.
  // The box is painted five pixels further out on each side, so it reaches into the offset.
  Rect t = CaptionRect(image.size(), caption);
  EXPECT_EQ(t.right, 790);
  EXPECT_EQ(t.bottom, 580);
  DrawTextBlock(image, caption);
  EXPECT_EQ(image.pixel(t.left - 5, t.top - 5), 0xFFFF0000u);
  // Right and bottom are exclusive, so + 4 is the last pixel of the margin and + 5 the first one
  // outside, while on the left and top those are - 5 and - 6.
  EXPECT_EQ(image.pixel(t.right + 4, t.bottom + 4), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(t.left - 6, t.top - 6), 0xFF000000u);
  EXPECT_EQ(image.pixel(t.right + 5, t.bottom + 5), 0xFF000000u);
  // Transparent: no box.
  QImage bare = blank(800, 600, 0xFF000000u);
  caption.transparent = true;
  DrawTextBlock(bare, caption);
  EXPECT_EQ(bare.pixel(t.left - 5, t.top - 5), 0xFF000000u);
}

// The rows of `image` that hold any pixel brighter than the background.
std::vector<int> inkedRows(const QImage& image) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The cut at 128 leaves out the faint pixels of smoothed glyph edges, and the break below
      // enters each row once.
      if (qRed(image.pixel(x, y)) > 128) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

TEST(CaptionTest, MultiLineCaptionsAdvanceByTheHeightOfA) {
  Caption caption{.text = "Ay\r\nAy", .color = kWhite, .size = 16, .position = 0, .transparent = true,
                  .multiLine = true};
  QImage two = blank(200, 120, 0xFF000000u);
  DrawTextBlock(two, caption);
  caption.text = "Ay";
  QImage one = blank(200, 120, 0xFF000000u);
  DrawTextBlock(one, caption);
  auto first = inkedRows(one), both = inkedRows(two);
  ASSERT_FALSE(first.empty());
  // Needed before the index below: only if each line has the same number of inked rows is
  // both[first.size()] the first row of the second line. Position 0 keeps the first line at the
  // same place in both images.
  ASSERT_EQ(both.size(), 2 * first.size());
  int advance = both[first.size()] - first.front();
  // The caption's box is laid out by Qt's text layout, line by line: the
  // drawn lines must step by the height that layout gives one line, and the
  // second line's ink must end inside the two-line box.
  Rect oneLine = CaptionRect(one.size(), caption);
  // CaptionRect measures the text that the caption holds at the time, so the two lines are put
  // back only after the single line has been measured.
  caption.text = "Ay\r\nAy";
  Rect twoLines = CaptionRect(two.size(), caption);
  EXPECT_EQ(advance, oneLine.height());
  EXPECT_EQ(twoLines.height(), 2 * oneLine.height());
  EXPECT_LT(both.back(), twoLines.bottom);
  EXPECT_EQ(both.back() - first.back(), advance);  // the second line's ink ends one advance lower
}

// Whether pixel `p` is the captions' yellow ink (or a blend of it).
bool yellowInk(QRgb p) { return qRed(p) > 128 && qGreen(p) > 128 && qBlue(p) < 100; }

// The ink of `image` inside and outside `box`.
std::pair<int, int> inkInsideAndOutside(const QImage& image, const QRect& box) {
  int inside = 0, outside = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The conditional picks the counter itself, not a copy, and the increment acts on it.
      if (yellowInk(image.pixel(x, y))) ++(box.contains(x, y) ? inside : outside);
    }
  }
  return {inside, outside};
}

// Captions in the scripts users write in, drawn as the show draws them: the
// ink lies in the caption's box, every character has a glyph of an installed
// font (none is the missing-glyph box), and the lines of a right-to-left
// script start at the right of their box.
TEST(CaptionTest, CaptionsInEveryScriptAreDrawnInsideTheirBoxWithRealGlyphs) {
  const struct {
    const char* script;
    const char* text;
  } cases[] = {
      {"Cyrillic", "Отпуск на море"},
      {"Polish", "Łódź nocą, żółć"},
      {"Greek", "Καλοκαίρι στην Ελλάδα"},
      {"Japanese", "東京の夜景とさくら"},
      {"Arabic", "رحلة إلى البحر"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    QImage image = blank(600, 200, 0xFF2060C0u);
    // 0x00FFFF is yellow in the red-low byte order. Neither the blue backdrop nor the black box
    // passes yellowInk, so only the text is counted.
    Caption caption{.text = c.text, .color = 0x00FFFF, .boxColor = 0, .size = 20, .position = 0,
                    .offsetX = 20, .offsetY = 20};
    DrawTextBlock(image, caption);
    const Rect t = CaptionRect(image.size(), caption);
    const auto [inside, outside] = inkInsideAndOutside(image, QRect(t.left - 5, t.top - 5, t.width() + 10,
                                                                    t.height() + 10));
    EXPECT_GT(inside, 40) << "hardly any ink in the caption's box";
    EXPECT_EQ(outside, 0);

    // The image cannot tell a real glyph from a missing-glyph box, so the text is laid out a
    // second time here and its glyph numbers are read. Qt returns separate runs for the fonts it
    // falls back to, and glyph 0 of a font is its missing-glyph box.
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(27);
    QTextLayout layout(QString::fromUtf8(c.text), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
      for (quint32 glyph : run.glyphIndexes()) {
        EXPECT_NE(glyph, 0u) << "a missing glyph, in " << run.rawFont().familyName().toStdString();
        ++glyphs;
      }
    }
    // Without this the test would pass on a layout that returned no glyphs, since the loop would
    // check nothing.
    EXPECT_GT(glyphs, 3);
  }
}

TEST(CaptionTest, ALineOfARightToLeftScriptStartsAtTheRightOfItsBox) {
  // A long line above a short one, in Arabic and in English.
  for (const auto& [text, rightToLeft] : {std::pair{"رحلة إلى البحر الأحمر\nالبحر", true},
                                          std::pair{"A journey to the sea\nSea", false}}) {
    SCOPED_TRACE(text);
    QImage image = blank(600, 200, 0xFF2060C0u);
    Caption caption{.text = text, .color = 0x00FFFF, .size = 20, .position = 0, .offsetX = 20, .offsetY = 20,
                    .transparent = true, .multiLine = true};
    DrawTextBlock(image, caption);
    const Rect t = CaptionRect(image.size(), caption);
    // Start values beyond both ends, so that the first ink pixel replaces them. A rightmost still
    // at -1 means that no ink was found.
    int leftmost = image.width(), rightmost = -1;
    for (int y = t.top + t.height() / 2; y < t.bottom; ++y) {  // the short second line
      for (int x = 0; x < image.width(); ++x) {
        if (!yellowInk(image.pixel(x, y))) continue;
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x);
      }
    }
    ASSERT_GE(rightmost, 0) << "the second line has no ink";
    // The long first line sets the width of the box, so the short one has room to lie at either
    // side. Checking both of its ends tells a line at the correct side from one that is centred or
    // spread across the box.
    if (rightToLeft) {
      EXPECT_GE(rightmost, t.right - 4) << "it does not reach the right of the box";
      EXPECT_GT(leftmost, t.left + t.width() / 3) << "it starts at the left";
    } else {
      EXPECT_LE(leftmost, t.left + 4);
      EXPECT_LT(rightmost, t.left + t.width() / 2);
    }
  }
}

TEST(CaptionTest, ACaptionInAScriptNoFontHasShowsBoxes) {
  QImage image = blank(300, 100, 0xFF2060C0u);
  // These code points lie in Unicode's private use area, which has no standard characters, so a
  // font normally has no glyph for them.
  Caption caption{.text = "\uE000\uE001\uE002", .color = 0x00FFFF, .size = 20, .position = 0, .offsetX = 10,
                  .offsetY = 10, .transparent = true};
  DrawTextBlock(image, caption);
  const Rect t = CaptionRect(image.size(), caption);
  EXPECT_GT(inkInsideAndOutside(image, toQRect(t).adjusted(-5, -5, 5, 5)).first, 0) << "not even boxes";
}

TEST(CaptionTest, TheShadowLiesOnePixelRightAndDown) {
  Caption caption{.text = "I", .color = kWhite, .size = 30, .position = 0, .offsetX = 10, .offsetY = 10,
                  .transparent = true};
  QImage plain = blank(100, 100, 0xFF808080u), shadowed = blank(100, 100, 0xFF808080u);
  DrawTextBlock(plain, caption);
  caption.shadow = true;
  DrawTextBlock(shadowed, caption);
  int darkened = 0;
  // Starts at 1 because each pixel is compared with its neighbour up and to the left.
  for (int y = 1; y < 100; ++y) {
    for (int x = 1; x < 100; ++x) {
      // On the grey backdrop only full shadow reads 0 and only full text reads 255. Blended edge
      // pixels are skipped, and the count checked below keeps the test from passing when no shadow
      // was drawn.
      if (qRed(shadowed.pixel(x, y)) == 0) {
        ++darkened;
        EXPECT_EQ(qRed(plain.pixel(x - 1, y - 1)), 255) << x << "," << y;  // the text one pixel up-left
      }
    }
  }
  EXPECT_GT(darkened, 0);
}

TEST(PictureFlagsTest, GreyWeightsRoundingHalvesToEvenAndEachPixelKeepsItsAlpha) {
  QImage image(4, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgb(0, 0, 255));
  image.setPixel(1, 0, qRgb(255, 0, 0));
  image.setPixel(2, 0, qRgba(0, 255, 0, 0x80));
  image.setPixel(3, 0, qRgba(0, 0, 255, 0));
  // Flag 4 is grey. Blue 255 gives 0.3 * 255 = 76.5, rounded to the even 76, red gives 0.1 * 255 =
  // 25.5, rounded to the even 26, and green 0.6 * 255 = 153. The fully transparent pixel is
  // converted like the others.
  ApplyPictureFlags(image, 4);
  EXPECT_EQ(image.pixel(0, 0), qRgba(76, 76, 76, 255));
  EXPECT_EQ(image.pixel(1, 0), qRgba(26, 26, 26, 255));
  EXPECT_EQ(image.pixel(2, 0), qRgba(153, 153, 153, 0x80));
  EXPECT_EQ(image.pixel(3, 0), qRgba(76, 76, 76, 0));
}

TEST(PictureFlagsTest, MirrorAndFlipTurnByHalfATurn) {
  QImage image(3, 2, QImage::Format_ARGB32);
  for (int y = 0; y < 2; ++y) {
    // Each pixel stores its own coordinates as its colour, so the colour found after a turn names
    // the place it came from.
    for (int x = 0; x < 3; ++x) image.setPixel(x, y, qRgb(x, y, 7));
  }
  QImage mirrored = image;
  ApplyPictureFlags(mirrored, 1);
  EXPECT_EQ(mirrored.pixel(0, 0), qRgb(2, 0, 7));
  // The flags are bits and combine: 1 swaps left and right, and 2 added to it swaps top and bottom
  // as well. The copy above was changed on its own, so this image is still as it was built.
  ApplyPictureFlags(image, 1 | 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.pixel(x, y), qRgb(2 - x, 1 - y, 7));
  }
}

QImage halfWhiteHalfBlack(int w, int h) {
  QImage mask(w, h, QImage::Format_ARGB32);
  mask.fill(0xFF000000u);
  // The unnamed painter is destroyed at the end of this statement, which ends the painting before
  // the mask is returned.
  QPainter(&mask).fillRect(0, 0, w / 2, h, Qt::white);
  return mask;
}

TEST(MaskTest, AlphaFromMaskTakesTheBlueOfTheScaledMask) {
  QImage picture = blank(40, 10, 0xFF123456u);
  // The 4 x 1 mask is stretched to 40 x 10, so its edge falls at column 20. Columns 2 and 37 lie
  // well away from it, where smoothing cannot blend the halves.
  AlphaFromMask(picture, halfWhiteHalfBlack(4, 1));
  EXPECT_EQ(picture.pixel(2, 5), 0xFF123456u);
  EXPECT_EQ(qAlpha(picture.pixel(37, 5)), 0);
  EXPECT_EQ(picture.pixel(37, 5) & 0xFFFFFF, 0x123456u);
}

TEST(MaskTest, AMaskShowsOnlyItsWhiteHalfOfThePicture) {
  QImage target = blank(200, 100, 0xFF0000FFu);
  QImage picture = blank(50, 50, 0xFFFF0000u);
  QImage mask = halfWhiteHalfBlack(50, 50);
  // The rectangle is 100 x 80 and the mask is stretched with the picture, so the white half ends
  // at x = 70, between the two columns checked.
  ComposeInRect(picture, target, {20, 10, 120, 90}, true, &mask);
  EXPECT_EQ(target.pixel(30, 50), 0xFFFF0000u);   // left half of R: the picture
  EXPECT_EQ(target.pixel(110, 50), 0xFF0000FFu);  // right half: the background
  EXPECT_EQ(target.pixel(10, 50), 0xFF0000FFu);   // outside R
  QImage unmasked = blank(200, 100, 0xFF0000FFu);
  ComposeInRect(picture, unmasked, {20, 10, 120, 90}, true, nullptr);
  EXPECT_EQ(unmasked.pixel(110, 50), 0xFFFF0000u);  // without a mask R is covered
}

TEST(BackgroundPictureTest, ModesTileFitAndCentre) {
  QImage tile = blank(30, 20, 0xFFFF0000u);
  QImage tiled = blank(100, 50, 0xFF000000u);
  // Mode 0 repeats the tile: pixel (99, 49) lies in the fourth column and the third row of tiles,
  // both cut off by the edge of the area.
  DrawBackgroundPicture(tiled, 100, 50, 0, tile);
  EXPECT_EQ(tiled.pixel(99, 49), 0xFFFF0000u);

  QImage big = blank(1920, 1080, 0xFF00FF00u);
  QImage centred = blank(800, 600, 0xFF000000u);
  // 1920 x 1080 fits as 800 x 450 and starts at (600 - 450) / 2 = 75, so row 10 stays black.
  DrawBackgroundPicture(centred, 800, 600, 2, big);  // larger than the area: fitted, not cut
  EXPECT_EQ(centred.pixel(400, 300), 0xFF00FF00u);
  EXPECT_EQ(centred.pixel(400, 10), 0xFF000000u);  // above the fitted 800 x 450

  QImage small = blank(10, 10, 0xFF00FF00u);
  QImage middle = blank(100, 100, 0xFF000000u);
  // The small picture keeps its size and starts at (100 - 10) / 2 = 45, so 44 is the last
  // background pixel before it.
  DrawBackgroundPicture(middle, 100, 100, 7, small);
  EXPECT_EQ(middle.pixel(45, 45), 0xFF00FF00u);
  EXPECT_EQ(middle.pixel(44, 44), 0xFF000000u);
}

TEST(ItemKindTest, ByExtensionInAnyCase) {
  struct Case {
    const char* extension;
    ItemKind kind;
  };
  const Case cases[] = {
      {".gif", ItemKind::Gif},      {".Swf", ItemKind::Flash},   {".MPEG", ItemKind::Video},
      {".wmv", ItemKind::Video},    {".jpg", ItemKind::Picture}, {".MTS", ItemKind::Video},  // camcorders
      {".m2ts", ItemKind::Video},   {".ts", ItemKind::Video},    {".vob", ItemKind::Video},  // DVDs
      {".3gp", ItemKind::Video},    {".webp", ItemKind::Picture},  // an animated one too: its first frame
      {".m4a", ItemKind::Picture},  // music is no item
  };
  for (const Case& c : cases) EXPECT_EQ(itemKindOf(c.extension), c.kind) << c.extension;
}

TEST(ItemKindTest, TheReadmeTableIsTheEnginesTable) {
  // README's rows "| kind | `.ext` `.ext` ... | what a show does |".
  const std::pair<const char*, FileKind> kRows[] = {{"| picture |", FileKind::Picture},
                                                    {"| animation |", FileKind::Gif},
                                                    {"| Flash movie |", FileKind::Flash},
                                                    {"| video |", FileKind::Video},
                                                    {"| music |", FileKind::Music}};
  // If the file cannot be opened, the loop reads no line and the comparison at the end fails
  // against the engine's entries.
  std::ifstream readme(LUMAGROVE_README);
  std::vector<std::pair<std::string, FileKind>> documented, engine;
  for (std::string line; std::getline(readme, line);) {
    for (const auto& [row, kind] : kRows) {
      if (!line.starts_with(row)) continue;
      // Cuts out the second column, from the end of the row's label to the next bar, so backticks
      // in the last column are not taken for extensions.
      const std::string extensions = line.substr(std::strlen(row), line.find('|', std::strlen(row)) - std::strlen(row));
      for (std::size_t at = extensions.find('`'); at != std::string::npos; at = extensions.find('`', at + 1)) {
        const std::size_t end = extensions.find('`', at + 1);
        documented.emplace_back(extensions.substr(at + 1, end - at - 1), kind);
        // Moves on to the closing backtick, so that the next search finds an opening one and not
        // the gap between two extensions.
        at = end;
      }
    }
  }
  for (const KnownExtension& known : KnownExtensions()) engine.emplace_back(std::string(known.name), known.kind);
  // Sorting makes the order of the two tables irrelevant, but an extension listed twice in just
  // one of them still fails.
  std::sort(documented.begin(), documented.end());
  std::sort(engine.begin(), engine.end());
  EXPECT_EQ(documented, engine);
}

TEST(ItemKindTest, ThePicturesOfTheTableAreThePicturesTheLoaderReads) {
  std::vector<std::string_view> table;
  for (const KnownExtension& known : KnownExtensions()) {
    // Animations belong here as well, because the picture loader's list includes their extensions.
    if (known.kind == FileKind::Picture || known.kind == FileKind::Gif) table.push_back(known.name);
  }
  std::vector<std::string_view> readers = PictureExtensions();
  std::sort(table.begin(), table.end());
  std::sort(readers.begin(), readers.end());
  EXPECT_EQ(table, readers);
}

}  // namespace
}  // namespace lumagrove
