// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/drawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "slideshow/colors.h"

namespace lumagrove {
namespace {

// Paints the show's still content on images: gradients, the desktop, background pictures, anchored
// objects and captions, and applies flags and masks to pictures. A fitted picture takes its place
// from FitRect, then DrawGraphicInRect hands a copy of the area to ComposeInRect, which scales and
// blends. A caption is measured by CaptionRect, placed by AnchorRect and drawn by DrawTextBlock as
// box, shadow and text, in that order. Code that walks scan lines as QRgb needs images of 32 bits
// a pixel from its callers.
QImage argb32(const QImage& image) {
  return image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// A filled rectangle as the platform paints one: a reversed edge pair covers
// the cells from the smaller edge + 1 to the larger edge, inclusive.
void fillPlatformRect(QPainter& painter, int left, int top, int right, int bottom) {
  // Gives a half-open range: 7 to 10 covers cells 7, 8 and 9, while 10 to 7 becomes 8 to 11 and
  // covers 8, 9 and 10. Equal edges give an empty range, which is not painted.
  auto span = [](int from, int to) { return to >= from ? std::pair{from, to} : std::pair{to + 1, from + 1}; };
  auto [x0, x1] = span(left, right);
  auto [y0, y1] = span(top, bottom);
  if (x0 < x1 && y0 < y1) painter.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), painter.brush());
}

// Sets the painter's brush to the colour of band i and draws nothing itself, so a style calls band
// before each shape. n is the index of the last band, not the number of bands: band 0 has the
// first colour and band n the second.
class GradientPainter {
 public:
  GradientPainter(QPainter& painter, int32_t first, int32_t second, int n)
      : painter_(painter), first_(first), second_(second), n_(n) {}
  void band(int i) { painter_.setBrush(ColorFromColorRef(GradientBandColor(first_, second_, i, n_))); }

