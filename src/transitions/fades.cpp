// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/fades.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "pixels/blend.h"
#include "transitions/families.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

using Under = FadeLayer::Under;
using Over = FadeLayer::Over;

struct FadeKindRow {
  int kind;
  FadeLayer (*frame)(int v);
};

// One row per kind, as the effects are listed.
constexpr FadeKindRow kFadeKinds[] = {
    {1, [](int v) { return FadeLayer{Under::Old, Over::New, v}; }},  // Crossfade
    {2,                                                              // Fade To Black: out to black and back in
     [](int v) {
       return v < 127 ? FadeLayer{Under::Black, Over::Old, 255 - 2 * v}
                      : FadeLayer{Under::Black, Over::New, std::min(255, 2 * (v - 127))};
     }},
};

const FadeKindRow& rowOf(int kind) {
  if (kind < 1 || kind > static_cast<int>(std::size(kFadeKinds)) || kFadeKinds[kind - 1].kind != kind) {
    throw std::out_of_range("no fade kind " + std::to_string(kind));
  }
  return kFadeKinds[kind - 1];
}

int fadeFrames(int kind, int, int, int n) {
  rowOf(kind);
  return 254 / FadeStep(n);
}

// The frame composed in the scratch bitmap, row by row: the pictures are
// taken as opaque, black is opaque black.
void compose(TTransThread& worker, const FadeLayer& layer, const std::vector<uint32_t>& blackRow) {
  const QImage& over = layer.over == Over::New ? worker.FNewBitmap : worker.FOldBitmap;
  for (int y = 0; y < worker.FHeight; ++y) {
    const auto* under = layer.under == Under::Old ? reinterpret_cast<const uint32_t*>(worker.FOldBitmap.constScanLine(y))
                                                  : blackRow.data();
    BlendRowUniform(reinterpret_cast<uint32_t*>(worker.FScratchBitmap.scanLine(y)), under,
                    reinterpret_cast<const uint32_t*>(over.constScanLine(y)), worker.FWidth, layer.alpha);
  }
}

}  // namespace

const EffectFamily kFades{"fades", FadeEffect, fadeFrames, nullptr, [](int) { return true; }};

int FadeStep(int n) {
  const int d = n != 0 ? 765 / n : 0;
  return d > 0 ? d : 1;
}

std::vector<int> FadeOpacities(int n) {
  std::vector<int> opacities;
  for (int v = FadeStep(n); v < 255; v += FadeStep(n)) opacities.push_back(v);
  return opacities;
}

FadeLayer FadeFrame(int kind, int v) { return rowOf(kind).frame(v); }

// Each frame is drawn only when no stop was asked for before it.
void FadeEffect(TTransThread& worker, int kind) {
  const FadeKindRow& row = rowOf(kind);
  const std::vector<uint32_t> blackRow(static_cast<std::size_t>(worker.FWidth), 0xFF000000u);
  const std::vector<int> opacities = FadeOpacities(TransSteps);
  for (std::size_t i = 0; i < opacities.size(); ++i) {
    if (TTransThread::stopRequested()) return;
    worker.beginFrame();
    if (worker.frameSeen(i + 1 == opacities.size())) {
      compose(worker, row.frame(opacities[i]), blackRow);
      worker.FSrcRect = worker.FDstRect = Rect{0, 0, worker.FWidth, worker.FHeight};
      worker.CopyScratch();
    }
    worker.endFrame();
    worker.waitFrameTime();
  }
}

}  // namespace lumagrove
