// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/fade_unfolds.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "pixels/blend.h"
#include "transitions/families.h"
#include "transitions/oriented.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

enum class Side { Near, Far };  // from the left or top; from the right or bottom

// The mode sets the ramp of the band: 1 and 2 run it along x, 3 and 4 along y; it falls for odd
// modes and rises for even ones, so the opaque end lies next to the fold.
struct FadeUnfoldRow {
  int kind;
  Axis axis;  // Rows: the wipe moves along x; Columns: along y
  Side side;
  int mode;
};

// One row per kind, as the effects are listed.
constexpr FadeUnfoldRow kFadeUnfoldKinds[] = {
    {1, Axis::Rows, Side::Near, 1},     // Fade Unfold From Left
    {2, Axis::Rows, Side::Far, 2},      // Fade Unfold From Right
    {3, Axis::Columns, Side::Near, 3},  // Fade Unfold From Up
    {4, Axis::Columns, Side::Far, 4},   // Fade Unfold From Bottom
};

const FadeUnfoldRow& rowOf(int kind) {
  // The range is tested first, so the table is not read out of bounds; the last test catches rows
  // out of order.
  if (kind < 1 || kind > static_cast<int>(std::size(kFadeUnfoldKinds)) || kFadeUnfoldKinds[kind - 1].kind != kind) {
    throw std::out_of_range("no fading unfold kind " + std::to_string(kind));
  }
  return kFadeUnfoldKinds[kind - 1];
}

// Must match the count of the fold in FadeUnfoldKind, since the fold alone decides when the effect
// ends.
int fadeUnfoldFrames(int kind, int, int, int n) { return rowOf(kind).side == Side::Near ? n : n + 1; }

// A fold across the whole picture written along the wipe (v) and across it (u).
FoldSpec along(const Oriented& o, int v0, int sv, double dv, int count) {
  // Sizes and steps go through the same axis swap as points, so for Axis::Rows the sv is a width
  // and the whole height is covered.
  return {.x0 = o.x(0, v0), .y0 = o.y(0, v0), .sw = o.x(o.U(), sv), .sh = o.y(o.U(), sv), .dx = o.x(0.0, dv),
          .dy = o.y(0.0, dv), .count = count};
}

// constScanLine leaves shared image data alone, while scanLine in the overload below may first
// make a deep copy of it.
const uint32_t* row(const QImage& image, int y) { return reinterpret_cast<const uint32_t*>(image.constScanLine(y)); }
uint32_t* row(QImage& image, int y) { return reinterpret_cast<uint32_t*>(image.scanLine(y)); }

}  // namespace

// drawsEachFrameWhole stays null: a frame paints only its own fold and band, and the rest of the
// target depends on the frames before it.
const EffectFamily kFadeUnfolds{"fading unfolds", FadeUnfoldEffect, fadeUnfoldFrames, nullptr};

// With V = 768 and n = 100 the step is 7.68, the strip 8 and the band 77. Near starts the fold at
// 0..8 and the band at 8..85; Far starts them at 760..768 and 683..760. Rounding the strip up
// keeps neighbouring strips from leaving gaps.
FadeUnfoldLayout FadeUnfoldKind(int kind, int width, int height, int n) {
  const FadeUnfoldRow& r = rowOf(kind);
  const Oriented o{r.axis, width, height};
  const int V = o.V(), strip = Ceil(double(V) / n), band = Ceil(0.1 * V);
  const double step = double(V) / n;
  if (r.side == Side::Near) {
    return {along(o, 0, strip, step, n), along(o, strip, band, step, n), r.mode};
  }
  return {along(o, V, -strip, -step, n + 1), along(o, V - strip - band, band, -step, n), r.mode};
}

// For length 77 a rising ramp gives 0, then (255 + 75) / 76 = 4, and 255 at the last pixel. The
// span is at least 1, so length 1 doesn't divide by zero and gives 0.
int TFoldFade::RampAlpha(int i, int length, bool rising) {
  const int span = std::max(1, length - 1);
  const int distance = rising ? i : length - 1 - i;
  return (distance * 255 + span - 1) / span;  // Ceil(distance·255 / span)
}

// Keeps a pointer to the under bitmap, which must outlive the band. The strip's pixels are not
// initialised here; Step fills the part that composeBand then reads. Sizes may be negative, hence
// the absolute values.
void TFoldFade::Init(const FoldSpec& spec, const QImage* bitmap, const QImage* underBitmap, int mode) {
  TFold::Init(spec, bitmap);
  FUnderBitmap = underBitmap;
  FMode = mode;
  FSrcRect = Rect{spec.x0, spec.y0, spec.x0 + spec.sw, spec.y0 + spec.sh};
  const int w = std::abs(spec.sw), h = std::abs(spec.sh);
  FStrip = QImage(w, h, QImage::Format_ARGB32);
  const bool acrossX = mode == 1 || mode == 2;
  const int length = acrossX ? w : h;
  ramp_.resize(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) ramp_[i] = static_cast<uint8_t>(RampAlpha(i, length, mode == 2 || mode == 4));
}

