// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist a show plays: the package's melodies or the user's own files,
// cut down to one random entry when asked.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "package/package.h"

namespace lumagrove {

struct Playlist {
  bool custom = false;
  std::vector<MelodyRecord> melodies;  // the built-in playlist
  std::vector<std::string> paths;      // the custom playlist; an entry may be empty
  int count() const { return static_cast<int>(custom ? paths.size() : melodies.size()); }
};

// `customPaths` is the custom playlist when it is in use. With
// `playOneRandom` and more than one entry, one entry drawn from the
// program's generator is put in place of entry 0 and becomes the whole list.
Playlist PreparePlaylist(std::vector<MelodyRecord> melodies, std::optional<std::vector<std::string>> customPaths,
                         bool playOneRandom);

}  // namespace lumagrove
