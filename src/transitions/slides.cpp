#include "transitions/slides.h"

#include <algorithm>
#include <cmath>

#include "transitions/trans.h"

namespace lumagrove {
namespace {

int Round(double value) { return RoundHalfEven(value); }
int Ceil(double value) { return static_cast<int>(std::ceil(value)); }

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

}  // namespace

void TSlide::Init(int x0, int y0, int count, double dx, double dy, int left, int top, int right, int bottom,
                  const QImage* bitmap) {
  FX = x0, FY = y0, FCount = count, FDX = dx, FDY = dy;
  FLeft = left, FTop = top, FRight = right, FBottom = bottom;
  FBitmap = bitmap;
  FBmpWidth = bitmap->width(), FBmpHeight = bitmap->height();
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

void TFold::Init(int x0, int y0, int sw, int sh, int count, double dx, double dy, const QImage* bitmap) {
  FX = x0, FY = y0, FSW = sw, FSH = sh, FCount = count, FDX = dx, FDY = dy;
  FBitmap = bitmap;
  FBmpWidth = bitmap->width(), FBmpHeight = bitmap->height();
}

bool TFold::Step() {
  if (FCount <= 0) return false;
  --FCount;
  bool more = FCount > 0;
  Rect r{std::max(0, Round(std::min(FX, FX + FSW))), std::max(0, Round(std::min(FY, FY + FSH))),
         std::min(FBmpWidth, Round(std::max(FX, FX + FSW))), std::min(FBmpHeight, Round(std::max(FY, FY + FSH)))};
  auto within = [](double v, int size) { return v >= 0 && v <= size; };
  bool visible = (within(FX, FBmpWidth) || within(FX + FSW, FBmpWidth)) &&
                 (within(FY, FBmpHeight) || within(FY + FSH, FBmpHeight));
  FSrcRect = FDstRect = visible ? r : Rect{};
  FX += FDX;
  FY += FDY;
  return more;
}

SlideSet MakeSlides(int kind, int W, int H, int n, const QImage* newBitmap, const QImage* oldBitmap) {
  SlideSet set;
  const double dx = static_cast<double>(W) / n, dy = static_cast<double>(H) / n;
  const int a = W / 2, b = H / 2;
  const int stagger = n / 4;
  auto slide = [&](int left, int top, int right, int bottom, int x0, int y0, double sx, double sy, int count,
                   const QImage* bitmap) {
    TSlide s;
    s.Init(x0, y0, count, sx, sy, left, top, right, bottom, bitmap);
    set.slides.push_back(s);
  };
  auto whole = [&](int x0, int y0, double sx, double sy) { slide(0, 0, W, H, x0, y0, sx, sy, n, newBitmap); };
  auto column = [&](int j) { return std::pair{(j - 1) * W / 10, j * W / 10}; };
  auto row = [&](int j) { return std::pair{(j - 1) * H / 10, j * H / 10}; };
  switch (kind) {
    case 1: whole(-W, -H, dx, dy); break;
    case 2: whole(W, -H, -dx, dy); break;
    case 3: whole(W, H, -dx, -dy); break;
    case 4: whole(-W, H, dx, -dy); break;
    case 5: whole(-W, 0, dx, 0); break;
    case 6: whole(W, 0, -dx, 0); break;
    case 7: whole(0, H, 0, -dy); break;
    case 8: whole(0, -H, 0, dy); break;
    case 9:
      slide(0, 0, a, H, -a, 0, dx / 2, 0, n, newBitmap);
      slide(a, 0, W, H, a, 0, -dx / 2, 0, n, newBitmap);
      break;
    case 10: {
      slide(0, 0, a, H, Round(dx / 2), 0, -dx / 2, 0, n, oldBitmap);
      slide(a, 0, W, H, Round(-dx / 2), 0, dx / 2, 0, n, oldBitmap);
      int c = Ceil(dx / 2);
      TFold first, second;
      first.Init(a - 1, 0, c, H, n, dx / 2, 0, newBitmap);
      second.Init(a + 1, 0, -c, H, n + 1, -dx / 2, 0, newBitmap);
      set.folds = {first, second};
      break;
    }
    case 11:
      slide(0, 0, a, b, -(W / 2), -(H / 2), dx / 2, dy / 2, n, newBitmap);
      slide(a, 0, W, b, a, -(H / 2), -dx / 2, dy / 2, n, newBitmap);
      slide(0, b, a, H, -(W / 2), b, dx / 2, -dy / 2, n, newBitmap);
      slide(a, b, W, H, a, b, -dx / 2, -dy / 2, n, newBitmap);
      break;
    case 12:
      slide(0, 0, a, b, -(W / 2), 0, dx / 2, 0, n, newBitmap);
      slide(a, 0, W, b, 0, -(H / 2), 0, dy / 2, n, newBitmap);
      slide(0, b, a, H, 0, b, 0, -dy / 2, n, newBitmap);
      slide(a, b, W, H, a, 0, -dx / 2, 0, n, newBitmap);
      break;
    case 13:
      for (int j = 1; j <= 10; ++j) {
        auto [l, r] = column(j);
        j % 2 ? slide(l, 0, r, H, 0, -H, 0, dy, n, newBitmap) : slide(l, 0, r, H, 0, H, 0, -dy, n, newBitmap);
      }
      break;
    case 14:
      for (int j = 1; j <= 10; ++j) {
        auto [l, r] = column(j);
        slide(l, 0, r, H, 0, Round(0.75 * H * (j - 1) - H * j), 0, dy, n + (j - 1) * stagger, newBitmap);
      }
      break;
    case 15:
      for (int j = 1; j <= 10; ++j) {
        auto [t, bt] = row(j);
        j % 2 ? slide(0, t, W, bt, -W, 0, dx, 0, n, newBitmap) : slide(0, t, W, bt, W, 0, -dx, 0, n, newBitmap);
      }
      break;
    case 16:
      for (int j = 1; j <= 10; ++j) {
        auto [t, bt] = row(j);
        slide(0, t, W, bt, Round(0.75 * W * (j - 1) - W * j), 0, dx, 0, n + (j - 1) * stagger, newBitmap);
      }
      break;
    case 17:
      slide(0, 0, a, H, 0, -H, 0, dy, n, newBitmap);
      slide(a, 0, W, H, 0, H, 0, -dy, n, newBitmap);
      break;
    case 18:
      slide(0, 0, W, b, -W, 0, dx, 0, n, newBitmap);
      slide(0, b, W, H, W, 0, -dx, 0, n, newBitmap);
      break;
    case 19:
      for (int j = 1; j <= 10; ++j) {
        auto [t, bt] = row(j);
        slide(0, t, Round(W - W * (j - 1) * 0.1), bt, Round(0.75 * W * (j - 1) - W * j), 0, dx, 0,
              n + (j - 1) * stagger, newBitmap);
      }
      for (int k = 1; k <= 10; ++k) {
        slide(Round(W * k * 0.1), (10 - k) * H / 10, W, (11 - k) * H / 10, Round(W * k - 0.75 * W * (k - 1)), 0,
              -dx, 0, n + (k - 1) * stagger, newBitmap);
      }
      break;
    case 20:
      for (int j = 1; j <= 10; ++j) {
        auto [l, r] = column(j);
        slide(l, 0, r, Round(H - H * (j - 1) * 0.1), 0, Round(0.75 * H * (j - 1) - H * j), 0, dy,
              n + (j - 1) * stagger, newBitmap);
      }
      for (int k = 1; k <= 10; ++k) {
        slide((10 - k) * W / 10, Round(H * k * 0.1) - 1, (11 - k) * W / 10, H, 0, Round(H * k - 0.75 * H * (k - 1)),
              0, -dy, n + (k - 1) * stagger, newBitmap);
      }
      break;
    case 21:
    case 22:
      for (int j = 1; j <= 10; ++j) {
        auto [l, r] = column(j);
        int start = Ceil(W / 10.0);
        double step = W / 10.0 / n;
        kind == 21 ? slide(l, 0, r, H, -start, 0, step, 0, n, newBitmap) : slide(l, 0, r, H, start, 0, -step, 0, n, newBitmap);
      }
      break;
    default: break;
  }
  return set;
}

bool StepSlides(TTransThread& worker, SlideSet& set) {
  bool more = false;
  for (auto& slide : set.slides) {
    more = slide.Step() || more;
    if (isEmptyRect(slide.FSrcRect)) continue;
    worker.FSrcRect = slide.FSrcRect;
    worker.FDstRect = slide.FDstRect;
    slide.FBitmap == &worker.FOldBitmap ? worker.CopyOld() : worker.CopyNew();
  }
  for (auto& fold : set.folds) {
    more = fold.Step() || more;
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
