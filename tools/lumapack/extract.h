// SPDX-License-Identifier: GPL-3.0-or-later
// `lumapack extract`: every stored file of a package, written out under names
// that say what it is.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "package/package.h"

namespace lumagrove::lumapack {

// Writes into `folder` (made when missing): preview.bmp, config-banner.bmp,
// flash-control.ocx, exit-banner<ext>, logo<ext>, background<ext>,
// item-001<ext>, mask-001.<bmp|png|gif>, entry-sound-001<ext>, melody-001<ext>.
// An extension that is not a dot with letters and digits, or an extraction
// that fails, is reported on `errors` and skipped. Returns the number of
// files skipped.
int extractAll(const std::string& programFile, const Package& package, const std::filesystem::path& folder,
               std::ostream& errors);

}  // namespace lumagrove::lumapack
