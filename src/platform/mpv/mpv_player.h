// SPDX-License-Identifier: GPL-3.0-or-later
// The mpv backend of the media player: music and entry sounds, one mpv
// handle per player.
#pragma once

#include "platform/media_player.h"
#include "platform/mpv/mpv_handle.h"

namespace lumagrove {

class MpvPlayer final : public MediaPlayer {
 public:
  MpvPlayer(const std::string& name, const AudioOutput& output);

  void open() override;
  void play() override;
  void close() override;
  void setVolume(int percent) override;
  bool queue(const std::string& path) override;
  bool setLooping(bool looping) override;

 private:
  MpvHandle mpv_;
};

}  // namespace lumagrove
