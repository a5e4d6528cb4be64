// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the program's package at start-up; a failure tells the user.
#pragma once

#include <string>

#include "show/read_data.h"

namespace lumagrove {

inline constexpr const char* kCorruptPackageMessage =
    "The screen saver can not run because of one of the following reasons:\r\n\r\n"
    "* The file is corrupted\r\n* Your computer is out of resources\r\n* Windows error";

// What a file with no package at all is told: the engine itself, started
// as it is installed, holds no screen saver.
std::string NoScreenSaverMessage(const std::string& programFile);

// Reads the package of `programFile` into `package`. On failure it shows the
// corrupt-package message (caption: the application title), or for a file
// without any package NoScreenSaverMessage, and returns false; the caller
// ends the program. A file that cannot be opened at all is
// not such a failure: its std::system_error reaches the caller unchanged.
bool ReadData(const std::string& programFile, bool configurationMode, ReadDataSteps& steps, Package& package);

}  // namespace lumagrove
