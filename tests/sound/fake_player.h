// A media player that plays nothing: it records what it was asked to do and
// ends a play when the test says so.
#pragma once

#include <string>
#include <vector>

#include "files.h"
#include "platform/media_player.h"

namespace lumagrove::testing {

class FakePlayer final : public MediaPlayer {
 public:
  void open() override {
    if (!std::filesystem::is_regular_file(fileName())) throw MediaError(fileName() + ": cannot be opened");
    opened = true;
  }
  void play() override {
    playing = true;
    played.push_back(fileName());
    // What the file held when it started, to tell copied-out melodies apart.
    contents.push_back(readText(fileName()));
  }
  void close() override {
    playing = false;
    ++closes;
  }
  void setVolume(int) override {}

  // The play in progress ends.
  void finish(NotifyValue value = NotifyValue::Successful) {
    playing = false;
    notify(value);
  }

  bool opened = false;
  bool playing = false;
  int closes = 0;
  std::vector<std::string> played;
  std::vector<std::string> contents;
};

}  // namespace lumagrove::testing
