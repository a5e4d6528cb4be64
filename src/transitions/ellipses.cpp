// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/ellipses.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "transitions/clipped_frames.h"
#include "transitions/families.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

struct EllipseGeometry {
  int W, H, n, i;
  int a = W / 2, b = H / 2;
  int cw = Ceil(double(W) / n), ch = Ceil(double(H) / n);

  // Once the half-ellipse covers the picture its corners straighten: the
  // corner size of `side` in frame i.
  int corner(int side) const { return std::max(0, side - Ceil((i - 0.9 * n) * (double(side) / n) * 2)); }
  Region picture(int height) const { return Region::rectangle({0, 0, W, height}); }
  bool growthEnded() const { return i > 1.5 * n; }
};

struct EllipseKindRow {
  int kind;
  EllipseFrame (*frame)(const EllipseGeometry& g);
};

// One row per kind, as the effects are listed.
const EllipseKindRow kEllipseKinds[] = {
    {1,  // Ellipse Out: the ellipse grows from the centre
     [](const EllipseGeometry& g) {
       EllipseFrame f{.last = g.i > g.n / 1.5};
       if (g.i > 0) {
         const int x = g.i * g.cw, y = g.i * g.ch;
         f.region = Region::roundRect({g.a - x, g.b - y, g.a + x, g.b + y}, g.W, g.H) & g.picture(g.H);
       }
       return f;
     }},
    {2,  // Ellipse In: the picture around an ellipse shrinking to the centre
     [](const EllipseGeometry& g) {
       const int l = std::max(0, RoundHalfEven(g.n / 1.5 - g.i));
       const int x = l * g.cw, y = l * g.ch;
       return EllipseFrame{Region::roundRect({g.a - x, g.b - y, g.a + x, g.b + y}, g.W, g.H) ^ g.picture(g.H),
                           g.i > g.n / 1.5};
     }},
    {3,  // Ellipse From Left
     [](const EllipseGeometry& g) {
       EllipseFrame f{.last = g.growthEnded()};
       if (g.i == 0) return f;
       const int x = g.i * g.cw;
       f.region = (x <= g.W ? Region::roundRect({-x, 0, std::min(g.W, x), g.H + 1}, g.W, g.H)
                            : Region::roundRect({-g.W, 0, g.W, g.H + 1}, g.corner(g.W), g.corner(g.H))) &
                  g.picture(g.H);
       return f;
     }},
    {4,  // Ellipse From Right
     [](const EllipseGeometry& g) {
       EllipseFrame f{.last = g.growthEnded()};
       if (g.i == 0) return f;
       const int x = g.i * g.cw;
       f.region = (x <= g.W ? Region::roundRect({g.W - std::min(g.W, x), 0, g.W + x, g.H + 1}, g.W, g.H)
                            : Region::roundRect({0, 0, 2 * g.W, g.H + 1}, g.corner(g.W), g.corner(g.H))) &
                  g.picture(g.H);
       return f;
     }},
    {5,  // Ellipse From Up: measured on a picture one row higher
     [](const EllipseGeometry& g) {
       EllipseFrame f{.last = g.growthEnded()};
       if (g.i == 0) return f;
       const int H1 = g.H + 1, ch1 = Ceil(double(H1) / g.n), y = g.i * ch1;
       f.region = (y <= H1 ? Region::roundRect({0, -y, g.W + 1, std::min(H1, y)}, g.W, H1)
                           : Region::roundRect({0, -H1, g.W + 1, H1}, g.corner(g.W), g.corner(H1))) &
                  g.picture(H1);
       return f;
     }},
    {6,  // Ellipse From Bottom: its second phase starts by the horizontal test
     [](const EllipseGeometry& g) {
       EllipseFrame f{.last = g.growthEnded()};
       if (g.i == 0) return f;
       const int y = g.i * g.ch;
       f.region = (g.i * g.cw <= g.W
                       ? Region::roundRect({0, g.H - std::min(g.H, y), g.W + 1, g.H + y}, g.W, g.H)
                       : Region::roundRect({0, 0, g.W + 1, 2 * g.H}, g.corner(g.W), g.corner(g.H))) &
                  g.picture(g.H);
       return f;
     }},
};

const EllipseKindRow& rowOf(int kind) {
  if (kind < 1 || kind > 6 || kEllipseKinds[kind - 1].kind != kind) {
    throw std::out_of_range("no ellipse kind " + std::to_string(kind));
  }
  return kEllipseKinds[kind - 1];
}

// The frames run up to the first i past the growth's end.
int ellipseFrames(int kind, int, int, int n) {
  const double end = kind <= 2 ? n / 1.5 : 1.5 * n;
  return static_cast<int>(std::floor(end)) + 2;
}

}  // namespace

const EffectFamily kEllipses{"ellipses", EllipseEffect, ellipseFrames, nullptr};

EllipseFrame EllipseKindFrame(int kind, int width, int height, int n, int i) {
  return rowOf(kind).frame(EllipseGeometry{width, height, n, i});
}

void EllipseEffect(TTransThread& worker, int kind) {
  ClippedFrames frames(worker);
  int i = 0;
  worker.runFrames([&] {
    EllipseFrame frame = EllipseKindFrame(kind, worker.FWidth, worker.FHeight, TransSteps, i++);
    frames.draw(frame.region ? &*frame.region : nullptr);
    return !frame.last;
  });
}

}  // namespace lumagrove
