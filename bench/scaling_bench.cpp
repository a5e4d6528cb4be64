// SPDX-License-Identifier: GPL-3.0-or-later
// The resamplers a zoom frame could use, on the same work: the 1920 x 1080
// new picture scaled into a rectangle of the scratch bitmap, as the zooms
// do it (both ways, across only, down only), and per whole zoom: 256 frames
// of "Zoom In" with a new size every frame. Ours is the bilinear scaler of
// the transitions; Qt's smooth painting and scaling; pixman's bilinear
// filter and libswscale's bilinear scaler when they are installed. Times
// are wall-clock: Qt's painter spreads its work over threads.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <cstdlib>

#include "pixels/bilinear.h"

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif
#ifdef HAVE_SWSCALE
extern "C" {
#include <libswscale/swscale.h>
}
#endif

using namespace lumagrove;

namespace {

constexpr int kW = 1920, kH = 1080;

const QImage& source() {
  static const QImage image = [] {
    QImage picture(kW, kH, QImage::Format_ARGB32);
    for (int y = 0; y < kH; ++y) {
      auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
      for (int x = 0; x < kW; ++x) row[x] = qRgb(x * 255 / kW, y * 255 / kH, (x ^ y) & 255);
    }
    return picture;
  }();
  return image;
}

// The target size of a case: 0 both ways to 2/3, 1 across only, 2 down only;
// 3 the sizes of Zoom In's frames in turn.
QSize sizeOf(int shape, int frame) {
  switch (shape) {
    case 0: return {kW * 2 / 3, kH * 2 / 3};
    case 1: return {kW * 2 / 3, kH};
    case 2: return {kW, kH * 2 / 3};
    default: {
      const int k = frame % 256 + 1;
      return {std::max(1, kW * k / 256), std::max(1, kH * k / 256)};
    }
  }
}

void report(benchmark::State& state, int shape) {
  double pixels = 0;
  for (int k = 0; k < 256; ++k) pixels += double(sizeOf(shape, k).width()) * sizeOf(shape, k).height();
  state.counters["Mpixels_per_s"] = benchmark::Counter(
      shape == 3 ? pixels / 256 * state.iterations() / 1e6 : double(sizeOf(shape, 0).width()) * sizeOf(shape, 0).height() *
                                                                  state.iterations() / 1e6,
      benchmark::Counter::kIsRate);
}

void BM_Ours(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  QImage target(kW, kH, QImage::Format_ARGB32);
  BilinearScaler scaler(kW);
  int frame = 0;
  for (auto _ : state) {
    const QSize s = sizeOf(shape, frame++);
    scaler.draw(source(), {0, 0, kW, kH}, target, {0, 0, s.width(), s.height()});
    benchmark::DoNotOptimize(target.constBits());
  }
  report(state, shape);
}

void BM_QtPainterSmooth(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  QImage target(kW, kH, QImage::Format_ARGB32);
  int frame = 0;
  for (auto _ : state) {
    const QSize s = sizeOf(shape, frame++);
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), s), source());
  }
  report(state, shape);
}

void BM_QtScaledSmooth(benchmark::State& state) {  // allocates a picture per call
  const int shape = static_cast<int>(state.range(0));
  int frame = 0;
  for (auto _ : state) {
    QImage scaled = source().scaled(sizeOf(shape, frame++), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(scaled.constBits());
  }
  report(state, shape);
}

#ifdef HAVE_PIXMAN
void BM_PixmanBilinear(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  QImage target(kW, kH, QImage::Format_ARGB32);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH,
                                                 reinterpret_cast<uint32_t*>(const_cast<uchar*>(source().constBits())),
                                                 static_cast<int>(source().bytesPerLine()));
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, reinterpret_cast<uint32_t*>(target.bits()),
                                                 static_cast<int>(target.bytesPerLine()));
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  int frame = 0;
  for (auto _ : state) {
    const QSize s = sizeOf(shape, frame++);
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(double(kW) / s.width()),
                                pixman_double_to_fixed(double(kH) / s.height()));
    pixman_image_set_transform(src, &transform);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, s.width(), s.height());
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  report(state, shape);
}
BENCHMARK(BM_PixmanBilinear)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#ifdef HAVE_SWSCALE
// A context per target size, as a zoom whose size changes every frame needs.
void BM_SwscaleBilinear(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  QImage target(kW, kH, QImage::Format_ARGB32);
  SwsContext* context = nullptr;
  int frame = 0;
  for (auto _ : state) {
    const QSize s = sizeOf(shape, frame++);
    context = sws_getCachedContext(context, kW, kH, AV_PIX_FMT_BGRA, s.width(), s.height(), AV_PIX_FMT_BGRA,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
    const uint8_t* in[] = {source().constBits()};
    const int inStride[] = {static_cast<int>(source().bytesPerLine())};
    uint8_t* out[] = {target.bits()};
    const int outStride[] = {static_cast<int>(target.bytesPerLine())};
    sws_scale(context, in, inStride, 0, kH, out, outStride);
  }
  sws_freeContext(context);
  report(state, shape);
}
BENCHMARK(BM_SwscaleBilinear)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

BENCHMARK(BM_Ours)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QtPainterSmooth)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QtScaledSmooth)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