 private:
  QPainter& painter_;
  int32_t first_, second_;
  int n_;
};

// Bands from the top to the bottom.
void topToBottom(QPainter& p, int32_t c1, int32_t c2, int w, int h) {
  GradientPainter g(p, c1, c2, 255);
  for (int i = 0; i <= 255; ++i) {
    g.band(i);
    // One band's end is computed exactly as the next one's start, so rounding leaves no gap
    // between them. With h = 1024, band 10 covers rows 40 to 43.
    fillPlatformRect(p, 0, MulDiv(i, h, 256), w, MulDiv(i + 1, h, 256));
  }
}

// Bands from left to right.
void leftToRight(QPainter& p, int32_t c1, int32_t c2, int w, int h) {
  GradientPainter g(p, c1, c2, 255);
  for (int i = 0; i <= 255; ++i) {
    g.band(i);
    fillPlatformRect(p, MulDiv(i, w, 256), 0, MulDiv(i + 1, w, 256), h);
  }
}

// Ellipses shrinking to the centre.
void ellipsesInward(QPainter& p, int32_t c1, int32_t c2, int w, int h) {
  GradientPainter g(p, c1, c2, 155);
  // The ellipses start a quarter of the size outside each edge, wide enough to cover the corners
  // too. With w = 620, x0 starts at -155 and dx is 3; the edges move before drawing, so the first
  // ellipse runs from -152 to 776.
  double x0 = -w / 4.0, x1 = w + w / 4.0 + 4, y0 = -h / 4.0, y1 = h + h / 4.0 + 4;
  double dx = (w / 4.0 + w / 2.0) / 155, dy = (h / 4.0 + h / 2.0) / 155;
  for (int i = 0; i <= 155; ++i) {
    x0 += dx, x1 -= dx, y0 += dy, y1 -= dy;
    g.band(i);
    int l = static_cast<int>(x0), t = static_cast<int>(y0), r = static_cast<int>(x1), b = static_cast<int>(y1);
    p.drawEllipse(QRect(l, t, r - l, b - t));
  }
}

// Rectangles shrinking to the centre.
void rectanglesInward(QPainter& p, int32_t c1, int32_t c2, int w, int h) {
  GradientPainter g(p, c1, c2, 255);
  // The first rectangle is drawn before the edges move and covers the whole area; each later one
  // paints over the middle of those before it.
  double x0 = 0, y0 = 0, x1 = w, y1 = h, dx = w / 2.0 / 255, dy = h / 2.0 / 255;
  for (int i = 0; i <= 255; ++i) {
    g.band(i);
    fillPlatformRect(p, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
    x0 += dx, x1 -= dx, y0 += dy, y1 -= dy;
  }
}

// Bands from the top and the bottom edges to the middle.
void fromTopAndBottom(QPainter& p, int32_t c1, int32_t c2, int w, int h) {
  int r = h / 2;
  GradientPainter g(p, c1, c2, r);
  for (int i = 0; i <= r; ++i) {
    g.band(i);
    fillPlatformRect(p, 0, i, w, i + 1);
    // The edges are reversed, so this paints the single row h - i. With h = 100, band 0 falls on
    // row 100, just below the image, and band 1 on row 99.
    fillPlatformRect(p, 0, h - i, w, h - i - 1);
  }
}

// Bands from the left and the right edges to the middle.
void fromLeftAndRight(QPainter& p, int32_t c1, int32_t c2, int w, int h) {
  int r = w / 2;
  GradientPainter g(p, c1, c2, r);
  for (int i = 0; i <= r; ++i) {
    g.band(i);
    fillPlatformRect(p, i, 0, i + 1, h);
    // Reversed edges again: this paints the single column w - i.
    fillPlatformRect(p, w - i, 0, w - i - 1, h);
  }
}

// Triangles from the centre to bands that move along the four edges.
void trianglesToCentre(QPainter& p, int32_t c1, int32_t c2, int w, int h) {
  GradientPainter g(p, c1, c2, 255);
  QPoint c(w / 2, h / 2);
  for (int i = 0; i <= 255; ++i) {
    // The left and top edges are walked forwards, the right and bottom ones backwards, so the
    // picture looks the same after a half turn about the centre.
    int x0 = MulDiv(i, w, 255), x1 = MulDiv(i + 1, w, 255);
    int y0 = MulDiv(i, h, 255), y1 = MulDiv(i + 1, h, 255);
    g.band(i);
    for (const QPolygon& triangle : {QPolygon({c, QPoint(0, y0), QPoint(0, y1)}),
                                     QPolygon({c, QPoint(w, h - y0), QPoint(w, h - y1)}),
                                     QPolygon({c, QPoint(x0, 0), QPoint(x1, 0)}),
                                     QPolygon({c, QPoint(w - x0, h), QPoint(w - x1, h)})}) {
      p.drawPolygon(triangle, Qt::WindingFill);
    }
  }
}

// Quadrilaterals narrowing to the diagonal from the bottom left to the top right corner.
void diagonalFolds(QPainter& p, int32_t c1, int32_t c2, int w, int h) {
  GradientPainter g(p, c1, c2, 255);
  for (int i = 0; i <= 255; ++i) {
    // Two corners stay fixed while the other two move to the centre. Band 0 is the whole
    // rectangle; at band 255 both moving points are at about w / 2, h / 2 and the shape has shrunk
    // to the diagonal.
    int px = MulDiv(i, w / 2, 255), py = MulDiv(i, h / 2, 255);
    g.band(i);
    p.drawPolygon(QPolygon({QPoint(px, py), QPoint(0, h), QPoint(w - px, h - py), QPoint(w, 0)}), Qt::WindingFill);
  }
}

using GradientStyle = void (*)(QPainter& p, int32_t c1, int32_t c2, int w, int h);

// The gradient styles 1 to 8, in their stored order.
constexpr GradientStyle kGradientStyles[] = {topToBottom,      leftToRight,      ellipsesInward,    rectanglesInward,
                                             fromTopAndBottom, fromLeftAndRight, trianglesToCentre, diagonalFolds};

// Any style outside 1 to 8 paints as style 1.
void paintGradient(QPainter& p, int style, int32_t c1, int32_t c2, int w, int h) {
  const bool known = style >= 1 && style <= static_cast<int>(std::size(kGradientStyles));
  kGradientStyles[known ? style - 1 : 0](p, c1, c2, w, h);
}

// The style is a set of bits: 1 underline, 2 bold, 4 italic, 8 strike-out, so 6 is bold italic.
// The size is kept at 1 or more because Qt refuses a pixel size of 0 or less.
QFont captionFont(const Caption& caption, int pixelSize, bool antialiased) {
  QFont font(QString::fromStdString(caption.font.empty() ? std::string("Verdana") : caption.font));
  font.setPixelSize(std::max(1, pixelSize));
  font.setUnderline(caption.style & 1);
  font.setBold(caption.style & 2);
  font.setItalic(caption.style & 4);
  font.setStrikeOut(caption.style & 8);
  font.setStyleStrategy(antialiased ? QFont::PreferDefault : QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// Points at 96 dots per inch.
int captionPixelSize(const Caption& caption) { return MulDiv(caption.size, 96, 72); }

QString captionText(const Caption& caption) {
  return QString::fromStdString(caption.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// One line drawn white on black at twice the size, halved by averaging each
// 2 x 2 block; the grey level is the alpha of `color` on the target.
void drawLineAntialiased(QImage& target, const QString& line, const Caption& caption, QPoint at, QColor color) {
  QFont big = captionFont(caption, 2 * captionPixelSize(caption), false);
  QFontMetrics metrics(big);
  // Both sizes are halved rounding up, and the width gets one more column: an advance of 41 gives
  // 22.
  int w = (metrics.horizontalAdvance(line) + 1) / 2 + 1, h = (metrics.height() + 1) / 2;
  if (w <= 0 || h <= 0) return;
  QImage cover(2 * w, 2 * h, QImage::Format_Grayscale8);
  // A new QImage holds undefined pixels, and whatever is not black here would show as text.
  cover.fill(0);
  {
    QPainter painter(&cover);
    painter.setFont(big);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 2 * w, 2 * h), Qt::AlignLeft | Qt::AlignTop, line);
  }
  const QRgb rgb = color.rgb();
  for (int y = 0; y < h; ++y) {
    int ty = at.y() + y;
    if (ty < 0 || ty >= target.height()) continue;
    const uchar* top = cover.constScanLine(2 * y);
    const uchar* bottom = cover.constScanLine(2 * y + 1);
    auto* row = reinterpret_cast<QRgb*>(target.scanLine(ty));
    for (int x = 0; x < w; ++x) {
      int tx = at.x() + x;
      if (tx < 0 || tx >= target.width()) continue;
      // When the cover holds just 0 and 255, this gives five levels: 0, 63, 127, 191 and 255.
      int a = (top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1]) / 4;
      if (a == 0) continue;
      QRgb d = row[tx];
      // Adding 127 rounds to the nearest value: 200 over 100 at alpha 127 gives 38327 / 255 = 150.
      auto mix = [a](int s, int t) { return (s * a + t * (255 - a) + 127) / 255; };
      row[tx] = qRgba(mix(qRed(rgb), qRed(d)), mix(qGreen(rgb), qGreen(d)), mix(qBlue(rgb), qBlue(d)),
                      mix(255, qAlpha(d)));
    }
  }
}

// `color` at alpha `a` over `under` (not premultiplied), source over.
inline QRgb blendOver(QRgb color, int a, QRgb under) {
  if (a == 255) return color | 0xFF000000u;
  if (a == 0) return under;
  auto mix = [a](int s, int t) { return (s * a + t * (255 - a) + 127) / 255; };
  // The alpha adds up as in source over: 128 over an opaque pixel gives 128 + 127 = 255, so an
  // opaque target stays opaque.
  return qRgba(mix(qRed(color), qRed(under)), mix(qGreen(color), qGreen(under)), mix(qBlue(color), qBlue(under)),
               a + (qAlpha(under) * (255 - a) + 127) / 255);
}

}  // namespace

// Mixes each of the three bytes on its own, in a straight line from first at i = 0 to second at i
// = n. From 200 to 100 with i = 51 and n = 255, the byte is 200 - 20 = 180. For i in 0..n the
// result already lies between the two ends; the double modulo brings any other value back into
// 0..255, so it cannot spill into the neighbouring byte.
int32_t GradientBandColor(int32_t first, int32_t second, int i, int n) {
  int32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int c1 = (first >> shift) & 0xFF, c2 = (second >> shift) & 0xFF;
    int c = ((c1 + MulDiv(i, c2 - c1, n)) % 256 + 256) % 256;
    out |= c << shift;
  }
  return out;
}

void GradientFill(QImage& target, int style, int32_t first, int32_t second, const Rect& area) {
  // The right and bottom edges serve as width and height; painting starts at 0, 0.
  int w = area.right, h = area.bottom;
  if (w <= 0 || h <= 0) return;
  // The style paints on an image of exactly the filled size, so ellipses and triangles that reach
  // past it are cut off there and never touch the rest of the target.
  QImage device(w, h, QImage::Format_RGB32);
  device.fill(Qt::white);
  {
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    paintGradient(painter, style, first, second, w, h);
  }
  QPainter painter(&target);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, device);
}

