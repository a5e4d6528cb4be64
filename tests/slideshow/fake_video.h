// SPDX-License-Identifier: GPL-3.0-or-later
// Fakes of the video player and its panel, recording what the show asks.
#pragma once

#include <QRect>
#include <QSize>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/media_panel.h"
#include "platform/video_player.h"

namespace lumagrove::testing {

struct FakeVideoPlayer : VideoPlayer {
  QSize size{320, 240};
  bool unreadable = false;  // no picture size
  bool unplayable = false;  // play refuses the file
  std::vector<std::string> calls;
  QSize pictureSize(const std::string&) override {
    // Unlike the other calls, a question for the size leaves no entry in calls.
    if (unreadable) throw MediaError("no video stream");
    return size;
  }
  void play(const std::string& path, unsigned long window, bool repeat) override {
    // Thrown before the entry is made, so a refused file does not appear in calls.
    if (unplayable) throw MediaError("cannot be played");
    // Keeps the file name without its directory, so the entry does not depend on temporary paths:
    // "play a.mp4 in 42 repeating".
    calls.push_back("play " + std::filesystem::path(path).filename().string() + " in " + std::to_string(window) +
                    (repeat ? " repeating" : ""));
  }
  void close() override { calls.push_back("close"); }
  void setMuted(bool muted) override { calls.push_back(muted ? "muted" : "sound"); }
};

// Holds the latest state, not a history. Hiding leaves the area as it was.
struct FakePanel : MediaPanel {
  QRect area;
  bool shown = false;
  void place(const QRect& a) override { area = a; }
  void show() override { shown = true; }
  void hide() override { shown = false; }
  // A fixed number that tests can expect in the player's "play" entry.
  unsigned long windowId() override { return 42; }
};

}  // namespace lumagrove::testing
