// The entry sound an item may bring: played once, through a player of its
// own, when the item is shown; a new one cuts off the one still playing.
#pragma once

#include <string>

#include "package/package.h"
#include "platform/media_player.h"

namespace lumagrove {

class EntrySounds {
 public:
  EntrySounds(MediaPlayer& EnterSndPlay, const Package& package, std::string programFile);

  // Plays entry-sound record `index`, copied out to "SSSnd" and its
  // extension; the file of the sound before is deleted. Failures are silent.
  void LoadEnterSound(int index);
  // The end of the show: the player closes and its last file goes.
  void stop();

 private:
  MediaPlayer& EnterSndPlay;
  const Package& package_;
  std::string programFile_;
};

}  // namespace lumagrove
