// SPDX-License-Identifier: GPL-3.0-or-later
// Which mode the screen-saver host asked for, from the command line and the
// program file's name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumagrove {

// Hack: XScreenSaver runs the show inside a window of its own.
enum class HostMode { Configuration, Show, Preview, Password, Hack };

struct HostRequest {
  HostMode mode = HostMode::Configuration;
  // Preview: the host window to live in, when the second argument is a
  // number (decimal, or hexadecimal with 0x); otherwise no re-parenting.
  // Hack: the window to run in, or the root window.
  std::optional<uint32_t> hostWindow;
  bool rootWindow = false;
};

// The first argument upper-cased, its first character dropped, the next one
// read: P preview, S show, A password, anything else (C, nothing) configuration.
HostRequest parseHostSwitch(const std::vector<std::string>& arguments);

// XScreenSaver's way first: "-window-id ID" or "-root" (also spelt with two
// dashes) on the command line, or, with no switch of ours, the window in the
// environment variable XSCREENSAVER_WINDOW (`environmentWindow`, null when
// unset); otherwise parseHostSwitch. As in XScreenSaver's display modes,
// "-root" means that window when the variable names one (screen lockers
// such as XSecureLock run their savers so). Throws std::invalid_argument for a
// window id that is not a number.
HostRequest parseHostRequest(const std::vector<std::string>& arguments, const char* environmentWindow);

// A program file whose name ends in ".exe" (any case) runs as a presentation.
bool isPresentationProgram(const std::string& programPath);

// What password mode says: Linux screen savers have no password of their own.
void explainPasswordMode();

// The program's own file as the system knows it.
std::string programFilePath();

}  // namespace lumagrove
