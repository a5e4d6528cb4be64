// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/zooms.h"

#include <algorithm>
#include <stdexcept>

#include "transitions/families.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

// The quantities every kind is built from.
struct ZoomBuild {
  ZoomBuild(int width, int height, int steps)
      : W(width), H(height), n(steps), a(W / 2), b(H / 2), dx(double(W) / n), dy(double(H) / n) {}

  const int W, H, n, a, b;
  const double dx, dy;  // W/n and H/n
  std::vector<ZoomSpec> zooms;

  void add(int x0, int y0, int sw0, int sh0, double dl, double dt, double dr, double db, Rect source) {
    zooms.push_back(
        {.x0 = x0, .y0 = y0, .sw0 = sw0, .sh0 = sh0, .dl = dl, .dt = dt, .dr = dr, .db = db, .source = source, .count = n});
  }
  // The whole picture growing from (x0, y0) with the start size and edge moves given.
  void whole(int x0, int y0, int sw0, int sh0, double dl, double dt, double dr, double db) {
    add(x0, y0, sw0, sh0, dl, dt, dr, db, {0, 0, W, H});
  }
  // A quarter of the picture, (qx, qy) 0 or 1, growing out of its own centre.
  void quadrant(int qx, int qy) {
    const int cx = qx * a + W / 4, cy = qy * b + H / 4;
    const double hx = W / (4.0 * n), hy = H / (4.0 * n);
    add(cx, cy, 0, 0, -hx, -hy, hx, hy, {qx * a, qy * b, qx ? W : a, qy ? H : b});
  }
};

struct ZoomKindRow {
  int kind;
  void (*build)(ZoomBuild& z);
};

// One row per kind, as the effects are listed: start (left, top, width,
// height), then the moves of the left, top, right and bottom edges.
const ZoomKindRow kZoomKinds[] = {
    {1, [](ZoomBuild& z) { z.whole(z.a, z.b, 0, 0, -z.dx / 2, -z.dy / 2, z.dx / 2, z.dy / 2); }},  // Zoom In
    {2, [](ZoomBuild& z) { z.whole(0, 0, 0, 0, 0, 0, z.dx, z.dy); }},        // Zoom From Up Left
    {3, [](ZoomBuild& z) { z.whole(z.W, 0, 0, 0, -z.dx, 0, 0, z.dy); }},     // Zoom From Up Right
    {4, [](ZoomBuild& z) { z.whole(0, z.H, 0, 0, 0, -z.dy, z.dx, 0); }},     // Zoom From Bottom Left
    {5, [](ZoomBuild& z) { z.whole(z.W, z.H, 0, 0, -z.dx, -z.dy, 0, 0); }},  // Zoom From Bottom Right
    {6, [](ZoomBuild& z) { z.whole(0, 0, 0, z.H, 0, 0, z.dx, 0); }},         // Zoom From Left
    {7, [](ZoomBuild& z) { z.whole(0, 0, z.W, 0, 0, 0, 0, z.dy); }},         // Zoom From Up
    {8, [](ZoomBuild& z) { z.whole(z.W, 0, 0, z.H, -z.dx, 0, 0, 0); }},      // Zoom From Right
    {9, [](ZoomBuild& z) { z.whole(0, z.H, z.W, 0, 0, -z.dy, 0, 0); }},      // Zoom From Bottom
    {10,  // Zoom Door Close Horizontal: each half grows from its own side
     [](ZoomBuild& z) {
       z.add(0, 0, 0, z.H, 0, 0, z.dx / 2, 0, {0, 0, z.a, z.H});
       z.add(z.W, 0, 0, z.H, -z.dx / 2, 0, 0, 0, {z.a, 0, z.W, z.H});
     }},
    {11,  // Zoom Door Close Vertical
     [](ZoomBuild& z) {
       z.add(0, 0, z.W, 0, 0, 0, 0, z.dy / 2, {0, 0, z.W, z.b});
       z.add(0, z.H, z.W, 0, 0, -z.dy / 2, 0, 0, {0, z.b, z.W, z.H});
     }},
    {12,  // Quattro Zoom In
     [](ZoomBuild& z) {
       z.quadrant(0, 0);
       z.quadrant(1, 0);
       z.quadrant(0, 1);
       z.quadrant(1, 1);
     }},
};

