// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/polygons.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "transitions/clipped_frames.h"
#include "transitions/families.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

struct PolygonGeometry {
  int W, H, n, i;
  Point C{W / 2, H / 2};
  int u = Ceil(double(i) * W / n), v = Ceil(double(i) * H / n);
  double s = double(i) * (W + H) / n;
  // Ceil(k·i·side/n): how far an edge has run after i of n steps at k sides per n.
  int run(double k, int side) const { return Ceil(k * i * side / n); }
};

Triangles T(Point a, Point b, Point c) { return {Triangle{a, b, c}}; }
Triangles any(std::initializer_list<Triangles> parts) {
  Triangles all;
  for (const Triangles& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A hand pivoting on a corner whose end runs along one far side, then the
// other; the frame that would pass the corner between them draws the whole
// first triangle.
struct QuarterClock {
  int first;                                           // the first side's length: W or H
  Triangles (*onFirst)(const PolygonGeometry&, int end);  // the end `end` pixels along the first side
  Triangles (*whole)(const PolygonGeometry&);
  Triangles (*onSecond)(const PolygonGeometry&, int end);  // `end` pixels along the second side
};
Triangles quarterClock(const PolygonGeometry& g, const QuarterClock& q) {
  if (Ceil(g.s) <= q.first) return q.onFirst(g, Ceil(g.s));
  if (Ceil((g.i - 1) * double(g.W + g.H) / g.n) <= q.first) return q.whole(g);
  return q.onSecond(g, Ceil(g.s - q.first));
}

struct PolygonKindRow {
  int kind;
  Triangles (*triangles)(const PolygonGeometry& g);
};

// One row per kind, as the effects are listed.
const PolygonKindRow kPolygonKinds[] = {
    {1,  // Diagonal Unfold From Up Left
     [](const PolygonGeometry& g) { return T({0, 0}, {0, g.run(2, g.H)}, {g.run(2, g.W), 0}); }},
    {2,  // Diagonal Unfold From Up Right
     [](const PolygonGeometry& g) {
       return T({g.W, 0}, {g.W, g.run(2, g.H)}, {g.W - g.run(2, g.W), 0});
     }},
    {3,  // Diagonal Unfold From Bottom Right
     [](const PolygonGeometry& g) {
       return T({g.W, g.H}, {g.W, g.H - g.run(2, g.H)}, {g.W - g.run(2, g.W), g.H});
     }},
    {4,  // Diagonal Unfold From Bottom Left
     [](const PolygonGeometry& g) {
       return T({0, g.H}, {0, g.H - g.run(2, g.H)}, {g.run(2, g.W), g.H});
     }},
    {5,  // Propeller Clockwise
     [](const PolygonGeometry& g) {
       return any({T({0, 0}, g.C, {g.u, 0}), T({0, g.H}, g.C, {0, g.H - g.v}), T({g.W, g.H}, g.C, {g.W - g.u, g.H}),
                   T({g.W, 0}, g.C, {g.W, g.v})});
     }},
    {6,  // Propeller Counter-Clockwise
     [](const PolygonGeometry& g) {
       return any({T({g.W, 0}, g.C, {g.W - g.u, 0}), T({0, 0}, g.C, {0, g.v}), T({0, g.H}, g.C, {g.u, g.H}),
                   T({g.W, g.H}, g.C, {g.W, g.H - g.v})});
     }},
    {7,  // Clock: one hand from the centre, a side per quarter of the frames, clockwise from the top left
     [](const PolygonGeometry& g) {
       const double q = g.n / 4.0;
       if (g.i <= q) return T({0, 0}, g.C, {g.run(4, g.W), 0});
       if (g.i <= 2 * q) return T({g.W, 0}, g.C, {g.W, Ceil((g.i - q) * 4 * g.H / g.n)});
       if (g.i <= 3 * q) return T({g.W, g.H}, g.C, {g.W - Ceil((g.i - 2 * q) * 4 * g.W / g.n), g.H});
       return T({0, g.H}, g.C, {0, g.H - Ceil((g.i - 3 * q) * 4 * g.H / g.n)});
     }},
    {8,  // Clock Counter-Clockwise
     [](const PolygonGeometry& g) {
       const double q = g.n / 4.0;
       if (g.i <= q) return T({0, 0}, g.C, {0, g.run(4, g.H)});
       if (g.i <= 2 * q) return T({0, g.H}, g.C, {Ceil((g.i - q) * 4 * g.W / g.n), g.H});
       if (g.i <= 3 * q) return T({g.W, g.H}, g.C, {g.W, g.H - Ceil((g.i - 2 * q) * 4 * g.H / g.n)});
       return T({g.W, 0}, g.C, {g.W - Ceil((g.i - 3 * q) * 4 * g.W / g.n), 0});
     }},
    {9,  // Chaos Star: a triangle turning a radian a frame, its outer points around (W div 2, W div 2)
     [](const PolygonGeometry& g) {
       const double r = double(g.i) * g.H / g.n, q = double(g.i) * g.W / g.n, angle = g.i;
       const int x = g.W / 2, y = g.W / 2;
       return T(g.C, {x + Round(std::cos(angle) * r), y + Round(std::sin(angle) * q)},
                {x + Round(std::cos(angle + std::numbers::pi / 2) * r), y + Round(std::sin(angle + std::numbers::pi / 2) * q)});
     }},
    {10,  // Window Washer
     [](const PolygonGeometry& g) {
       return any({T({0, 0}, {0, g.H}, {g.u, g.H - g.v}), T({g.W, g.H}, {g.W, 0}, {g.W - g.u, g.v})});
     }},
    {11,  // Triangles: one at the top-left corner and one at each point of a 7 x 7 grid
     [](const PolygonGeometry& g) {
       const int m = Ceil(g.n / 2.0), lx = Ceil(double(g.i) * g.W / m / 3), ly = Ceil(double(g.i) * g.H / m / 3);
       Triangles all = T({0, 0}, {0, ly}, {lx, 0});
       for (int k = 0; k <= 6; ++k) {
         for (int j = 0; j <= 6; ++j) {
           const int x = k * g.W / 6, y = j * g.H / 6;
           all.push_back(Triangle{Point{x, y}, Point{x, y + ly}, Point{x + lx, y}});
         }
       }
       return all;
     }},
    {12,  // Quarter Clock To Bottom Right: pivot (0, H), the end along the top, then down the right side
     [](const PolygonGeometry& g) {
       return quarterClock(g, {g.W, [](const PolygonGeometry& g, int e) { return T({0, 0}, {0, g.H}, {e, 0}); },
                               [](const PolygonGeometry& g) { return T({0, 0}, {0, g.H}, {g.W, 0}); },
                               [](const PolygonGeometry& g, int e) { return T({g.W, 0}, {0, g.H}, {g.W, e}); }});
     }},
    {13,  // Quarter Clock To Up Left: pivot (0, H), the end up the right side, then left along the top
     [](const PolygonGeometry& g) {
       return quarterClock(g, {g.H, [](const PolygonGeometry& g, int e) { return T({g.W, g.H}, {0, g.H}, {g.W, g.H - e}); },
                               [](const PolygonGeometry& g) { return T({0, g.H}, {g.W, g.H}, {g.W, 0}); },
                               [](const PolygonGeometry& g, int e) { return T({g.W, 0}, {0, g.H}, {g.W - e, 0}); }});
     }},
    {14,  // Quarter Clock To Up Left: pivot (W, 0), the end left along the bottom, then up the left side
     [](const PolygonGeometry& g) {
       return quarterClock(g, {g.W, [](const PolygonGeometry& g, int e) { return T({g.W, g.H}, {g.W, 0}, {g.W - e, g.H}); },
                               [](const PolygonGeometry& g) { return T({g.W, g.H}, {g.W, 0}, {0, g.H}); },
                               [](const PolygonGeometry& g, int e) { return T({0, g.H}, {g.W, 0}, {0, g.H - e}); }});
     }},
    {15,  // Quarter Clock To Bottom Left: pivot (W, 0), the end down the left side, then right along the bottom
     [](const PolygonGeometry& g) {
       return quarterClock(g, {g.H, [](const PolygonGeometry& g, int e) { return T({0, 0}, {g.W, 0}, {0, e}); },
                               [](const PolygonGeometry& g) { return T({g.W, 0}, {0, 0}, {0, g.H}); },
                               [](const PolygonGeometry& g, int e) { return T({0, g.H}, {g.W, 0}, {e, g.H}); }});
     }},
    {16,  // Diamond In: four corner triangles growing inward
     [](const PolygonGeometry& g) {
       return any({T({0, 0}, {0, g.v}, {g.u, 0}), T({g.W, 0}, {g.W, g.v}, {g.W - g.u, 0}),
                   T({g.W, g.H}, {g.W, g.H - g.v}, {g.W - g.u, g.H}), T({0, g.H}, {0, g.H - g.v}, {g.u, g.H})});
     }},
    {17,  // Diamond Out: a diamond growing from the centre
     [](const PolygonGeometry& g) {
       const int x = g.W / 2, y = g.H / 2;
       return any({T(g.C, {x, y - g.v}, {x - g.u, y}), T(g.C, {x, y - g.v}, {x + g.u, y}),
                   T(g.C, {x, y + g.v}, {x + g.u, y}), T(g.C, {x, y + g.v}, {x - g.u, y})});
     }},
    {18,  // Diagonal Unfold From Corners 1
     [](const PolygonGeometry& g) {
       return any({T({0, 0}, {0, g.v}, {g.u, 0}), T({g.W, g.H}, {g.W, g.H - g.v}, {g.W - g.u, g.H})});
     }},
    {19,  // Diagonal Unfold From Corners 2
     [](const PolygonGeometry& g) {
       return any({T({g.W, 0}, {g.W, g.v}, {g.W - g.u, 0}), T({0, g.H}, {0, g.H - g.v}, {g.u, g.H})});
     }},
};

const PolygonKindRow& rowOf(int kind) {
  if (kind < 1 || kind > 19 || kPolygonKinds[kind - 1].kind != kind) {
    throw std::out_of_range("no polygon kind " + std::to_string(kind));
  }
  return kPolygonKinds[kind - 1];
}

// n + 1 frames; "Triangles" m + 2 with m = Ceil(n/2).
int polygonFrames(int kind, int, int, int n) { return kind == 11 ? static_cast<int>(std::ceil(n / 2.0)) + 2 : n + 1; }

}  // namespace

const EffectFamily kPolygons{"polygons", PolygonEffect, polygonFrames, nullptr};

Triangles PolygonKindTriangles(int kind, int width, int height, int n, int i) {
  return rowOf(kind).triangles(PolygonGeometry{width, height, n, i});
}

Region RegionOf(const Triangles& triangles) {
  std::vector<Region> parts;
  parts.reserve(triangles.size());
  for (const Triangle& t : triangles) parts.push_back(Region::triangle(t[0], t[1], t[2]));
  return Region::unionOf(parts);
}

int PolygonFrameIndex(int kind, int n, int i) { return kind == 11 && i > std::ceil(n / 2.0) ? n + 1 : i; }

void PolygonEffect(TTransThread& worker, int kind) {
  ClippedFrames frames(worker);
  const int n = TransSteps;
  int i = 0;
  worker.runFrames([&] {
    i = PolygonFrameIndex(kind, n, i);
    const Region region = RegionOf(PolygonKindTriangles(kind, worker.FWidth, worker.FHeight, n, i));
    frames.draw(&region);
    return ++i <= n;
  });
}

}  // namespace lumagrove
