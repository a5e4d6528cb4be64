// The frame work of each transition at 1920 x 1080 with frame time 0, its
// copies going into an offscreen target: milliseconds per frame and per
// whole transition.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>

#include "transitions/catalogue.h"
#include "transitions/offscreen_target.h"
#include "transitions/trans.h"

using namespace lumagrove;

namespace {

constexpr QSize kSize(1920, 1080);

QImage picture(QRgb a, QRgb b) {
  QImage image(kSize, QImage::Format_ARGB32);
  for (int y = 0; y < kSize.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kSize.width(); ++x) row[x] = ((x / 64 + y / 64) % 2) ? a : b;
  }
  return image;
}

void BM_Transition(benchmark::State& state) {
  const int effect = static_cast<int>(state.range(0));
  const int steps = static_cast<int>(state.range(1));
  static const QImage oldPicture = picture(qRgb(20, 40, 120), qRgb(40, 70, 170));
  static const QImage newPicture = picture(qRgb(250, 170, 40), qRgb(200, 40, 60));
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

// Every effect that is drawn; the others change the picture at once.
void Effects(benchmark::internal::Benchmark* benchmark) {
  for (const CatalogueRow& row : Catalogue()) {
    if (row.family) benchmark->Args({row.effect, 256});
  }
}
BENCHMARK(BM_Transition)->Apply(Effects)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
