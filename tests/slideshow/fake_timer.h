// SPDX-License-Identifier: GPL-3.0-or-later
// A fake of the show's timers that records its state.
#pragma once

#include "slideshow/scheduler.h"

namespace lumagrove::testing {

class FakeTimer : public SlideTimer {
 public:
  void start() override { on = true; }
  void stop() override { on = false; }
  bool active() const override { return on; }
  void setInterval(int milliseconds) override { ms = milliseconds; }
  int interval() const override { return ms; }
  bool on = false;
  int ms = 0;
};

}  // namespace lumagrove::testing