// Leaves the target as it was when there is no screen or the grab gives nothing. Otherwise the
// desktop is copied unscaled from the top left corner.
void CopyDesktop(QImage& target) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QImage desktop = screen->grabWindow(0).toImage();
  if (desktop.isNull()) {
    static bool told = false;  // once a run
    if (!std::exchange(told, true)) {
      std::fprintf(stderr, "lumasaver: the desktop cannot be read on this display: the show opens on its "
                           "background\n");
    }
    return;
  }
  desktop.setDevicePixelRatio(1);  // pixel for pixel, on a scaled screen too
  QPainter painter(&target);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, desktop);
}

void TileGraphic(QImage& target, int width, int height, const QImage& picture) {
  // This also keeps the loops finite: a null picture has size 0, and x and y would never advance.
  if (picture.isNull()) return;
  QPainter painter(&target);
  for (int y = 0; y < height; y += picture.height()) {
    for (int x = 0; x < width; x += picture.width()) painter.drawImage(x, y, picture);
  }
}

void FitGraphic(QImage& target, int width, int height, const QImage& picture) {
  DrawGraphicInRect(picture, target, FitRect(width, height, picture.width(), picture.height()), width, height);
}

void CenterGraphic(QImage& target, int width, int height, const QImage& picture) {
  // Division rounds towards zero, so a picture one pixel too wide still gives x = 0 and is
  // centred; two pixels too wide gives -1, and it is fitted instead.
  int x = (width - picture.width()) / 2, y = (height - picture.height()) / 2;
  if (x >= 0 && y >= 0) {
    QPainter painter(&target);
    painter.drawImage(x, y, picture);
  } else {
    FitGraphic(target, width, height, picture);
  }
}