const ZoomKindRow& rowOf(int kind) {
  if (kind < 1 || kind > static_cast<int>(std::size(kZoomKinds)) || kZoomKinds[kind - 1].kind != kind) {
    throw std::out_of_range("no zoom kind " + std::to_string(kind));
  }
  return kZoomKinds[kind - 1];
}

int zoomFrames(int kind, int, int, int n) {
  rowOf(kind);
  return n;
}

}  // namespace

const EffectFamily kZooms{"zooms", ZoomEffect, zoomFrames, nullptr, [](int) { return true; }};

void TZoom::Init(const ZoomSpec& spec, const QImage* bitmap) {
  FBitmap = bitmap;
  FBmpWidth = bitmap->width(), FBmpHeight = bitmap->height();
  FCount = spec.count;
  FX = spec.x0, FY = spec.y0, FSW = spec.sw0, FSH = spec.sh0;
  FDL = spec.dl, FDT = spec.dt, FDR = spec.dr, FDB = spec.db;
  FSrcLeft = spec.source.left, FSrcTop = spec.source.top;
  FSrcRight = spec.source.right, FSrcBottom = spec.source.bottom;
}

bool TZoom::Step() {
  if (FCount <= 0) return false;
  --FCount;
  FX += FDL;
  FY += FDT;
  FSW += FDR - FDL;
  FSH += FDB - FDT;
  FSrcRect = {FSrcLeft, FSrcTop, FSrcRight, FSrcBottom};
  FDstRect = FCount > 0 ? Rect{Round(FX), Round(FY), Round(FX + FSW), Round(FY + FSH)} : FSrcRect;
  return FCount > 0;
}

std::vector<ZoomSpec> ZoomKind(int kind, int width, int height, int n) {
  ZoomBuild build(width, height, n);
  rowOf(kind).build(build);
  return std::move(build.zooms);
}

bool StepZooms(TTransThread& worker, std::vector<TZoom>& zooms, BilinearScaler& scaler) {
  // The zooms of one frame never overlap, so drawing one into the scratch
  // bitmap leaves the copies queued before it untouched.
  // Each zoom covers all it drew before, so a frame not seen is left out.
  const Rect picture{0, 0, worker.FWidth, worker.FHeight};
  bool more = false;
  for (TZoom& zoom : zooms) more = zoom.Step() || more;
  if (!worker.frameSeen(!more)) return more;
  for (TZoom& zoom : zooms) {
    worker.FSrcRect = zoom.FSrcRect;
    worker.FDstRect = zoom.FDstRect;
    scaler.draw(worker.FNewBitmap, worker.FSrcRect, worker.FScratchBitmap, worker.FDstRect);
    const Rect& d = worker.FDstRect;
    const Rect drawn{std::max(d.left, 0), std::max(d.top, 0), std::min(d.right, picture.right),
                     std::min(d.bottom, picture.bottom)};
    worker.FSrcRect = worker.FDstRect = drawn.empty() || worker.FSrcRect.empty() ? Rect{} : drawn;
    worker.CopyScratch();
  }
  return more;
}

void ZoomEffect(TTransThread& worker, int kind) {
  std::vector<TZoom> zooms;
  for (const ZoomSpec& spec : ZoomKind(kind, worker.FWidth, worker.FHeight, TransSteps)) {
    zooms.emplace_back().Init(spec, &worker.FNewBitmap);
  }
  BilinearScaler scaler(worker.FWidth);
  worker.runFrames([&] { return StepZooms(worker, zooms, scaler); });
}

}  // namespace lumagrove
