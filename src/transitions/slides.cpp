// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/slides.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "transitions/families.h"
#include "transitions/oriented.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

// The quantities every kind is built from.
class SlideBuild {
 public:
  SlideBuild(int width, int height, int steps)
      : W(width), H(height), n(steps), a(W / 2), b(H / 2), dx(double(W) / n), dy(double(H) / n), stagger(n / 4) {}

  const int W, H, n, a, b;
  const double dx, dy;  // W/n and H/n
  const int stagger;    // n div 4: the extra steps of each later strip
  SlideLayout layout;

  void add(const SlideSpec& slide) { layout.slides.push_back(slide); }

  // The whole picture sliding in from the side (ux, uy): -1 left or up, 1
  // right or bottom, 0 neither.
  void whole(int ux, int uy) {
    add({.region = {0, 0, W, H}, .x0 = ux * W, .y0 = uy * H, .dx = -ux * dx, .dy = -uy * dy, .count = n});
  }

  // `count` strips across the picture, sliding in along their length,
  // alternately from the near side (odd j) and the far side (even j).
  void jaws(Axis axis, int count) {
    Oriented o{axis, W, H};
    for (int j = 1; j <= count; ++j) {
      int from = j % 2 ? -1 : 1;
      alongStrip(o, strip(o, j, count, 0, o.V()), from * o.V(), -from * double(o.V()) / n, n);
    }
  }

  // Ten strips all from the near side, each starting a quarter picture
  // further out and running n div 4 steps longer.
  void falling(Axis axis) {
    Oriented o{axis, W, H};
    for (int j = 1; j <= 10; ++j) {
      alongStrip(o, strip(o, j, 10, 0, o.V()), Round(0.75 * o.V() * (j - 1) - o.V() * j), double(o.V()) / n,
                 n + (j - 1) * stagger);
    }
  }

  // Ten strips split in two: the near parts come from the near side, the far
  // parts (beginning `overlap` pixels before the split) from the far side,
  // both staggered as in `falling`.
  void splitStrips(Axis axis, int overlap) {
    Oriented o{axis, W, H};
    const int U = o.U(), V = o.V();
    for (int j = 1; j <= 10; ++j) {
      alongStrip(o, strip(o, j, 10, 0, Round(V - V * (j - 1) * 0.1)), Round(0.75 * V * (j - 1) - V * j),
                 double(V) / n, n + (j - 1) * stagger);
    }
    for (int k = 1; k <= 10; ++k) {
      Rect region = o.rect((10 - k) * U / 10, Round(V * k * 0.1) - overlap, (11 - k) * U / 10, V);
      alongStrip(o, region, Round(V * k - 0.75 * V * (k - 1)), -double(V) / n, n + (k - 1) * stagger);
    }
  }

  // Ten columns, each sliding sideways by its own width: from the left
  // (direction 1) or from the right (-1).
  void blinds(int direction) {
    Oriented o{Axis::Columns, W, H};
    for (int j = 1; j <= 10; ++j) {
      add({.region = strip(o, j, 10, 0, H), .x0 = -direction * Ceil(W / 10.0), .dx = direction * (W / 10.0 / n),
           .count = n});
    }
  }

 private:
  // Strip j of `count` across the picture, from v0 to v1 along it.
  static Rect strip(const Oriented& o, int j, int count, int v0, int v1) {
    return o.rect((j - 1) * o.U() / count, v0, j * o.U() / count, v1);
  }
  // A slide moving along the strip's length.
  void alongStrip(const Oriented& o, const Rect& region, int start, double step, int count) {
    add({.region = region, .x0 = o.x(0, start), .y0 = o.y(0, start), .dx = o.x(0.0, step), .dy = o.y(0.0, step),
         .count = count});
  }
};

struct SlideKindRow {
  int kind;
  void (*build)(SlideBuild& s);
};

