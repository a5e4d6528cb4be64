// SPDX-License-Identifier: GPL-3.0-or-later
// While alive, keeps other screen savers from starting: the X server's own
// saver is suspended (MIT-SCREEN-SAVER) and, where a session bus is present,
// the freedesktop ScreenSaver service is asked to inhibit.
#pragma once

#include <cstdint>
#include <string>

namespace lumagrove {

class OtherSaversHeldOff {
 public:
  explicit OtherSaversHeldOff(const std::string& application);
  ~OtherSaversHeldOff();
  OtherSaversHeldOff(const OtherSaversHeldOff&) = delete;
  OtherSaversHeldOff& operator=(const OtherSaversHeldOff&) = delete;

  bool x11Suspended() const { return display_ != nullptr; }
  bool sessionInhibited() const { return cookie_ != 0; }

 private:
  void* display_ = nullptr;  // the X connection that holds the suspension
  uint32_t cookie_ = 0;
};

}  // namespace lumagrove
