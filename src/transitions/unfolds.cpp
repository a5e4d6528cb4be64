// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/unfolds.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "transitions/families.h"
#include "transitions/oriented.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

// A count that divides must not be 0, which a tiny picture would give.
int atLeastOne(int value) { return std::max(1, value); }

enum class Side { Near, Far };  // left or up; right or bottom

class FoldBuild {
 public:
  FoldBuild(int width, int height, int steps)
      : W(width), H(height), n(steps), a(W / 2), b(H / 2), dx(double(W) / n), dy(double(H) / n) {}

  const int W, H, n, a, b;
  const double dx, dy;  // W/n and H/n
  std::vector<FoldSpec> folds;

  void add(const FoldSpec& fold) { folds.push_back(fold); }

  // A fold written across (u) and along (v) the strips of `o`.
  void add(const Oriented& o, int u0, int v0, int su, int sv, double dv, int count) {
    add({.x0 = o.x(u0, v0), .y0 = o.y(u0, v0), .sw = o.x(su, sv), .sh = o.y(su, sv), .dx = o.x(0.0, dv),
         .dy = o.y(0.0, dv), .count = count});
  }

  // A strip from u0 of width su wiped along the picture in n steps from one
  // side, starting `picturesOut` whole pictures beyond it; from the far
  // side it takes one step more.
  void pass(const Oriented& o, int u0, int su, Side side, int picturesOut = 0) {
    const int V = o.V(), extent = Ceil(double(V) / n);
    const double step = double(V) / n;
    if (side == Side::Near) {
      add(o, u0, -picturesOut * V, su, extent, step, (picturesOut + 1) * n);
    } else {
      add(o, u0, V + picturesOut * V, su, -extent, -step, (picturesOut + 1) * n + 1);
    }
  }

  // The picture uncovered from a corner by a vertical and a horizontal edge
  // moving together: sx 1 from the left, -1 from the right; sy likewise.
  void corner(int sx, int sy) {
    const int count = sx > 0 && sy > 0 ? n : n + 1, cw = Ceil(dx), ch = Ceil(dy);
    add({.x0 = sx > 0 ? 0 : W, .y0 = sy > 0 ? -H : 2 * H, .sw = sx * cw, .sh = sy * H, .dx = sx * dx, .dy = sy * dy,
         .count = count});
    add({.x0 = sx > 0 ? -W : 2 * W, .y0 = sy > 0 ? 0 : H, .sw = sx * (W + cw), .sh = sy * ch, .dx = sx * dx,
         .dy = sy * dy, .count = count});
  }

  // Ten strips at Round(j·U/10), each Ceil(U/10) wide, alternately from the
  // near and the far side.
  void jaws(Axis axis) {
    Oriented o{axis, W, H};
    for (int j = 0; j < 10; ++j) pass(o, Round(j * o.U() / 10.0), Ceil(o.U() / 10.0), j % 2 ? Side::Far : Side::Near);
  }

  // Ten strips from the near side, strip j starting j half-pictures out and
  // taking j·(n div 2) steps more.
  void falling(Axis axis) {
    Oriented o{axis, W, H};
    const int V = o.V();
    for (int j = 0; j < 10; ++j) {
      add(o, Round(j * o.U() / 10.0), Round(0.5 * V * j - V * j), Ceil(o.U() / 10.0), Ceil(double(V) / n),
          double(V) / n, j * (n / 2) + n);
    }
  }

  // Ten strips split in two, the near parts coming from the near side a
  // quarter picture further out each, the far parts from the far side; the
  // far parts' strips are `farExtra` pixels wider than Ceil(V/n).
  void splitStrips(Axis axis, int farExtra) {
    Oriented o{axis, W, H};
    const int U = o.U(), V = o.V(), extent = Ceil(double(V) / n);
    const double step = double(V) / n;
    for (int j = 0; j < 10; ++j) {
      add(o, j * U / 10, Round(0.75 * V * j - V * j), Ceil(U / 10.0), extent + 1, step, Round(j * (n * 0.15) + n));
    }
    for (int k = 0; k < 10; ++k) {
      add(o, (10 - k) * U / 10, Round(V * (k + 1) - 0.75 * V * k), Ceil(U / 10.0), -(extent + farExtra), -step,
          Round(k * (n * 0.15) + n));
    }
  }

  // Strips half a cell wide from the near side; the second pass comes from
  // the far side at once, or ("& Back") a whole picture beyond it and one
  // pixel wider. m = min(n, V div 2).
  void halfLines(Axis axis, bool back) {
    Oriented o{axis, W, H};
    const int V = o.V(), m = atLeastOne(std::min(n, V / 2)), half = Ceil(double(V) / m / 2);
    const double step = double(V) / m;
    add(o, 0, 0, o.U(), half, step, m);
    if (back) {
      add(o, 0, 2 * V, o.U(), -(half + 1), -step, 2 * m);
    } else {
      add(o, 0, V, o.U(), -half, -step, m);
    }
  }