void DrawBackgroundPicture(QImage& target, int width, int height, int mode, const QImage& picture) {
  switch (mode) {
    case 0: TileGraphic(target, width, height, picture); break;
    case 1: FitGraphic(target, width, height, picture); break;
    // Any mode other than 0 and 1 is centred.
    default: CenterGraphic(target, width, height, picture); break;
  }
}

void DrawGraphicInRect(const QImage& picture, QImage& target, const Rect& r, int width, int height) {
  if (width <= 0 || height <= 0) return;
  // Composing on a copy of this size cuts off whatever part of r lies outside width x height, and
  // gives ComposeInRect the 32-bit pixels it needs whatever the target's format.
  QImage area = argb32(target.copy(0, 0, width, height));
  if (!r.empty() && !picture.isNull()) {
    // ComposeInRect rewrites its picture when asked to make it opaque, so it gets a copy and the
    // caller's picture stays as it is.
    QImage own = argb32(picture).copy();
    ComposeInRect(own, area, r, true, nullptr);
  }
  QPainter painter(&target);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, area);
}

// Types 0, 1 and 2 are top left, top right and top centre, 3, 4 and 5 the same along the bottom,
// and any other is the centre. Offsets count inwards from the right and bottom edges, but to the
// right and down from a centred place. An object of 100 x 50 on 800 x 600 with type 4 and offsets
// 10 and 20 lands at 690, 530.
Rect AnchorRect(QSize targetSize, QSize objectSize, int type, int x, int y) {
  int W = targetSize.width(), H = targetSize.height(), w = objectSize.width(), h = objectSize.height();
  int left = (type == 0 || type == 3) ? x : (type == 1 || type == 4) ? W - w - x : (W - w) / 2 + x;
  int top = (type >= 0 && type <= 2) ? y : (type >= 3 && type <= 5) ? H - h - y : (H - h) / 2 + y;
  return {left, top, left + w, top + h};
}

