// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect_runs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "transitions/trans.h"

namespace lumagrove::testing {

// Makes the two pictures, runs an effect between them offscreen and turns its recorded copies into
// text. runEffect registers its observer before the start, then serves the main thread's events
// until the transition is over, while the observer fills the run.
QImage oldPicture(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, (x / 3) % 2 ? qRgb(10, 10, 40) : qRgb(40, 10, 10));
  }
  return image;
}

QImage newPicture(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y) {
    // Red and green peak at 249, so no channel overflows; the gradient repeats every 50 columns
    // and 100 rows.
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(200 + x % 50, 150 + y % 100, 255));
  }
  return image;
}

EffectRun runEffect(int effect, QSize size, int steps, bool keepImages) {
  OffscreenTarget target(oldPicture(size));
  EffectRun run;
  QImage previous = target.image();
  target.observeFrames([&](const QImage& image, const std::vector<RecordedCopy>& copies) {
    ++run.frames;
    run.copies.push_back(copies);
    // One frame behind: after the final repaint this holds what the effect's own last frame left,
    // or the starting picture if the repaint was the only frame.
    run.beforeFinal = previous;
    previous = image;
    if (keepImages) run.images.push_back(image.copy());
  });
  DoTransition(target, newPicture(size), effect, 0, steps, false);
  // Read before events are served, since TransThread is null once the transition is over. A number
  // outside the catalogue gives a random effect here.
  if (TTransThread* worker = TransThread.load()) run.effect = worker->FEffect;
  while (TransitionRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_FALSE(TransBusy);
  EXPECT_EQ(TransThread.load(), nullptr);
  run.last = target.image();
  return run;
}

std::vector<std::string> copiesOf(const EffectRun& run) {
  // Indexed by CopySource's value, so the order must match the enum's.
  static const char* const kSources[] = {"new", "old", "scratch"};
  std::vector<std::string> frames;
  for (const auto& frame : run.copies) {
    std::string text;
    for (const auto& copy : frame) {
      text += std::string(kSources[static_cast<int>(copy.source)]) + " " + std::to_string(copy.from.x()) + "," +
              std::to_string(copy.from.y()) + " " + std::to_string(copy.from.width()) + "x" +
              std::to_string(copy.from.height()) + " -> " + std::to_string(copy.to.x()) + "," +
              std::to_string(copy.to.y()) + " " + std::to_string(copy.to.width()) + "x" +
              std::to_string(copy.to.height()) + "; ";
    }
    frames.push_back(text);
  }
  return frames;
}

}  // namespace lumagrove::testing
