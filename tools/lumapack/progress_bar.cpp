// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress_bar.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace lumagrove::lumapack {
namespace {

// Keeps one terminal line up to date while a render runs, each drawing starting with a carriage
// return so that it covers the last. An update turns media time or the item count into a fraction
// for the bar, and wall time since construction gives speed and time left; done blanks the line if
// one was drawn.
constexpr int kBarWidth = 24;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

}  // namespace

ProgressBar::ProgressBar(std::ostream& out, bool enabled, double limitSeconds)
    : out_(out), enabled_(enabled), limitSeconds_(limitSeconds) {}

void ProgressBar::update(const RenderProgress& progress) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // Updates within 100 ms of the last drawing are dropped, which spares a flush to the terminal on
  // each call.
  if (now - drawn_ < kRedrawEvery) return;
  drawn_ = now;
  const double elapsed = std::chrono::duration<double>(now - started_).count();
  const double shownSeconds = static_cast<double>(progress.time) / 1e6;
  // An item counts as done once the next one has started.
  double part = limitSeconds_ > 0 ? shownSeconds / limitSeconds_
                : progress.itemsWanted > 0
                    ? static_cast<double>(std::max(progress.itemsShown - 1, 0)) / progress.itemsWanted
                    : 0;
  part = std::clamp(part, 0.0, 1.0);
  const int filled = static_cast<int>(part * kBarWidth);
  const double speed = elapsed > 0 ? shownSeconds / elapsed : 0;
  char line[160];
  std::string left = "?";
  // Up to 2% the estimate is too rough to show, and the test also keeps part from being a zero
  // divisor. With 30 s elapsed and part at 0.25, 30 * 0.75 / 0.25 leaves 90 s, shown as 1:30.
  if (part > 0.02) {
    const int seconds = static_cast<int>(elapsed * (1 - part) / part);
    left = std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
  }
  std::snprintf(line, sizeof line, "\r[%s%s] %3d%%  %lld frames  %.1fx real time  %s left ",
                std::string(filled, '#').c_str(), std::string(kBarWidth - filled, '.').c_str(),
                static_cast<int>(part * 100), static_cast<long long>(progress.frames), speed, left.c_str());
  out_ << line << std::flush;
  anything_ = true;
}

void ProgressBar::done() {
  if (anything_) out_ << "\r" << std::string(80, ' ') << "\r" << std::flush;
  anything_ = false;
}

}  // namespace lumagrove::lumapack
