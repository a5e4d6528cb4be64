// SPDX-License-Identifier: GPL-3.0-or-later
// An animated GIF item played as the show plays it, on a real display: the
// item loaded through the item loader, then every frame composed by its
// disposal, scaled into the item's rectangle over the backdrop and put on the
// screen. Prints the time each frame takes and the resident memory while the
// GIF plays against that of a still picture of the same size shown before it.
// usage: gif_bench PROGRAM PASSES paced|back-to-back
//   (item 0 a still picture, item 1 the GIF). Paced waits out the frames'
//   delays, as the show does, so each tick only shows what the worker drew;
//   back to back measures decoding and drawing as well.
#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "package/byte_source.h"
#include "package/package_reader.h"
#include "platform/memory.h"
#include "platform/qt/show_image.h"
#include "slideshow/gif_animation.h"
#include "slideshow/item_loader.h"

using namespace lumagrove;

namespace {

long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// The GIF's timer is run by hand: the bench waits out each interval the
// animation asks for (or none, back to back) and then times the tick.
class ManualTimer : public SlideTimer {
 public:
  void start() override { on = true; }
  void stop() override { on = false; }
  bool active() const override { return on; }
  void setInterval(int milliseconds) override { ms = milliseconds; }
  int interval() const override { return ms; }
  bool on = false;
  int ms = 0;
};

class Services : public ShowServices {
 public:
  explicit Services(GifAnimation& gif) : gif_(gif) {}
  void StopGif() override { gif_.StopGif(); }
  void LoadGif(const std::string& path) override { gif_.LoadGif(path); }
  void setGifStage(ShowSurface& display, const QImage& backdrop, const Rect& gifRect, int flags) override {
    gif_.setStage(display, backdrop, gifRect, flags);
  }
  void AnimateGif() override { gif_.AnimateGif(); }

 private:
  GifAnimation& gif_;
};

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * (values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gif_bench PROGRAM PASSES paced|back-to-back\n");
    return 2;
  }
  const bool paced = std::string(argv[3]) == "paced";
  keepLargeBlocksInProcess();
  QApplication application(argc, argv);
  const int passes = std::max(1, std::atoi(argv[2]));
  FileSource source(argv[1]);
  Package package = readPackage(source);

  ShowImage image;
  image.setGeometry(QGuiApplication::primaryScreen()->geometry());
  image.show();
  ManualTimer timer;
  GifAnimation gif(timer);
  Services services(gif);
  ShowState state = ShowStateOf(package);
  ItemLoader loader(package, state, argv[1], services, image, nullptr);
  loader.assembleBackground(image.size());

  // The still picture, twice, so that the buffers an item change needs exist.
  for (int round = 0; round < 2; ++round) {
    loader.ShowNextAtOnce = true;
    loader.LoadImage(0, false);
    QCoreApplication::processEvents();
  }
  const long stillKiB = residentKiB();

  loader.ShowNextAtOnce = true;
  loader.LoadImage(1, false);
  services.AnimateGif();
  long peakKiB = residentKiB();
  std::vector<double> frameMs;
  int passesDone = 0;
  int lastFrame = gif.GifFrame;
  double sinceShown = 0;
  while (timer.on && passesDone < passes) {
    if (paced) std::this_thread::sleep_for(std::chrono::milliseconds(timer.ms));
    const auto start = std::chrono::steady_clock::now();
    gif.GifTimerTimer();
    QCoreApplication::processEvents();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Back to back, a frame takes every tick until it shows (the worker
    // decodes it meanwhile); paced, only the tick that shows it.
    sinceShown += ms;
    if (gif.GifFrame != lastFrame) {
      frameMs.push_back(paced ? ms : sinceShown);
      sinceShown = 0;
    }
    peakKiB = std::max(peakKiB, residentKiB());
    // A tick whose frame was not drawn yet shows the same frame again.
    if (gif.GifFrame == 0 && lastFrame != 0) ++passesDone;
    lastFrame = gif.GifFrame;
  }
  if (frameMs.empty()) {
    std::fprintf(stderr, "the GIF did not animate\n");
    return 1;
  }
  frameMs.erase(frameMs.begin());  // frame 0 again, right after the load
  std::printf("screen %dx%d, %zu frames drawn %s\n", image.width(), image.height(), frameMs.size(),
              paced ? "at their delays" : "back to back");
  std::printf("ms per frame: median %.2f, 95th percentile %.2f, worst %.2f\n", percentile(frameMs, 0.5),
              percentile(frameMs, 0.95), percentile(frameMs, 1.0));
  std::printf("resident memory: still picture %ld KiB, GIF playing %ld KiB at most (%+.1f MB)\n", stillKiB,
              peakKiB, (peakKiB - stillKiB) / 1024.0);
  std::fflush(stdout);
  return 0;
}
