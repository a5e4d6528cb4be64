// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mpv/mpv_player.h"

#include <unistd.h>

#include <filesystem>

namespace lumagrove {

MpvPlayer::MpvPlayer(const std::string& name, const AudioOutput& output)
    : mpv_({{"vid", "no"},
            {"audio-display", "no"},
            {"audio-client-name", "lumasaver"},
            {"gapless-audio", "yes"},       // one sound output for every melody, opened once
            {"prefetch-playlist", "yes"}},  // the melody queued next is opened ahead
           output, name, [this](NotifyValue value, const std::string* queued) { notify(value, queued); }) {}

void MpvPlayer::open() {
  if (::access(fileName().c_str(), R_OK) != 0 || !std::filesystem::is_regular_file(fileName())) {
    throw MediaError(fileName() + ": cannot be opened");
  }
  setLooping(false);  // until asked again for this file
}

void MpvPlayer::play() { mpv_.play(fileName()); }

bool MpvPlayer::queue(const std::string& path) {
  mpv_.queue(path);
  return true;
}

bool MpvPlayer::setLooping(bool looping) {
  mpv_.setProperty("loop-file", looping ? "inf" : "no");
  return true;
}

void MpvPlayer::close() { mpv_.stop(); }

void MpvPlayer::setVolume(int percent) { mpv_.setProperty("volume", std::to_string(percent)); }

}  // namespace lumagrove
