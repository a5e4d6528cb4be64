// SPDX-License-Identifier: GPL-3.0-or-later
// The whole LoadImage path for one 24-megapixel JPEG item on a 1920 x 1080
// screen: extraction, decoding, fitting (size mode 0), mask, logo and caption.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "package/byte_source.h"
#include "package/package_reader.h"
#include "package/package_writer.h"
#include "platform/memory.h"
#include "slideshow/item_loader.h"

using namespace lumagrove;

namespace {

// Keeps the show's picture in memory instead of on a display, at a fixed 1920 x 1080. QImage
// shares its pixels, so taking a picture over costs a reference and no pixel copy, which keeps the
// surface out of the measured time.
class NullSurface : public ShowSurface {
 public:
  QSize surfaceSize() const override { return {1920, 1080}; }
  const QImage& bitmap() const override { return bitmap_; }
  void setBitmapHeld(const QImage& picture) override { bitmap_ = picture; }
  void showNow(const QImage& picture) override { bitmap_ = picture; }
  QSize targetSize() const override { return {1920, 1080}; }
  QImage snapshot() const override { return bitmap_; }
  void copyRect(const QImage&, const QRect&, const QRect&, CopySource) override {}

 private:
  QImage bitmap_;
};

// A noisy 6000 x 4000 photo-like JPEG, a mask, a logo and a captioned item.
std::filesystem::path makePackage(const std::filesystem::path& folder) {
  QImage photo(6000, 4000, QImage::Format_RGB32);
  // The global generator is seeded anew for each process, so the grain, and with it the size of
  // the JPEG, differs a little between runs.
  auto* random = QRandomGenerator::global();
  // Smooth shading with a little grain, as a photo has.
  for (int y = 0; y < photo.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < photo.width(); ++x) {
      int grain = static_cast<int>(random->bounded(9)) - 4;
      // With a grain of -4 to 4 the channels stay in range: r runs from 0 + 30 - 4 = 26 to 199 +
      // 30 + 4 = 233, so the clamp matters only once these constants change.
      int r = x * 200 / 6000 + 30 + grain, g = y * 180 / 4000 + 40 + grain, b = (x + y) * 120 / 10000 + 60 + grain;
      row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    }
  }
  photo.save(QString::fromStdString((folder / "photo.jpg").string()), "JPG", 90);
  QImage mask(64, 64, QImage::Format_RGB32);
  mask.fill(Qt::black);
  // The unnamed painter is destroyed at the end of the statement, so drawing has ended before
  // save() reads the mask. A black rim 4 pixels wide remains.
  QPainter(&mask).fillRect(4, 4, 56, 56, Qt::white);
  mask.save(QString::fromStdString((folder / "mask.png").string()));
  QImage logo(128, 128, QImage::Format_RGB32);
  logo.fill(Qt::magenta);
  QPainter(&logo).fillRect(16, 16, 96, 96, Qt::yellow);
  logo.save(QString::fromStdString((folder / "logo.png").string()));

  PackagePlan plan;
  plan.directory.GradientStyle = 3;
  plan.directory.BackgroundColor = 0x00402010;
  plan.directory.BackgroundColor2 = 0x00F0C080;
  plan.directory.LogoExt = ".png";
  plan.directory.LogoPosition = 4;
  // The magenta of the logo's 16-pixel rim; red and blue are both FF, so the value reads the same
  // in either byte order.
  plan.directory.LogoTransparentColor = 0x00FF00FF;
  plan.logo = StoredInput{folder / "logo.png"};
  MaskRecord maskRecord;
  maskRecord.MaskKind = 1;
  plan.masks.emplace_back(maskRecord, StoredInput{folder / "mask.png"});
  ItemRecord item;
  item.Extension = ".jpg";
  item.ItemStretch = 0;
  item.MaskIndex = 0;
  item.CaptionText = "A 24-megapixel photo, fitted";
  item.CaptionSize = 24;
  item.CaptionColor = 0xFFFFFF;
  item.CaptionPosition = 5;
  item.CaptionOffsetY = 40;
  item.CaptionShadow = 1;
  plan.items.emplace_back(item, StoredInput{folder / "photo.jpg", false});
  auto program = folder / "saver";
  // copy_file throws when the target exists unless told to overwrite, and the folder stays in
  // place between runs.
  std::filesystem::copy_file("/bin/true", program, std::filesystem::copy_options::overwrite_existing);
  buildProgram("/bin/true", plan, program);
  return program;
}

void BM_LoadImage24MpJpegAt1080p(benchmark::State& state) {
  // The library calls this function several times, to settle the iteration count and for the
  // repetitions; the statics build the package once per process.
  static std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / "lumagrove-bench-load";
    std::filesystem::create_directories(path);
    return path;
  }();
  static std::filesystem::path program = makePackage(folder);
  FileSource source(program.string());
  Package package = readPackage(source);
  ShowServices services;
  NullSurface surface;
  ShowState showState = ShowStateOf(package);
  ItemLoader loader(package, showState, program.string(), services, surface, nullptr);
  loader.assembleBackground({1920, 1080});
  for (auto _ : state) {
    loader.ShowNextAtOnce = true;
    loader.LoadImage(0, false);
    benchmark::DoNotOptimize(surface.bitmap().constBits());
  }
}
BENCHMARK(BM_LoadImage24MpJpegAt1080p)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin when the application object is made, so this has to come first;
  // the 1 replaces a value already in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  keepLargeBlocksInProcess();  // as the engine does
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
