// SPDX-License-Identifier: GPL-3.0-or-later
// What a manifest asks for that will not work as its writer may think. The
// build goes on; each is said once on stderr.
#pragma once

#include <string>
#include <vector>

#include "package/package_writer.h"

namespace lumagrove::lumapack {

std::vector<std::string> BuildWarnings(const PackagePlan& plan);

}  // namespace lumagrove::lumapack