bool TFoldFade::Step() {
  if (FCount <= 0) return false;
  // Taken before TFold::Step, so that the strip has this step's position. The minimum finds the
  // left or top edge when the size is negative.
  FStripLeft = RoundHalfEven(std::min(FX, FX + FSW));
  FStripTop = RoundHalfEven(std::min(FY, FY + FSH));
  const bool more = TFold::Step();
  // The part of the band's rectangle the strip covers.
  const Rect r{std::max(FDstRect.left, FStripLeft), std::max(FDstRect.top, FStripTop),
               std::min(FDstRect.right, FStripLeft + FStrip.width()),
               std::min(FDstRect.bottom, FStripTop + FStrip.height())};
  if (FDstRect.empty() || r.empty()) return more;
  const bool acrossX = FMode == 1 || FMode == 2;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint32_t* source = row(*FBitmap, y) + r.left;
    uint32_t* strip = row(FStrip, y - FStripTop) + (r.left - FStripLeft);
    if (acrossX) {
      // The offset counts from the strip's own edge, not the clipped one: a strip starting at x =
      // -10 begins at ramp_[10], so the ramp moves out of the picture instead of being squeezed.
      const uint8_t* alphas = ramp_.data() + (r.left - FStripLeft);
      for (int i = 0; i < r.width(); ++i) strip[i] = (source[i] & 0x00FFFFFFu) | uint32_t{alphas[i]} << 24;
    } else {
      const uint32_t alpha = uint32_t{ramp_[y - FStripTop]} << 24;
      for (int i = 0; i < r.width(); ++i) strip[i] = (source[i] & 0x00FFFFFFu) | alpha;
    }
  }
  return more;
}

namespace {

// The band's rectangle of the scratch bitmap: the old picture, with the strip
// blended over the part of the rectangle it covers.
void composeBand(QImage& scratch, const TFoldFade& band) {
  const Rect& d = band.FDstRect;
  const int left = std::max(d.left, band.FStripLeft);
  const int right = std::min(d.right, band.FStripLeft + band.FStrip.width());
  for (int y = d.top; y < d.bottom; ++y) {
    // Blending starts from the old picture, not from the scratch bitmap, so the bands of
    // successive frames don't build up on each other.
    const uint32_t* under = row(*band.FUnderBitmap, y);
    uint32_t* out = row(scratch, y);
    const int stripRow = y - band.FStripTop;
    // Also keeps the three-part copy below from running with left beyond right.
    if (stripRow < 0 || stripRow >= band.FStrip.height() || left >= right) {
      std::copy(under + d.left, under + d.right, out + d.left);
      continue;
    }
    std::copy(under + d.left, under + left, out + d.left);
    BlendRowPerPixel(out + left, under + left, row(band.FStrip, stripRow) + (left - band.FStripLeft), right - left,
                     255);
    std::copy(under + right, under + d.right, out + right);
  }
}

}  // namespace

// The fold puts down the solid new picture, then the band draws the soft edge ahead of it.
// composeBand must run before CopyScratch, which sends its result to the target. The band's own
// end is ignored.
bool StepFadeFolds(TTransThread& worker, TFold& fold, TFoldFade& band) {
  const bool more = fold.Step();
  worker.FSrcRect = worker.FDstRect = fold.FDstRect;
  worker.CopyNew();
  band.Step();
  worker.FSrcRect = worker.FDstRect = band.FDstRect;
  composeBand(worker.FScratchBitmap, band);
  worker.CopyScratch();
  return more;
}

void FadeUnfoldEffect(TTransThread& worker, int kind) {
  const FadeUnfoldLayout layout = FadeUnfoldKind(kind, worker.FWidth, worker.FHeight, TransSteps);
  // Fold and band carry their positions from frame to frame, so they live outside the lambda,
  // which refers to them until runFrames returns.
  TFold fold;
  fold.Init(layout.fold, &worker.FNewBitmap);
  TFoldFade band;
  band.Init(layout.band, &worker.FNewBitmap, &worker.FOldBitmap, layout.mode);
  worker.runFrames([&] { return StepFadeFolds(worker, fold, band); });
}

}  // namespace lumagrove
