#include "platform/media_player.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/midi/midi_player.h"
#include "platform/mpv/mpv_player.h"

namespace lumagrove {
namespace {

// Hands each file to the backend that plays its kind; the other is made only
// when a file of its kind comes.
class SwitchingPlayer final : public MediaPlayer {
 public:
  SwitchingPlayer(std::string name, AudioOutput output) : name_(std::move(name)), output_(std::move(output)) {}

  void open() override {
    if (active_) active_->close();
    active_ = &backendFor(fileName());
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
    return active_ && isMidiFile(path) == isMidiFile(fileName()) && active_->queue(path);
  }
  bool setLooping(bool looping) override { return active_ && active_->setLooping(looping); }

 private:
  MediaPlayer& backendFor(const std::string& path) {
    auto& backend = isMidiFile(path) ? midi_ : other_;
    if (!backend) {
      if (isMidiFile(path)) {
        backend = std::make_unique<MidiPlayer>(name_, output_);
      } else {
        backend = std::make_unique<MpvPlayer>(name_, output_);
      }
      backend->OnNotify = [this](MediaPlayer& from) {
        notify(from.notifyValue(), from.queuedTookOver() ? &from.fileName() : nullptr);
      };
      if (volume_) backend->setVolume(*volume_);
    }
    return *backend;
  }

  std::string name_;
  AudioOutput output_;
  std::unique_ptr<MediaPlayer> midi_, other_;
  MediaPlayer* active_ = nullptr;
  std::optional<int> volume_;
};

}  // namespace

bool isMidiFile(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".mid" || extension == ".midi" || extension == ".rmi" || extension == ".kar";
}

AudioOutput AudioOutput::fromEnvironment() {
  const char* value = std::getenv("LUMAGROVE_AUDIO_OUTPUT");
  std::string text = value ? value : "";
  if (text == "null") return {Kind::Null, {}};
  if (text.starts_with("file:")) return {Kind::File, text.substr(5)};
  return {};
}

std::unique_ptr<MediaPlayer> makeMediaPlayer(const std::string& name) {
  return std::make_unique<SwitchingPlayer>(name, AudioOutput::fromEnvironment());
}

}  // namespace lumagrove
