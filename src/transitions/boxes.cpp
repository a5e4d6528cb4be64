// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/boxes.h"

#include <algorithm>
#include <stdexcept>

#include "transitions/families.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

// The box of half-width f around the centre, its half-height in the
// picture's proportion; what lies beyond the picture is cut off.
Rect boxOf(int f, int W, int H, double ratio) {
  const int a = W / 2, b = H / 2, g = RoundHalfEven(f * ratio);
  return {std::max(0, a - f), std::max(0, b - g), std::min(W, a + f), std::min(H, b + g)};
}

int growth(int W, int n) { return W / n != 0 ? W / n : 1; }

// Copies `from` of `source` into the same place of `target`.
void copyInPlace(QImage& target, const QImage& source, const Rect& from) {
  for (int y = from.top; y < from.bottom; ++y) {
    std::copy_n(reinterpret_cast<const QRgb*>(source.constScanLine(y)) + from.left, from.width(),
                reinterpret_cast<QRgb*>(target.scanLine(y)) + from.left);
  }
}

void runBoxes(TTransThread& worker, int kind) {
  if (kind == 1) {
    BoxOutEffect(worker);
  } else if (kind == 2) {
    BoxInEffect(worker);
  } else {
    throw std::out_of_range("no box kind " + std::to_string(kind));
  }
}

int boxFrames(int kind, int W, int H, int n) {
  return static_cast<int>(kind == 1 ? BoxOutFrames(W, H, n).size() : BoxInFrames(W, H, n).size());
}

}  // namespace

const EffectFamily kBoxes{"boxes", runBoxes, boxFrames, nullptr};

std::vector<Rect> BoxOutFrames(int W, int H, int n) {
  const int a = W / 2, d = growth(W, n);
  const double ratio = double(H) / W;
  std::vector<Rect> boxes;
  for (int f = d; f < a + d; f += d) boxes.push_back(boxOf(f, W, H, ratio));
  return boxes;
}

std::vector<Rect> BoxInFrames(int W, int H, int n) {
  const int a = W / 2, d = growth(W, n);
  const double ratio = double(H) / W;
  std::vector<Rect> boxes;
  for (int f = a; f > 0; f -= d) boxes.push_back(boxOf(f, W, H, ratio));
  return boxes;
}

void BoxOutEffect(TTransThread& worker) {
  const std::vector<Rect> boxes = BoxOutFrames(worker.FWidth, worker.FHeight, TransSteps);
  if (boxes.empty()) return;
  std::size_t frame = 0;
  worker.runFrames([&] {
    worker.FSrcRect = worker.FDstRect = boxes[frame++];
    worker.CopyNew();
    return frame < boxes.size();
  });
}

// Each frame is the new picture with the box of the old one over it, whole.
// Between two frames only the ring the box gave up changes, so only that is
// drawn again: the scratch bitmap is the same as if it were built anew.
void BoxInEffect(TTransThread& worker) {
  const std::vector<Rect> boxes = BoxInFrames(worker.FWidth, worker.FHeight, TransSteps);
  if (boxes.empty()) return;
  QImage& scratch = worker.FScratchBitmap;
  const Rect whole{0, 0, worker.FWidth, worker.FHeight};
  std::size_t frame = 0;
  worker.runFrames([&] {
    const Rect& box = boxes[frame];
    if (frame == 0) {
      copyInPlace(scratch, worker.FNewBitmap, whole);
      copyInPlace(scratch, worker.FOldBitmap, box);
    } else {
      const Rect& was = boxes[frame - 1];
      // The ring between the box before and this one: above, below, left, right.
      const Rect ring[] = {{was.left, was.top, was.right, box.top}, {was.left, box.bottom, was.right, was.bottom},
                           {was.left, box.top, box.left, box.bottom}, {box.right, box.top, was.right, box.bottom}};
      for (const Rect& part : ring) {
        if (!part.empty()) copyInPlace(scratch, worker.FNewBitmap, part);
      }
    }
    worker.FSrcRect = worker.FDstRect = whole;
    worker.CopyScratch();
    return ++frame < boxes.size();
  });
}

}  // namespace lumagrove
