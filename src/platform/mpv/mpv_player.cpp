#include "platform/mpv/mpv_player.h"

#include <unistd.h>

#include <filesystem>

namespace lumagrove {

MpvPlayer::MpvPlayer(const std::string& name, const AudioOutput& output)
    : mpv_({{"vid", "no"}, {"audio-display", "no"}, {"audio-client-name", "lumasaver"}}, output, name,
           [this](NotifyValue value) { notify(value); }) {}

void MpvPlayer::open() {
  if (::access(fileName().c_str(), R_OK) != 0 || !std::filesystem::is_regular_file(fileName())) {
    throw MediaError(fileName() + ": cannot be opened");
  }
}

void MpvPlayer::play() { mpv_.play(fileName()); }

void MpvPlayer::close() { mpv_.stop(); }

void MpvPlayer::setVolume(int percent) { mpv_.setProperty("volume", std::to_string(percent)); }

}  // namespace lumagrove
