// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing helpers of the show: gradients, background pictures, anchored
// logo and captions, picture flags, masks and fitting. Bitmaps are QImages in
// Format_ARGB32 (blue in the lowest byte, then green, red, alpha; not
// premultiplied); rectangles are (left, top, right, bottom), right and bottom
// exclusive.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>

#include "base/geometry.h"

namespace lumagrove {

inline QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// The colour of band i of N between two 0x00BBGGRR colours, as a 0x00BBGGRR value.
int32_t GradientBandColor(int32_t first, int32_t second, int i, int n);

// Paints the W x H area at (0, 0) of `target` (W, H = the rectangle's right
// and bottom) with gradient `style` 1..8 from `first` to `second`, from solid
// fills without antialiasing. A style outside 1..8 paints style 1.
void GradientFill(QImage& target, int style, int32_t first, int32_t second, const Rect& area);

// The screen as it is shown now, drawn at (0, 0) of `target`.
void CopyDesktop(QImage& target);

void TileGraphic(QImage& target, int width, int height, const QImage& picture);
void FitGraphic(QImage& target, int width, int height, const QImage& picture);
void CenterGraphic(QImage& target, int width, int height, const QImage& picture);
// Mode 0 tiled, 1 fitted, anything else centred (fitted when larger).
void DrawBackgroundPicture(QImage& target, int width, int height, int mode, const QImage& picture);
void DrawGraphicInRect(const QImage& picture, QImage& target, const Rect& r, int width, int height);

// The rectangle of an object of `objectSize` anchored in `targetSize` by
// `type` (0..5, anything else centred) with margins x and y.
Rect AnchorRect(QSize targetSize, QSize objectSize, int type, int x, int y);
// Blends `object`, unscaled, onto `target` at its anchored place.
void DrawAnchored(QImage& target, const QImage& object, int type, int x, int y);

struct Caption {
  std::string text;  // UTF-8; "\r\n" or "\n" break lines
  int32_t color = 0;
  int32_t boxColor = 0;
  std::string font;  // empty: Verdana
  int size = 10;     // points at 96 dpi
  int style = 0;     // 1 underline, 2 bold, 4 italic, 8 strike-out
  int position = 0;
  int offsetX = 0;
  int offsetY = 0;
  bool transparent = false;
  bool multiLine = false;
  bool shadow = false;
};

// Where the text of `caption` goes on a target of `targetSize` (without
// the box margin).
Rect CaptionRect(QSize targetSize, const Caption& caption);
void DrawTextBlock(QImage& target, const Caption& caption);

// Bit 1 mirror, bit 2 flip, bit 4 grey scale (each pixel keeps its alpha), in
// that order.
void ApplyPictureFlags(QImage& bitmap, int flags);
// The bitmap's alpha becomes the blue of `mask` scaled to its size.
void AlphaFromMask(QImage& bitmap, const QImage& mask);

// The largest rectangle of W x H proportions centred in a BoxW x BoxH box.
Rect FitRect(int boxWidth, int boxHeight, int width, int height);

// Draws `picture` scaled (bilinear) into `r` of `target`, through `mask`
// (its blue is the alpha) when given; `makeOpaque` first makes the picture
// opaque as if drawn over black (a transparent pixel becomes black).
void ComposeInRect(QImage& picture, QImage& target, const Rect& r, bool makeOpaque, const QImage* mask);

}  // namespace lumagrove
