// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media_player.h"

#include <array>
#include <optional>

#include "platform/media_formats.h"
#include "platform/midi/midi_player.h"
#include "platform/mpv/mpv_player.h"

namespace lumagrove {
namespace {

// The players behind the media player interface, the first that takes a
// file playing it.
struct PlayerBackend {
  bool (*takes)(const std::string& path);
  std::unique_ptr<MediaPlayer> (*make)(const std::string& name, const AudioOutput& output);
};

const PlayerBackend kPlayerBackends[] = {
    {isMidiFile,  // FluidSynth
     [](const std::string& name, const AudioOutput& output) -> std::unique_ptr<MediaPlayer> {
       return std::make_unique<MidiPlayer>(name, output);
     }},
    {[](const std::string&) { return true; },  // mpv: every other file
     [](const std::string& name, const AudioOutput& output) -> std::unique_ptr<MediaPlayer> {
       return std::make_unique<MpvPlayer>(name, output);
     }},
};
constexpr std::size_t kBackendCount = std::size(kPlayerBackends);

std::size_t backendIndexFor(const std::string& path) {
  std::size_t index = 0;
  while (!kPlayerBackends[index].takes(path)) ++index;  // the last takes every file
  return index;
}

// Hands each file to the backend that plays its kind; a backend's player is
// made only when a file of its kind comes.
class SwitchingPlayer final : public MediaPlayer {
 public:
  SwitchingPlayer(std::string name, AudioOutput output) : name_(std::move(name)), output_(std::move(output)) {}

  void open() override {
    if (active_) active_->close();
    active_ = &playerFor(fileName());
    active_->setFileName(fileName());
    active_->open();
  }
  void play() override {
    if (!active_) throw MediaError("no file is open");
    active_->play();
  }
  void close() override {
    if (active_) active_->close();
  }
  void setVolume(int percent) override {
    volume_ = percent;
    if (active_) active_->setVolume(percent);
  }
  // Only a file of the kind playing now can follow it on the same output.
  bool queue(const std::string& path) override {
    return active_ && backendIndexFor(path) == backendIndexFor(fileName()) && active_->queue(path);
  }
  bool setLooping(bool looping) override { return active_ && active_->setLooping(looping); }

 private:
  MediaPlayer& playerFor(const std::string& path) {
    const std::size_t index = backendIndexFor(path);
    auto& player = players_[index];
    if (!player) {
      player = kPlayerBackends[index].make(name_, output_);
      player->OnNotify = [this](MediaPlayer& from) {
        notify(from.notifyValue(), from.queuedTookOver() ? &from.fileName() : nullptr);
      };
      if (volume_) player->setVolume(*volume_);
    }
    return *player;
  }

  std::string name_;
  AudioOutput output_;
  std::array<std::unique_ptr<MediaPlayer>, kBackendCount> players_;
  MediaPlayer* active_ = nullptr;
  std::optional<int> volume_;
};

}  // namespace

std::unique_ptr<MediaPlayer> makeMediaPlayer(const std::string& name) {
  return std::make_unique<SwitchingPlayer>(name, AudioOutput::fromEnvironment());
}

}  // namespace lumagrove
