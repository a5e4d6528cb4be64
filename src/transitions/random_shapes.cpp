// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/random_shapes.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <stdexcept>

#include "base/random.h"
#include "transitions/clipped_frames.h"
#include "transitions/families.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

// A count that divides must not be 0, which a tiny picture would give.
int atLeastOne(int value) { return std::max(1, value); }

// A rectangle of a d x d grid, or an ellipse twice a cell's size centred on
// a grid point; the grid's last row and column lie outside the picture.
Region cell(int W, int H, int d, int c, int r) {
  return Region::rectangle({c * W / d, r * H / d, (c + 1) * W / d, (r + 1) * H / d});
}
Region ellipseAround(int W, int H, int d, int c, int r) {
  return Region::ellipse({(c - 1) * W / d, (r - 1) * H / d, (c + 1) * W / d, (r + 1) * H / d});
}

struct RandomShapeRow {
  int kind;
  int (*grid)(int W, int H, int n);  // d
  bool points;                       // the (d + 1)² grid points, else d bands
  int (*perFrame)(int d);
  Region (*shape)(int W, int H, int d, int a, int b);  // band a, or grid point (a, b)
};

int one(int) { return 1; }
int quarterRounded(int d) { return std::max(1, d / 4 * 4); }

// One row per kind, as the effects are listed.
const RandomShapeRow kRandomShapeKinds[] = {
    {1, [](int, int H, int n) { return atLeastOne(std::min(n, H)); }, false, one,  // Random Horizontal Lines
     [](int W, int H, int d, int e, int) { return Region::rectangle({0, e * H / d, W, (e + 1) * H / d}); }},
    {2, [](int W, int, int n) { return atLeastOne(std::min(n, W)); }, false, one,  // Random Vertical Lines
     [](int W, int H, int d, int e, int) { return Region::rectangle({e * W / d, 0, (e + 1) * W / d, H}); }},
    {3, [](int, int H, int n) { return atLeastOne(std::min(n, H / 4)); }, true, quarterRounded, cell},  // Random Rectangles
    {4, [](int, int H, int n) { return atLeastOne(std::min(n, H / 8)); }, true, quarterRounded,  // Random Ellipses
     ellipseAround},
    {5, [](int, int, int) { return 10; }, true, one, ellipseAround},  // Random Large Ellipses
};

const RandomShapeRow& rowOf(int kind) {
  if (kind < 1 || kind > 5 || kRandomShapeKinds[kind - 1].kind != kind) {
    throw std::out_of_range("no random shape kind " + std::to_string(kind));
  }
  return kRandomShapeKinds[kind - 1];
}

// Never more frames than n³.
int64_t frameBound(int n) { return int64_t{n} * n * n; }

int randomShapeFrames(int kind, int W, int H, int n) {
  ShapeList list(kind, W, H, n);
  const int64_t frames = (int64_t{list.count()} + list.perFrame() - 1) / list.perFrame();
  return static_cast<int>(std::min(frames, frameBound(n)));
}

// The list is shuffled on the caller's thread: the scheduler draws from the
// same generator while the worker runs.
void prepareShapes(TTransThread& worker, int kind) {
  worker.FShapeOrder = ShuffledShapeOrder(ShapeList(kind, worker.FWidth, worker.FHeight, TransSteps).count());
}

}  // namespace

const EffectFamily kRandomShapes{"random shapes", RandomShapesEffect, randomShapeFrames, prepareShapes};

ShapeList::ShapeList(int kind, int width, int height, int n) : kind_(kind), W_(width), H_(height) {
  const RandomShapeRow& row = rowOf(kind);
  d_ = row.grid(width, height, n);
  count_ = row.points ? (d_ + 1) * (d_ + 1) : d_;
  perFrame_ = row.perFrame(d_);
}

Region ShapeList::shape(int index) const {
  const RandomShapeRow& row = rowOf(kind_);
  return row.points ? row.shape(W_, H_, d_, index / (d_ + 1), index % (d_ + 1)) : row.shape(W_, H_, d_, index, 0);
}

std::vector<int> ShuffledShapeOrder(int count) {
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  for (int j = 0; j < count; ++j) std::swap(order[j], order[Random(count)]);
  return order;
}

void RandomShapesEffect(TTransThread& worker, int kind) {
  const ShapeList list(kind, worker.FWidth, worker.FHeight, TransSteps);
  std::vector<int> order = worker.FShapeOrder;
  if (static_cast<int>(order.size()) != list.count()) return;  // not prepared for this picture
  ClippedFrames frames(worker);
  const int64_t bound = frameBound(TransSteps);
  int64_t i = 0;
  std::vector<Region> taken;
  worker.runFrames([&] {
    // This frame's shapes, from the end of the list, joined.
    taken.clear();
    for (int k = 0; k < list.perFrame() && !order.empty(); ++k) {
      taken.push_back(list.shape(order.back()));
      order.pop_back();
    }
    const Region region = Region::unionOf(taken);
    frames.draw(&region);
    return !order.empty() && ++i < bound;
  });
}

}  // namespace lumagrove
