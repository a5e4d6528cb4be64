// SPDX-License-Identifier: GPL-3.0-or-later
// Videos through mpv, drawn into a window of ours by mpv's X11 output:
// plain shared-memory images that need no GPU, scaled by mpv to fill the
// window to its edges.
#include <cstdlib>

#include "platform/mpv/mpv_video.h"
#include "platform/video_probe.h"

namespace lumagrove {

MpvVideo::MpvVideo(const std::string& output)
    : mpv_({{"keep-open", "no"},
            {"input-cursor", "no"},
            {"cursor-autohide", "no"},
            {"osd-level", "0"},
            {"keepaspect", "no"},  // the panel is the video's shape already: fill it
            {"vo", output}},
           AudioOutput::fromEnvironment(), "video", [this](NotifyValue value, const std::string*) {
             if (onEnd) onEnd(value);
           }) {}

QSize MpvVideo::pictureSize(const std::string& path) { return ProbeVideoSize(path); }

void MpvVideo::playFile(const std::string& path, bool repeat) {
  mpv_.setProperty("loop-file", repeat ? "inf" : "no");
  mpv_.play(path);
}

namespace {

// mpv's X11 output unless LUMAGROVE_VIDEO_OUTPUT names another.
std::string videoOutput() {
  const char* output = std::getenv("LUMAGROVE_VIDEO_OUTPUT");
  return output && *output ? output : "x11";
}

class MpvVideoPlayer final : public MpvVideo {
 public:
  MpvVideoPlayer() : MpvVideo(videoOutput()) {}

  void play(const std::string& path, unsigned long window, bool repeat) override {
    close();
    mpv_.setProperty("wid", std::to_string(window));
    playFile(path, repeat);
  }
};

}  // namespace

std::unique_ptr<VideoPlayer> makeVideoPlayer() { return std::make_unique<MpvVideoPlayer>(); }

}  // namespace lumagrove