void DrawAnchored(QImage& target, const QImage& object, int type, int x, int y) {
  if (object.isNull()) return;
  Rect r = AnchorRect(target.size(), object.size(), type, x, y);
  QPainter painter(&target);
  painter.drawImage(r.left, r.top, object);
}

Rect CaptionRect(QSize targetSize, const Caption& caption) {
  QFontMetrics metrics(captionFont(caption, captionPixelSize(caption), false));
  // Without a word-wrap flag the empty rectangle does not limit the text, so the result is its
  // natural size. The flags match those DrawTextBlock draws with, so that tabs and line breaks
  // take the same room in both.
  QRect measured = metrics.boundingRect(QRect(0, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs,
                                        captionText(caption));
  return AnchorRect(targetSize, QSize(measured.width(), measured.height()), caption.position, caption.offsetX,
                    caption.offsetY);
}

void DrawTextBlock(QImage& target, const Caption& caption) {
  Rect t = CaptionRect(target.size(), caption);
  QString text = captionText(caption);
  QColor color = ColorFromColorRef(caption.color);
  if (!caption.transparent) {
    QPainter painter(&target);
    // The box extends 5 pixels past the text on each side and must be painted before the text.
    painter.fillRect(QRect(t.left - 5, t.top - 5, t.width() + 10, t.height() + 10),
                     ColorFromColorRef(caption.boxColor));
  }
  if (caption.multiLine) {
    const QFontMetrics metrics(captionFont(caption, captionPixelSize(caption), false));
    // Splitting gives at least one line even for an empty text, so the division below never has a
    // zero divisor. A box 61 high with three lines gives each 20.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The box is as high as Qt's layout of the lines; each takes its share.
    const int lineHeight = t.height() / static_cast<int>(lines.size());
    for (const QString& line : lines) {
      // A line of a right-to-left script starts at the right of the box.
      const int left = t.left + (line.isRightToLeft() ? t.width() - metrics.horizontalAdvance(line) : 0);
      // The shadow goes first, one pixel right and down, so that the text covers it where they
      // overlap.
      if (caption.shadow) drawLineAntialiased(target, line, caption, QPoint(left + 1, t.top + 1), Qt::black);
      drawLineAntialiased(target, line, caption, QPoint(left, t.top), color);
      t.top += lineHeight;
    }
    return;
  }
  QPainter painter(&target);
  painter.setFont(captionFont(caption, captionPixelSize(caption), false));
  constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
  if (caption.shadow) {
    painter.setPen(Qt::black);
    painter.drawText(toQRect(t).translated(1, 1), kFlags, text);
  }
  painter.setPen(color);
  painter.drawText(toQRect(t), kFlags, text);
}

// Bit 1 mirrors left to right, bit 2 top to bottom, and bit 4 turns the picture grey; 3 together
// is a half turn. The picture is changed in place.
void ApplyPictureFlags(QImage& bitmap, int flags) {
  if (flags & 1) bitmap.mirror(true, false);
  if (flags & 2) bitmap.mirror(false, true);
  if (!(flags & 4)) return;
  for (int y = 0; y < bitmap.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
    for (int x = 0; x < bitmap.width(); ++x) {
      // 0.3 blue + 0.6 green + 0.1 red, exactly, halves to even.
      int tenfold = 3 * qBlue(row[x]) + 6 * qGreen(row[x]) + qRed(row[x]);
      // Blue 10, green 20, red 5 make 155, and the odd 15 goes up to 16; blue 5, green 20, red 10
      // make 145, and the even 14 stays.
      int g = tenfold / 10, rest = tenfold % 10;
      if (rest > 5 || (rest == 5 && g % 2 == 1)) ++g;
      row[x] = qRgba(g, g, g, qAlpha(row[x]));  // a GIF is composed with its alpha
    }
  }
}

// Replaces the bitmap's alpha by the blue of the mask, stretched to the bitmap's size without
// keeping its proportions: 255 is opaque, 0 transparent. The colours are left unmultiplied, so the
// bitmap has to be in a format with plain, not premultiplied, alpha.
void AlphaFromMask(QImage& bitmap, const QImage& mask) {
  if (mask.isNull() || bitmap.isNull()) return;
  QImage scaled = argb32(mask.scaled(bitmap.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  for (int y = 0; y < bitmap.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
    const auto* m = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
    for (int x = 0; x < bitmap.width(); ++x) row[x] = (row[x] & 0x00FFFFFF) | (qBlue(m[x]) << 24);
  }
}

Rect FitRect(int boxWidth, int boxHeight, int width, int height) {
  // An empty box or picture has no usable ratio and would divide by zero below; the whole box is
  // returned.
  if (boxWidth == 0 || boxHeight == 0 || width == 0 || height == 0) return {0, 0, boxWidth, boxHeight};
  int w, h;
  // The wider shape fills the box's width, the other its height, and small pictures are enlarged
  // too. For 1000 x 500 in 800 x 600, 2 is more than 1.33, so w = 800, h = 400 and top = 100.
  if (static_cast<double>(width) / height >= static_cast<double>(boxWidth) / boxHeight) {
    w = boxWidth;
    // The product is taken in 64 bits, as two large sides could overflow an int.
    h = RoundHalfEven(static_cast<double>(int64_t{height} * boxWidth) / width);
  } else {
    h = boxHeight;
    w = RoundHalfEven(static_cast<double>(int64_t{width} * boxHeight) / height);
  }
  int left = (boxWidth - w) / 2, top = (boxHeight - h) / 2;
  return {left, top, left + w, top + h};
}

// Scales the picture into r and blends it onto the target, by its own alpha or by the mask when
// there is one. With makeOpaque the caller's picture is itself changed, and stays so even when r
// turns out to lie off the target.
void ComposeInRect(QImage& picture, QImage& target, const Rect& r, bool makeOpaque, const QImage* mask) {
  if (picture.isNull() || r.empty()) return;
  if (makeOpaque) {
    // Drawn over transparent black, then opaque: a transparent pixel shows
    // black, a half-transparent one its colour blended with black, never
    // the colour stored under its transparency.
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
      for (int x = 0; x < width; ++x) row[x] = qPremultiply(row[x]) | 0xFF000000u;
    }
  }
  // Outside R the layer is transparent: only the part of R on the target matters.
  QRect clip = toQRect(r).intersected(target.rect());
  if (clip.isEmpty()) return;
  if (!mask || mask->isNull()) {
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawn into all of r, not just the clip, so the scale stays the same when part of r is off
    // the target.
    painter.drawImage(toQRect(r), picture);
    return;
  }
  // The picture and the mask, each scaled into R on a layer of the clipped
  // part; then one pass: the layer's colour with the mask's blue as alpha,
  // blended onto the target.
  QImage layer(clip.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  QImage maskLayer(clip.size(), QImage::Format_RGB32);
  // Black means alpha 0, so a spot the mask does not reach leaves the target unchanged.
  maskLayer.fill(Qt::black);
  using Pass = std::pair<QImage*, const QImage*>;
  for (auto [image, source] : {Pass{&layer, &picture}, Pass{&maskLayer, mask}}) {
    QPainter painter(image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moves the target's coordinates onto the layer: with the clip starting at column 30, that
    // column becomes column 0. Both passes use the same shift and rectangle, which keeps the mask
    // aligned with the picture.
    painter.translate(-clip.left(), -clip.top());
    painter.drawImage(toQRect(r), *source);
  }
  for (int y = 0; y < clip.height(); ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
    const auto* m = reinterpret_cast<const QRgb*>(maskLayer.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(target.scanLine(clip.top() + y)) + clip.left();
    // blendOver expects plain colours, so the layer's premultiplied ones are converted back first.
    // The layer's own alpha plays no part in the blend; the mask's blue alone decides: white at
    // 128 over black gives 128.
    for (int x = 0; x < clip.width(); ++x) out[x] = blendOver(qUnpremultiply(source[x]), qBlue(m[x]), out[x]);
  }
}

}  // namespace lumagrove
