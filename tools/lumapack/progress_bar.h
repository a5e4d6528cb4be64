// SPDX-License-Identifier: GPL-3.0-or-later
// The render's progress on a terminal: a bar, the frames done, the speed as
// a multiple of real time and the time left, on one line drawn over.
#pragma once

#include <chrono>
#include <ostream>

#include "render/render_show.h"

namespace lumagrove::lumapack {

class ProgressBar {
 public:
  // Draws nothing unless `enabled`.
  ProgressBar(std::ostream& out, bool enabled, double limitSeconds);
  void update(const RenderProgress& progress);
  // Clears the line.
  void done();

 private:
  std::ostream& out_;
  bool enabled_;
  double limitSeconds_;  // 0: the render runs for a count of items
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point drawn_{};
  bool anything_ = false;
};

}  // namespace lumagrove::lumapack
