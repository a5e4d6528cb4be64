// SPDX-License-Identifier: GPL-3.0-or-later
// A media player that plays nothing: it records what it was asked to do and
// ends a play when the test says so.
#pragma once

#include <string>
#include <utility>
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
  // With `gapless`, a file queued plays on after the one playing, as mpv's does.
  bool queue(const std::string& path) override {
    if (!gapless) return false;
    queued = path;
    queuedContent = readText(path);
    return true;
  }
  bool setLooping(bool on) override {
    looping = gapless && on;
    return gapless;
  }

  // The play in progress ends; a file queued takes over (and counts as played).
  void finish(NotifyValue value = NotifyValue::Successful) {
    playing = false;
    if (value == NotifyValue::Successful && !queued.empty()) {
      const std::string next = std::exchange(queued, std::string());
      playing = true;
      played.push_back(next);
      contents.push_back(queuedContent);
      notify(value, &next);
      return;
    }
    queued.clear();
    notify(value);
  }

  bool gapless = false;
  std::string queued;
  std::string queuedContent;
  bool looping = false;

  bool opened = false;
  bool playing = false;
  int closes = 0;
  std::vector<std::string> played;
  std::vector<std::string> contents;
};

}  // namespace lumagrove::testing