  // 32 strips of Ceil(U/32): the even ones wiped by the first pass, the odd
  // ones by the second.
  void lines(Axis axis, Side even, int evenOut, Side odd, int oddOut) {
    Oriented o{axis, W, H};
    const int r = Ceil(o.U() / 32.0);
    for (int i = 0; i < 32; ++i) i % 2 ? pass(o, i * r, r, odd, oddOut) : pass(o, i * r, r, even, evenOut);
  }

  // Cross lines: the first pass of one direction of lines; with m from H
  // for both directions. From the far side it starts on the last pixel.
  void crossFirst(Axis axis, Side side, int m) {
    Oriented o{axis, W, H};
    const int V = o.V(), half = Ceil(double(V) / m / 2);
    const double step = double(V) / m;
    side == Side::Near ? add(o, 0, 0, o.U(), half, step, m) : add(o, 0, V - 1, o.U(), -half, -step, m);
  }
  // ...and its second pass, from the other side, a picture (and a pixel) out.
  void crossSecond(Axis axis, Side firstSide, int m) {
    Oriented o{axis, W, H};
    const int V = o.V(), half = Ceil(double(V) / m / 2);
    const double step = double(V) / m;
    firstSide == Side::Near ? add(o, 0, 2 * V, o.U(), -(half + 1), -step, 2 * m)
                            : add(o, 0, -V - 1, o.U(), half + 1, step, 2 * m);
  }
  void cross(Side vertical, Side horizontal) {
    const int m = atLeastOne(std::min(n, H / 2));
    crossFirst(Axis::Rows, vertical, m);
    crossFirst(Axis::Columns, horizontal, m);
    crossSecond(Axis::Columns, horizontal, m);
    crossSecond(Axis::Rows, vertical, m);
  }

  // Ten strips wiped one after another, alternately forward and back, each
  // in m = max(4, n div 3) steps.
  void sweep(Axis axis) {
    Oriented o{axis, W, H};
    const int V = o.V(), m = std::max(4, n / 3), extent = Ceil(double(V) / m);
    const double step = double(V) / m;
    for (int j = 0; j < 10; ++j) {
      int u0 = Round(j * o.U() / 10.0), su = Ceil(o.U() / 10.0);
      j % 2 ? add(o, u0, (j + 1) * V, su, -extent, -step, (j + 1) * m + 1)
            : add(o, u0, -j * V, su, extent, step, (j + 1) * m);
    }
  }

  // Four passes of strips a quarter cell wide, pass j entering after j·m
  // frames; m = min(n div 4, H div 4) in both directions.
  void download(Axis axis) {
    Oriented o{axis, W, H};
    const int V = o.V(), m = atLeastOne(std::min(n / 4, H / 4)), s = Ceil(double(V) / m / 4);
    for (int j = 0; j < 4; ++j) add(o, 0, j * s - j * V, o.U(), s, double(V) / m, (j + 1) * m);
  }
};

struct UnfoldKindRow {
  int kind;
  void (*build)(FoldBuild& f);
  int (*frames)(int W, int H, int n);
};

constexpr Side Near = Side::Near, Far = Side::Far;
constexpr Axis Columns = Axis::Columns, Rows = Axis::Rows;

int linesM(int size, int n) { return atLeastOne(std::min(n, size / 2)); }