// One row per kind, as the effects are listed.
const SlideKindRow kSlideKinds[] = {
    {1, [](SlideBuild& s) { s.whole(-1, -1); }},  // Slide From Up Left
    {2, [](SlideBuild& s) { s.whole(1, -1); }},   // Slide From Up Right
    {3, [](SlideBuild& s) { s.whole(1, 1); }},    // Slide From Bottom Right
    {4, [](SlideBuild& s) { s.whole(-1, 1); }},   // Slide From Bottom Left
    {5, [](SlideBuild& s) { s.whole(-1, 0); }},   // Slide From Left
    {6, [](SlideBuild& s) { s.whole(1, 0); }},    // Slide From Right
    {7, [](SlideBuild& s) { s.whole(0, 1); }},    // Slide From Bottom
    {8, [](SlideBuild& s) { s.whole(0, -1); }},   // Slide From Up
    {9,  // Door Close: the halves come in from the sides
     [](SlideBuild& s) {
       s.add({.region = {0, 0, s.a, s.H}, .x0 = -s.a, .dx = s.dx / 2, .count = s.n});
       s.add({.region = {s.a, 0, s.W, s.H}, .x0 = s.a, .dx = -s.dx / 2, .count = s.n});
     }},
    {10,  // Door Open: the old halves move apart, two folds fill the gap from the centre
     [](SlideBuild& s) {
       s.add({.region = {0, 0, s.a, s.H}, .x0 = Round(s.dx / 2), .dx = -s.dx / 2, .count = s.n, .old = true});
       s.add({.region = {s.a, 0, s.W, s.H}, .x0 = Round(-s.dx / 2), .dx = s.dx / 2, .count = s.n, .old = true});
       int c = Ceil(s.dx / 2);
       s.layout.folds.push_back({.x0 = s.a - 1, .sw = c, .sh = s.H, .dx = s.dx / 2, .count = s.n});
       s.layout.folds.push_back({.x0 = s.a + 1, .sw = -c, .sh = s.H, .dx = -s.dx / 2, .count = s.n + 1});
     }},
    {11,  // Close From Corners: each quadrant from its own outer corner
     [](SlideBuild& s) {
       const double hx = s.dx / 2, hy = s.dy / 2;
       s.add({.region = {0, 0, s.a, s.b}, .x0 = -(s.W / 2), .y0 = -(s.H / 2), .dx = hx, .dy = hy, .count = s.n});
       s.add({.region = {s.a, 0, s.W, s.b}, .x0 = s.a, .y0 = -(s.H / 2), .dx = -hx, .dy = hy, .count = s.n});
       s.add({.region = {0, s.b, s.a, s.H}, .x0 = -(s.W / 2), .y0 = s.b, .dx = hx, .dy = -hy, .count = s.n});
       s.add({.region = {s.a, s.b, s.W, s.H}, .x0 = s.a, .y0 = s.b, .dx = -hx, .dy = -hy, .count = s.n});
     }},
    {12,  // Iris Close: the quadrants turn in from the left, above, below and the right
     [](SlideBuild& s) {
       const double hx = s.dx / 2, hy = s.dy / 2;
       s.add({.region = {0, 0, s.a, s.b}, .x0 = -(s.W / 2), .dx = hx, .count = s.n});
       s.add({.region = {s.a, 0, s.W, s.b}, .y0 = -(s.H / 2), .dy = hy, .count = s.n});
       s.add({.region = {0, s.b, s.a, s.H}, .y0 = s.b, .dy = -hy, .count = s.n});
       s.add({.region = {s.a, s.b, s.W, s.H}, .x0 = s.a, .dx = -hx, .count = s.n});
     }},
    {13, [](SlideBuild& s) { s.jaws(Axis::Columns, 10); }},        // Sliding Jaws Vertical
    {14, [](SlideBuild& s) { s.falling(Axis::Columns); }},         // Falling Columns
    {15, [](SlideBuild& s) { s.jaws(Axis::Rows, 10); }},           // Sliding Jaws Horizontal
    {16, [](SlideBuild& s) { s.falling(Axis::Rows); }},            // Sliding Columns
    {17, [](SlideBuild& s) { s.jaws(Axis::Columns, 2); }},         // Vertical Two Part Slide
    {18, [](SlideBuild& s) { s.jaws(Axis::Rows, 2); }},            // Horizontal Two Part Slide
    {19, [](SlideBuild& s) { s.splitStrips(Axis::Rows, 0); }},     // Sliding Columns From Sides
    {20, [](SlideBuild& s) { s.splitStrips(Axis::Columns, 1); }},  // Sliding Columns From Up & Bottom
    {21, [](SlideBuild& s) { s.blinds(1); }},                      // Blinds Slide Right
    {22, [](SlideBuild& s) { s.blinds(-1); }},                     // Blinds Slide Left
};

