// SPDX-License-Identifier: GPL-3.0-or-later
// The manifest of a folder of media: what `lumapack build --from` builds and
// `lumapack init` writes for the user to edit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumagrove::lumapack {

struct FolderManifest {
  std::string text;                  // the TOML manifest
  int items = 0;                     // pictures, animations, videos and Flash movies
  int melodies = 0;
  std::vector<std::string> skipped;  // "NAME: why", in name order
};

struct FolderRequest {
  std::filesystem::path folder;
  std::string title;       // empty: the folder's name
  bool recursive = false;  // its subfolders too
  bool followLinks = false;  // links that stay inside the folder are taken
};

// Every file of the folder that a show can use (links only with followLinks,
// and only those that stay inside the folder), named relative to it (the
// manifest is the folder's saver.toml), in natural name order
// ("2.jpg" before "10.jpg"), as items and melodies, with the defaults a
// photo show wants: fitted to the screen, eight seconds, soft transitions
// (crossfade, fading unfolds, zooms) of about two seconds, music in order. Throws std::runtime_error when the folder cannot be read
// or holds nothing a show can use (the message lists what was skipped).
FolderManifest ManifestOfFolder(const FolderRequest& request);

// "a2" before "a10": runs of digits compare as numbers, the rest without case.
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace lumagrove::lumapack
