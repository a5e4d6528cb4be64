// SPDX-License-Identifier: GPL-3.0-or-later
// What mpv's two video players share: one handle with the options of a
// video that fills its panel, the probe, the stop and the mute. They differ
// in where the pictures go (`vo`).
#pragma once

#include <string>

#include "platform/mpv/mpv_handle.h"
#include "platform/video_player.h"

namespace lumagrove {

class MpvVideo : public VideoPlayer {
 public:
  QSize pictureSize(const std::string& path) override;
  void close() override { mpv_.stop(); }
  void setMuted(bool muted) override { mpv_.setProperty("mute", muted ? "yes" : "no"); }

 protected:
  // `output`: mpv's video output.
  explicit MpvVideo(const std::string& output);
  // Plays `path` from its start, round and round when `repeat`.
  void playFile(const std::string& path, bool repeat);

  MpvHandle mpv_;
};

}  // namespace lumagrove
