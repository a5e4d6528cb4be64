// SPDX-License-Identifier: GPL-3.0-or-later
// The frame work of each transition at 1920 x 1080 with frame time 0, its
// copies going into an offscreen target: milliseconds per frame and per
// whole transition. A second benchmark runs the first effect of every family
// at 3840 x 2160.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/memory.h"
#include "transitions/catalogue.h"
#include "transitions/offscreen_target.h"
#include "transitions/trans.h"

using namespace lumagrove;

namespace {

QImage picture(QSize size, QRgb a, QRgb b) {
  QImage image(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x) row[x] = ((x / 64 + y / 64) % 2) ? a : b;
  }
  return image;
}

// The old and the new picture of a size, made once.
const std::pair<QImage, QImage>& picturesOf(QSize size) {
  static std::map<std::pair<int, int>, std::pair<QImage, QImage>> made;
  auto [at, added] = made.try_emplace({size.width(), size.height()});
  if (added) {
    at->second = {picture(size, qRgb(20, 40, 120), qRgb(40, 70, 170)), picture(size, qRgb(250, 170, 40), qRgb(200, 40, 60))};
  }
  return at->second;
}

void runTransition(benchmark::State& state, QSize size) {
  const int effect = static_cast<int>(state.range(0));
  const int steps = static_cast<int>(state.range(1));
  const auto& [oldPicture, newPicture] = picturesOf(size);
  int frames = 0;
  double milliseconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    OffscreenTarget target(oldPicture);
    frames = 0;
    target.observeFrames([&](const QImage&, const std::vector<RecordedCopy>&) { ++frames; });
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    DoTransition(target, newPicture, effect, 0, steps, true);
    milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetLabel(std::string(EffectName(effect)));
  state.counters["frames"] = frames;
  // The whole transition's time over its frames, the final repaint included.
  state.counters["ms_per_frame"] = milliseconds / state.iterations() / frames;
}

void BM_Transition(benchmark::State& state) { runTransition(state, {1920, 1080}); }
void BM_Transition4K(benchmark::State& state) { runTransition(state, {3840, 2160}); }

// Every effect that is drawn; the others change the picture at once.
void Effects(benchmark::internal::Benchmark* benchmark) {
  for (const CatalogueRow& row : Catalogue()) {
    if (row.family) benchmark->Args({row.effect, 256});
  }
}
// The first effect of every family that is drawn.
void FirstOfEachFamily(benchmark::internal::Benchmark* benchmark) {
  const EffectFamily* previous = nullptr;
  for (const CatalogueRow& row : Catalogue()) {
    if (row.family && row.family != previous) benchmark->Args({row.effect, 256});
    previous = row.family;
  }
}
BENCHMARK(BM_Transition)->Apply(Effects)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Transition4K)
    ->Apply(FirstOfEachFamily)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  keepLargeBlocksInProcess();  // as the engine does
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
