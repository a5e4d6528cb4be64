// SPDX-License-Identifier: GPL-3.0-or-later
// The entry sound an item may bring: played once, through a player of its
// own, when the item is shown; a new one cuts off the one still playing.
#pragma once

#include <functional>
#include <string>

#include "package/package.h"
#include "platform/media_player.h"

namespace lumagrove {

class EntrySounds {
 public:
  // Copies a sound out of the package through `runCopy`, where the show
  // runs its long work (at once when unset).
  using WorkRunner = std::function<void(const std::function<void()>&)>;
  EntrySounds(MediaPlayer& EnterSndPlay, const Package& package, std::string programFile, WorkRunner runCopy = {});

  // Plays entry-sound record `index`, copied out to "SSSnd" and its
  // extension; the file of the sound before is deleted. Failures are silent.
  void LoadEnterSound(int index);
  // The end of the show: the player closes and its last file goes.
  void stop();

 private:
  MediaPlayer& EnterSndPlay;
  const Package& package_;
  std::string programFile_;
  WorkRunner runCopy_;
};

}  // namespace lumagrove