// One row per kind, as the effects are listed: the folds, and the frames the
// effect draws (the largest count among its folds).
const UnfoldKindRow kUnfoldKinds[] = {
    {1, [](FoldBuild& f) { f.pass({Rows, f.W, f.H}, 0, f.H, Near); },  // Unfold From Left
     [](int, int, int n) { return n; }},
    {2, [](FoldBuild& f) { f.pass({Rows, f.W, f.H}, 0, f.H, Far); },  // Unfold From Right
     [](int, int, int n) { return n + 1; }},
    {3, [](FoldBuild& f) { f.pass({Columns, f.W, f.H}, 0, f.W, Near); },  // Unfold From Up
     [](int, int, int n) { return n; }},
    {4, [](FoldBuild& f) { f.pass({Columns, f.W, f.H}, 0, f.W, Far); },  // Unfold From Bottom
     [](int, int, int n) { return n + 1; }},
    {5, [](FoldBuild& f) { f.corner(1, 1); }, [](int, int, int n) { return n; }},       // Unfold From Up Left
    {6, [](FoldBuild& f) { f.corner(-1, 1); }, [](int, int, int n) { return n + 1; }},  // Unfold From Up Right
    {7, [](FoldBuild& f) { f.corner(-1, -1); }, [](int, int, int n) { return n + 1; }},  // From Bottom Right
    {8, [](FoldBuild& f) { f.corner(1, -1); }, [](int, int, int n) { return n + 1; }},   // From Bottom Left
    {9,  // Unfold From Both Sides
     [](FoldBuild& f) {
       const int c = Ceil(f.W / (2.0 * f.n));
       f.add({.sw = c, .sh = f.H, .dx = f.W / (2.0 * f.n), .count = f.n});
       f.add({.x0 = f.W, .sw = -c, .sh = f.H, .dx = -f.W / (2.0 * f.n), .count = f.n + 1});
     },
     [](int, int, int n) { return n + 1; }},
    {10,  // Unfold From Middle To Sides
     [](FoldBuild& f) {
       const int c = Ceil(f.dx / 2);
       f.add({.x0 = f.a, .sw = c, .sh = f.H, .dx = f.dx / 2, .count = f.n});
       f.add({.x0 = f.a, .sw = -c, .sh = f.H, .dx = -f.dx / 2, .count = f.n + 1});
     },
     [](int, int, int n) { return n + 1; }},
    {11,  // Unfold From All Corners: quarter rectangles sliding in diagonally
     [](FoldBuild& f) {
       const double hx = f.W / (2.0 * f.n), hy = f.H / (2.0 * f.n);
       f.add({.x0 = -(f.W / 2), .y0 = -(f.H / 2), .sw = f.a, .sh = f.b, .dx = hx, .dy = hy, .count = f.n + 1});
       f.add({.x0 = f.W + f.a, .y0 = f.H + f.b, .sw = -f.a, .sh = -f.b, .dx = -hx, .dy = -hy, .count = f.n + 1});
       f.add({.x0 = f.W + f.a, .y0 = -(f.H / 2), .sw = -f.a, .sh = f.b, .dx = -hx, .dy = hy, .count = f.n + 2});
       f.add({.x0 = -(f.W / 2), .y0 = f.H + f.b, .sw = f.a, .sh = -f.b, .dx = hx, .dy = -hy, .count = f.n + 2});
     },
     [](int, int, int n) { return n + 2; }},
    {12,  // Unfolding Iris: each quadrant swept by its own strip
     [](FoldBuild& f) {
       const double hx = f.W / (2.0 * f.n), hy = f.H / (2.0 * f.n);
       const int cw = Ceil(f.dx / 2), ch = Ceil(f.dy / 2), halfW = Ceil(f.W / 2.0), halfH = Ceil(f.H / 2.0);
       f.add({.sw = cw, .sh = halfH, .dx = hx, .count = f.n + 1});
       f.add({.x0 = f.a, .sw = halfW, .sh = ch, .dy = hy, .count = f.n + 1});
       f.add({.x0 = f.W, .y0 = f.b, .sw = cw, .sh = halfH, .dx = -hx, .count = f.n + 1});
       f.add({.y0 = f.H, .sw = halfW, .sh = ch, .dy = -hy, .count = f.n + 1});
     },
     [](int, int, int n) { return n + 1; }},
    {13, [](FoldBuild& f) { f.jaws(Columns); }, [](int, int, int n) { return n + 1; }},  // Unfolding Vertical Jaws
    {14, [](FoldBuild& f) { f.falling(Columns); },                                        // Unfolding Falling Columns
     [](int, int, int n) { return 9 * (n / 2) + n; }},
    {15, [](FoldBuild& f) { f.jaws(Rows); }, [](int, int, int n) { return n + 1; }},  // Unfolding Horizontal Jaws
    {16, [](FoldBuild& f) { f.falling(Rows); },                                        // Unfolding Horizontal Columns
     [](int, int, int n) { return 9 * (n / 2) + n; }},
    {17,  // Vertical Two Part Unfold
     [](FoldBuild& f) {
       f.add({.sw = f.a, .sh = Ceil(f.dy), .dy = f.dy, .count = f.n});
       f.add({.x0 = f.a, .y0 = f.H, .sw = f.W, .sh = -Ceil(f.dy), .dy = -f.dy, .count = f.n + 1});
     },
     [](int, int, int n) { return n + 1; }},
    {18,  // Horizontal Two Part Unfold
     [](FoldBuild& f) {
       f.add({.sw = Ceil(f.dx), .sh = f.b, .dx = f.dx, .count = f.n});
       f.add({.x0 = f.W, .y0 = f.b, .sw = -Ceil(f.dx), .sh = f.H, .dx = -f.dx, .count = f.n + 1});
     },
     [](int, int, int n) { return n + 1; }},
    {19, [](FoldBuild& f) { f.splitStrips(Rows, 1); },  // Unfolding Columns Horizontally
     [](int, int, int n) { return Round(9 * (n * 0.15) + n); }},
    {20, [](FoldBuild& f) { f.splitStrips(Columns, 0); },  // Unfolding Columns Vertically
     [](int, int, int n) { return Round(9 * (n * 0.15) + n); }},
    {21, [](FoldBuild& f) { f.halfLines(Rows, false); },  // Vertical Lines From Sides
     [](int W, int, int n) { return linesM(W, n); }},
    {22, [](FoldBuild& f) { f.halfLines(Columns, false); },  // Horizontal Lines From Up & Bottom
     [](int, int H, int n) { return linesM(H, n); }},
    {23, [](FoldBuild& f) { f.halfLines(Rows, true); },  // Vertical Lines From Left & Back
     [](int W, int, int n) { return 2 * linesM(W, n); }},
    {24, [](FoldBuild& f) { f.halfLines(Columns, true); },  // Horizontal Lines From Up & Back
     [](int, int H, int n) { return 2 * linesM(H, n); }},
    {25, [](FoldBuild& f) { f.lines(Rows, Near, 0, Near, 1); }, [](int, int, int n) { return 2 * n; }},
    {26, [](FoldBuild& f) { f.lines(Rows, Far, 0, Far, 1); }, [](int, int, int n) { return 2 * n + 1; }},
    {27, [](FoldBuild& f) { f.lines(Rows, Near, 0, Far, 1); }, [](int, int, int n) { return 2 * n + 1; }},
    {28, [](FoldBuild& f) { f.lines(Rows, Far, 0, Near, 1); }, [](int, int, int n) { return 2 * n; }},
    {29, [](FoldBuild& f) { f.lines(Rows, Near, 0, Far, 0); }, [](int, int, int n) { return n + 1; }},
    {30, [](FoldBuild& f) { f.lines(Columns, Near, 0, Near, 1); }, [](int, int, int n) { return 2 * n; }},
    {31, [](FoldBuild& f) { f.lines(Columns, Far, 0, Far, 1); }, [](int, int, int n) { return 2 * n + 1; }},
    {32, [](FoldBuild& f) { f.lines(Columns, Near, 0, Far, 1); }, [](int, int, int n) { return 2 * n + 1; }},
    {33, [](FoldBuild& f) { f.lines(Columns, Far, 0, Near, 1); }, [](int, int, int n) { return 2 * n; }},
    {34, [](FoldBuild& f) { f.lines(Columns, Near, 0, Far, 0); }, [](int, int, int n) { return n + 1; }},
    {35, [](FoldBuild& f) { f.cross(Near, Far); },  // Cross Lines From Bottom Left
     [](int, int H, int n) { return 2 * linesM(H, n); }},
    {36, [](FoldBuild& f) { f.cross(Near, Near); },  // Cross Lines From Up Left
     [](int, int H, int n) { return 2 * linesM(H, n); }},
    {37, [](FoldBuild& f) { f.cross(Far, Far); },  // Cross Lines From Bottom Right
     [](int, int H, int n) { return 2 * linesM(H, n); }},
    {38, [](FoldBuild& f) { f.cross(Far, Near); },  // Cross Lines From Up Right
     [](int, int H, int n) { return 2 * linesM(H, n); }},
    {39, [](FoldBuild& f) { f.sweep(Columns); },  // Sweep From Left
     [](int, int, int n) { return 10 * std::max(4, n / 3) + 1; }},
    {40, [](FoldBuild& f) { f.sweep(Rows); },  // Sweep From Up
     [](int, int, int n) { return 10 * std::max(4, n / 3) + 1; }},
    {41, [](FoldBuild& f) { f.download(Rows); },  // Download From Left
     [](int, int H, int n) { return 4 * atLeastOne(std::min(n / 4, H / 4)); }},
    {42, [](FoldBuild& f) { f.download(Columns); },  // Download From Up
     [](int, int H, int n) { return 4 * atLeastOne(std::min(n / 4, H / 4)); }},
};

const UnfoldKindRow& rowOf(int kind) {
  if (kind < 1 || kind > static_cast<int>(std::size(kUnfoldKinds)) || kUnfoldKinds[kind - 1].kind != kind) {
    throw std::out_of_range("no unfold kind " + std::to_string(kind));
  }
  return kUnfoldKinds[kind - 1];
}

int unfoldFrames(int kind, int width, int height, int n) { return rowOf(kind).frames(width, height, n); }

}  // namespace

const EffectFamily kUnfolds{"unfolds", UnfoldEffect, unfoldFrames, nullptr};

std::vector<FoldSpec> UnfoldKind(int kind, int width, int height, int n) {
  FoldBuild build(width, height, n);
  rowOf(kind).build(build);
  return std::move(build.folds);
}

void UnfoldEffect(TTransThread& worker, int kind) {
  std::vector<TFold> folds =
      MakeFoldsFrom(UnfoldKind(kind, worker.FWidth, worker.FHeight, TransSteps), &worker.FNewBitmap);
  worker.runFrames([&] { return StepFolds(worker, folds); });
}

}  // namespace lumagrove
