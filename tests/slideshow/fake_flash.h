// SPDX-License-Identifier: GPL-3.0-or-later
// A fake of the Flash player, recording what the show asks of it.
#pragma once

#include <QSize>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/flash_player.h"

namespace lumagrove::testing {

struct FakeFlashPlayer : FlashPlayer {
  bool missing = false;  // the helper cannot be started
  bool playing = false;
  std::vector<std::string> calls;
  void play(const std::string& path, QSize size, bool input, QColor behind) override {
    if (missing) throw FlashError("no helper");
    playing = true;
    shownBehind = behind;
    calls.push_back("play " + std::filesystem::path(path).filename().string() + " " + std::to_string(size.width()) +
                    "x" + std::to_string(size.height()) + (input ? " with input" : " without input"));
  }
  void stop() override {
    playing = false;
    calls.push_back("stop");
    if (clearsAtOnce && onCleared) onCleared();
  }
  bool clearsAtOnce = true;  // the stopped movie goes from the window at once
  bool isPlaying() override { return playing; }
  QColor shownBehind;
};

}  // namespace lumagrove::testing
