// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands share in reading their arguments.
#pragma once

#include <stdexcept>
#include <string>

namespace lumagrove::lumapack {

// A command line that cannot be used: the message, then the usage, status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The whole of `text` as a number; UsageError naming `what` otherwise.
int parseNumber(const std::string& text, const char* what);

}  // namespace lumagrove::lumapack
