// SPDX-License-Identifier: GPL-3.0-or-later
// How long a video item takes to appear: from the item's load (the clip
// copied out of the package, probed, its panel placed, mpv opening it) to its
// first picture in the screen's framebuffer, read back from the X server.
// usage: video_start_bench PROGRAM RUNS   (item 0 a blue still, item 1 a green clip)
#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "package/byte_source.h"
#include "package/package_reader.h"
#include "platform/qt/media_panel.h"
#include "platform/qt/show_image.h"
#include "platform/video_player.h"
#include "slideshow/item_loader.h"
#include "slideshow/video_items.h"

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace lumagrove;

namespace {

using Clock = std::chrono::steady_clock;

// The colour at the middle of the screen, as the X server holds it.
unsigned long middlePixel(Display* display) {
  const int screen = DefaultScreen(display);
  XImage* image = XGetImage(display, RootWindow(display, screen), DisplayWidth(display, screen) / 2,
                            DisplayHeight(display, screen) / 2, 1, 1, AllPlanes, ZPixmap);
  const unsigned long pixel = image ? XGetPixel(image, 0, 0) : 0;
  if (image) XDestroyImage(image);
  return pixel;
}

bool greenish(unsigned long pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return g > 150 && r < 100 && b < 100;
}

// Runs the event loop until the middle of the screen turns green or 5 s pass;
// the milliseconds it took from `start`, or -1.
double untilGreen(Display* display, Clock::time_point start) {
  while (Clock::now() - start < std::chrono::seconds(5)) {
    QCoreApplication::processEvents();
    if (greenish(middlePixel(display))) {
      return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: video_start_bench PROGRAM RUNS\n");
    return 2;
  }
  QApplication application(argc, argv);
  const int runs = std::max(1, std::atoi(argv[2]));
  FileSource source(argv[1]);
  Package package = readPackage(source);
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;

  ShowImage image;
  image.setGeometry(QGuiApplication::primaryScreen()->geometry());
  image.show();
  ShowServices services;
  ShowState state = ShowStateOf(package);
  ItemLoader loader(package, state, argv[1], services, image, nullptr);
  loader.assembleBackground(image.size());
  auto player = makeVideoPlayer();
  QtMediaPanel panel(&image);
  VideoItems videos(*player, panel, image.size(), true, 2, [] {});
  loader.setVideoItems(&videos);

  std::vector<double> ms;
  for (int run = 0; run < runs; ++run) {
    loader.ShowNextAtOnce = true;
    loader.LoadImage(0, false);  // the still: the screen is blue again
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    const auto start = Clock::now();
    loader.LoadImage(1, false);
    const double took = untilGreen(display, start);
    if (took < 0) {
      std::fprintf(stderr, "the clip did not appear\n");
      return 1;
    }
    ms.push_back(took);
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  std::printf("video start, %d runs: median %.0f ms, best %.0f ms, worst %.0f ms; target 300 ms, ratio %.2f\n", runs,
              median, ms.front(), ms.back(), median / 300.0);
  videos.stop();
  XCloseDisplay(display);
  return 0;
}
