// SPDX-License-Identifier: GPL-3.0-or-later
// The builder's manifest: a TOML file that describes a screen saver.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "package/package_writer.h"

namespace lumagrove::lumapack {

// A manifest that cannot be built; the message names the file, the line and
// the field.
class ManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the manifest and every file it names (relative names are relative to
// the manifest's folder). Throws ManifestError.
PackagePlan loadManifest(const std::filesystem::path& manifest);
// The same for a manifest's text, as if it were the file `manifest`.
PackagePlan readManifestText(std::string_view text, const std::filesystem::path& manifest);

}  // namespace lumagrove::lumapack
