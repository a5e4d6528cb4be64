// SPDX-License-Identifier: GPL-3.0-or-later
// A soak run of the real show on a real display: item changes as fast as the
// show can make them (1 ms display times) through 4-step transitions at the
// screen's size, measuring resident memory at the start and the end and the
// rate of item changes. usage: soak PROGRAM CHANGES
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "package/byte_source.h"
#include "package/package_reader.h"
#include "platform/memory.h"
#include "platform/qt/show_image.h"
#include "slideshow/item_loader.h"
#include "slideshow/scheduler.h"
#include "transitions/catalogue.h"
#include "transitions/trans.h"

using namespace lumagrove;

namespace {

// After the 6 characters of "VmRSS:" atol skips the blanks and stops at the unit, so "VmRSS:
// 51234 kB" gives 51234. The result is -1 when no such line is found.
long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Runs the real effects but fixes the transitions at 4 steps, whatever the effect.
class Services : public ShowServices {
 public:
  // Without the namespace the name would find this member and recurse without end.
  int RandomEffect(const std::string& selection) override { return lumagrove::RandomEffect(selection); }
  int stepCount(int, int) override { return 4; }
  bool DoTransition(ShowSurface& target, const QImage& composition, int effect, int frameTime, int steps) override {
    return lumagrove::DoTransition(target, composition, effect, frameTime, steps, false, [] {});
  }
};

// Never fires by itself: it remembers whether it was started, and main() calls the tick by hand.
// Requested intervals are dropped and 1 ms is reported, so an item's display time cannot slow the
// run.
class ManualTimer : public SlideTimer {
 public:
  void start() override { on = true; }
  void stop() override { on = false; }
  bool active() const override { return on; }
  void setInterval(int) override {}
  int interval() const override { return 1; }
  bool on = false;
};

// Links the scheduler to the loader and to the transition flags TransBusy and TransSkip. It never
// reports finishing and ignores the request to end the show, so the run goes on for the number of
// changes asked for.
class Host : public ShowHost {
 public:
  explicit Host(ItemLoader& loader) : loader_(loader) {}
  void LoadImage(int index, bool desktopStart) override { loader_.LoadImage(index, desktopStart); }
  int CurrentItem() const override { return loader_.CurrentItem; }
  void FinishScreenSaver(bool) override {}
  bool transitionBusy() const override { return TransBusy; }
  bool finishing() const override { return false; }
  void skipTransition() override { TransSkip = true; }
  // Keeps the event loop served while it waits, and returns at once when no transition is running.
  void waitForTransitionEnd() override {
    while (TransBusy) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }

 private:
  // Not owned; the loader has to outlive the host, which main() ensures by declaring it first.
  ItemLoader& loader_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soak PROGRAM CHANGES\n");
    return 2;
  }
  keepLargeBlocksInProcess();
  QApplication application(argc, argv);
  const int changes = std::atoi(argv[2]);
  FileSource source(argv[1]);
  Package package = readPackage(source);

  ShowImage image;
  image.setGeometry(QGuiApplication::primaryScreen()->geometry());
  image.show();
  Services services;
  ShowState state = ShowStateOf(package);
  ItemLoader loader(package, state, argv[1], services, image, nullptr);
  // Takes its size from the window, so it has to follow setGeometry().
  loader.assembleBackground(image.size());
  ManualTimer timer;
  Host host(loader);
  ScheduleSettings settings;
  settings.itemCount = static_cast<int>(package.items.size());
  settings.seconds = 1;
  // Both lists take their length from itemCount, which therefore has to be set first.
  settings.itemSeconds.assign(settings.itemCount, 0);
  settings.itemIsFlash.assign(settings.itemCount, false);
  Scheduler scheduler(settings, host, timer, package.strings[kDefaultEffects].bytes());
  bool desktopStart = false;
  loader.ShowNextAtOnce = true;
  scheduler.startShow(desktopStart, loader.ShowNextAtOnce);

  // One item change. A transition the tick has started must end, and its pending events be
  // handled, before the timer is restarted; otherwise the next change could meet a transition
  // still running.
  auto change = [&] {
    scheduler.TimerTimer();
    host.waitForTransitionEnd();
    QCoreApplication::processEvents();
    scheduler.RestartTimer();
  };
  for (int i = 0; i < 50; ++i) change();  // warm up: every picture and buffer met once
  // Read after the warm-up, so that first-time allocations do not count as growth.
  long startKiB = residentKiB();
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < changes; ++i) change();
  double seconds = clock.elapsed() / 1000.0;
  long endKiB = residentKiB();
  std::printf("screen %dx%d, %d item changes through 4-step transitions\n", image.width(), image.height(), changes);
  // From 200000 KiB to 203000 KiB this prints +1.5 %; the sign is shown for growth too.
  std::printf("resident memory: %ld KiB after warm-up, %ld KiB at the end (%+.1f %%)\n", startKiB, endKiB,
              100.0 * (endKiB - startKiB) / startKiB);
  std::printf("item changes per second: %.1f\n", changes / seconds);
  std::fflush(stdout);  // a leak report at exit must not swallow the figures
  return 0;
}
