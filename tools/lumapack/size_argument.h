// SPDX-License-Identifier: GPL-3.0-or-later
// The size argument of the commands that draw.
#pragma once

#include <QSize>
#include <string>

namespace lumagrove::lumapack {

// "WIDTHxHEIGHT", each side 1 to `largest`; UsageError otherwise.
QSize parseSize(const std::string& text, const char* what, int largest);

}  // namespace lumagrove::lumapack
