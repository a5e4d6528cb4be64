// SPDX-License-Identifier: GPL-3.0-or-later
// What `lumapack inspect` shows of a package.
#pragma once

#include <string>

#include "package/package.h"
#include "report.h"

namespace lumagrove::lumapack {

// Every directory field, string and record. Text is shown as Unicode; effect
// selections as lists of effect numbers, each with its name.
Report describePackage(const std::string& file, const Package& package);

}  // namespace lumagrove::lumapack
