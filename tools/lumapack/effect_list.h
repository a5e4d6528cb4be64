// SPDX-License-Identifier: GPL-3.0-or-later
// `lumapack effects`: the transition effects a manifest may name, with their
// numbers and families, and the family names.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lumagrove::lumapack {

// `lumapack effects [--json]`: a table, one effect a line (number, name,
// family), then the families with their effects; with --json the same as one
// JSON object. Throws UsageError for any other argument.
int listEffects(const std::vector<std::string>& args, std::ostream& out);

}  // namespace lumagrove::lumapack