// One axis of a slide: destination and source spans, and whether any of it shows.
struct Span {
  int dst0, dst1, src0, src1;
  bool visible;
};

Span slideSpan(double offset, int low, int high) {
  if (offset < 0) {
    int e = Round(high + offset);
    return {low, e, high - e + low, high, e >= low};
  }
  int s = Round(low + offset);
  return {s, high, low, high - s + low, high >= s};
}

Rect spanned(int x0, int x1, int y0, int y1) {
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

bool isEmptyRect(const Rect& r) { return r == Rect{}; }

int slideFrames(int kind, int, int, int n) {
  if (kind == 14 || kind == 16 || kind == 19 || kind == 20) return n + 9 * (n / 4);
  return kind == 10 ? n + 1 : n;
}

}  // namespace

// Door Open (10) leaves out none: its old halves move apart and leave behind
// what they covered, which only the folds' later frames fill.
const EffectFamily kSlides{"slides", SlideEffect, slideFrames, nullptr, [](int kind) { return kind != 10; }};

void TSlide::Init(const SlideSpec& spec, const QImage* bitmap) {
  FX = spec.x0, FY = spec.y0, FCount = spec.count, FDX = spec.dx, FDY = spec.dy;
  FBitmap = bitmap;
  FBmpWidth = bitmap->width(), FBmpHeight = bitmap->height();
  // A region reaching past the picture (kind 20's lower parts begin a pixel
  // above their split, which is row -1 on a picture under 6 pixels high)
  // shows nothing there: it is cut to the picture.
  FLeft = std::max(0, spec.region.left), FTop = std::max(0, spec.region.top);
  FRight = std::min(FBmpWidth, spec.region.right), FBottom = std::min(FBmpHeight, spec.region.bottom);
}

bool TSlide::Step() {
  if (FCount <= 0) return false;
  --FCount;
  FX += FDX;
  FY += FDY;
  Span h = slideSpan(FX, FLeft, FRight), v = slideSpan(FY, FTop, FBottom);
  if (h.visible && v.visible) {
    FDstRect = spanned(h.dst0, h.dst1, v.dst0, v.dst1);
    FSrcRect = spanned(h.src0, h.src1, v.src0, v.src1);
  } else {
    FDstRect = FSrcRect = Rect{};
  }
  return FCount > 0;
}

SlideLayout SlideKind(int kind, int width, int height, int n) {
  if (kind < 1 || kind > static_cast<int>(std::size(kSlideKinds))) throw std::out_of_range("no slide kind");
  const SlideKindRow& row = kSlideKinds[kind - 1];
  SlideBuild build(width, height, n);
  row.build(build);
  return std::move(build.layout);
}

SlideSet MakeSlides(int kind, int width, int height, int n, const QImage* newBitmap, const QImage* oldBitmap) {
  SlideLayout layout = SlideKind(kind, width, height, n);
  SlideSet set;
  for (const auto& spec : layout.slides) {
    set.slides.emplace_back().Init(spec, spec.old ? oldBitmap : newBitmap);
  }
  set.folds = MakeFoldsFrom(layout.folds, newBitmap);
  return set;
}

bool StepSlides(TTransThread& worker, SlideSet& set) {
  // Each slide and fold covers all it copied before, so a frame not seen is
  // left out.
  bool more = false;
  for (auto& slide : set.slides) more = slide.Step() || more;
  for (auto& fold : set.folds) more = fold.Step() || more;
  if (!worker.frameSeen(!more)) return more;
  for (auto& slide : set.slides) {
    if (isEmptyRect(slide.FSrcRect)) continue;
    worker.FSrcRect = slide.FSrcRect;
    worker.FDstRect = slide.FDstRect;
    slide.FBitmap == &worker.FOldBitmap ? worker.CopyOld() : worker.CopyNew();
  }
  for (auto& fold : set.folds) {
    if (isEmptyRect(fold.FSrcRect)) continue;
    worker.FSrcRect = fold.FSrcRect;
    worker.FDstRect = fold.FDstRect;
    worker.CopyNew();
  }
  return more;
}

void SlideEffect(TTransThread& worker, int kind) {
  SlideSet set = MakeSlides(kind, worker.FWidth, worker.FHeight, TransSteps, &worker.FNewBitmap, &worker.FOldBitmap);
  worker.runFrames([&] { return StepSlides(worker, set); });
}

}  // namespace lumagrove
