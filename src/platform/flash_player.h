// SPDX-License-Identifier: GPL-3.0-or-later
// Plays Flash movies into a native window: the player runs in a helper
// process of its own, so a show without Flash movies never starts it and a
// crash in the player never takes the show down.
#pragma once

#include <QColor>
#include <QSize>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace lumagrove {

class FlashError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FlashPlayer {
 public:
  virtual ~FlashPlayer() = default;

  // Loads the movie in `path` and plays it at `size` in the top left corner
  // of the window the player was made for; with `input` false it takes no
  // pointer or keys. Until the movie draws its first frame, the window shows
  // `behind` (the colour under it), never an empty player or the movie
  // before. Throws FlashError when the player is not there and cannot be
  // started again. The player's menu never opens.
  virtual void play(const std::string& path, QSize size, bool input, QColor behind) = 0;
  // Stops the movie and takes it from the window, which shows the colour
  // under it then; the window must stay on the screen until `onCleared`
  // is called, or the next movie would first show this one's last frame.
  virtual void stop() = 0;
  // Called (on the main thread) once the movie stopped last has gone from the
  // window; not when a movie was played since.
  std::function<void()> onCleared;
  // Whether the movie still plays: false once its timeline has stopped, it
  // could not be loaded, or the player has gone.
  virtual bool isPlaying() = 0;
};

// The player of the helper program `lumaflash`, playing into the native
// window `window`. Starts the helper at once, so that the first movie does
// not wait for it; throws FlashError when the helper or the web-assembly
// player it loads is not installed.
std::unique_ptr<FlashPlayer> makeFlashPlayer(unsigned long window);

}  // namespace lumagrove
