// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/playlist.h"

#include "base/random.h"

namespace lumagrove {

// Picks the list a show plays and, when asked, shrinks it to one random entry. A custom list that
// is present but empty still counts as custom and does not fall back to the melodies.
Playlist PreparePlaylist(std::vector<MelodyRecord> melodies, std::optional<std::vector<std::string>> customPaths,
                         bool playOneRandom) {
  Playlist playlist;
  // Set before count() is called, which chooses its list by this flag.
  playlist.custom = customPaths.has_value();
  if (playlist.custom) {
    playlist.paths = std::move(*customPaths);
  } else {
    playlist.melodies = std::move(melodies);
  }
  if (playOneRandom && playlist.count() > 1) {
    const int r = Random(playlist.count());
    if (playlist.custom) {
      playlist.paths[0] = playlist.paths[r];
      playlist.paths.resize(1);
    } else {
      playlist.melodies[0] = playlist.melodies[r];
      playlist.melodies.resize(1);
    }
  }
  return playlist;
}

}  // namespace lumagrove
