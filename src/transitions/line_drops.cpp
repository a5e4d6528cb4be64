// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/line_drops.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "transitions/families.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

struct LineDropRow {
  int kind;
  bool horizontal;  // the fold moves along x
  bool fromNear;    // it starts at the left (top) edge
};

// One row per kind, as the effects are listed.
constexpr LineDropRow kLineDropKinds[] = {
    {1, true, true},    // Line Drop From Right: wiped in from the left, the rest smeared to the right
    {2, true, false},   // Line Drop From Left
    {3, false, true},   // Line Drop From Bottom: wiped in from the top
    {4, false, false},  // Line Drop From Up
};

const LineDropRow& rowOf(int kind) {
  if (kind < 1 || kind > 4 || kLineDropKinds[kind - 1].kind != kind) {
    throw std::out_of_range("no line drop kind " + std::to_string(kind));
  }
  return kLineDropKinds[kind - 1];
}

FoldSpec foldOf(const LineDropRow& row, int W, int H, int n) {
  const int V = row.horizontal ? W : H, U = row.horizontal ? H : W;
  const int extent = static_cast<int>(std::ceil(double(V) / n));
  const double step = double(V) / n;
  const int v0 = row.fromNear ? 0 : V, sv = row.fromNear ? extent : -extent;
  const double dv = row.fromNear ? step : -step;
  return row.horizontal ? FoldSpec{.x0 = v0, .sw = sv, .sh = U, .dx = dv, .count = n}
                        : FoldSpec{.y0 = v0, .sw = U, .sh = sv, .dy = dv, .count = n};
}

int lineDropFrames(int, int, int, int n) { return n - 1; }

}  // namespace

const EffectFamily kLineDrops{"line drops", LineDropEffect, lineDropFrames, nullptr};

LineDrop::LineDrop(int kind, int width, int height, int n, const QImage* bitmap) : W_(width), H_(height) {
  const LineDropRow& row = rowOf(kind);
  horizontal_ = row.horizontal;
  fromNear_ = row.fromNear;
  fold_.Init(foldOf(row, width, height, n), bitmap);
}

bool LineDrop::step() {
  if (!fold_.Step()) return false;
  // The fold's place after its move: where the next strip begins. On a
  // picture narrower than the steps that place may be the far edge itself;
  // the line is then the picture's last one.
  const int p = RoundHalfEven(horizontal_ ? fold_.FX : fold_.FY);
  const int line = std::clamp(p, 0, (horizontal_ ? W_ : H_) - 1);
  if (horizontal_) {
    line_ = {line, 0, line + 1, H_};
    smear_ = fromNear_ ? Rect{p, 0, W_, H_} : Rect{0, 0, p, H_};
  } else {
    line_ = {0, line, W_, line + 1};
    smear_ = fromNear_ ? Rect{0, p, W_, H_} : Rect{0, 0, W_, p};
  }
  if (smear_.empty()) line_ = smear_ = Rect{};  // nothing left to smear
  return true;
}

void LineDropEffect(TTransThread& worker, int kind) {
  LineDrop drop(kind, worker.FWidth, worker.FHeight, TransSteps, &worker.FNewBitmap);
  for (;;) {
    worker.beginFrame();
    if (!drop.step() || TTransThread::stopRequested()) return;
    worker.FSrcRect = worker.FDstRect = drop.strip();
    worker.CopyNew();
    worker.FSrcRect = drop.line();
    worker.FDstRect = drop.smear();
    worker.CopyNew();
    worker.endFrame();
    worker.waitFrameTime();
  }
}

}  // namespace lumagrove
