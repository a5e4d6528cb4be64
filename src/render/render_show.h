// SPDX-License-Identifier: GPL-3.0-or-later
// A show rendered offline: the package read as the engine reads it, its
// items loaded, fitted, composed and changed by the real transition engine,
// GIFs animated, videos decoded and the music and entry sounds played, all
// on a virtual clock, each output frame and the sound handed on as the
// show's time passes.
#pragma once

#include <QColor>
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "show/engine_services.h"
#include "package/package.h"
#include "render/render_players.h"
#include "render/render_surface.h"
#include "render/sound_mix.h"
#include "render/virtual_clock.h"
#include "slideshow/gif_animation.h"
#include "slideshow/item_loader.h"
#include "slideshow/scheduler.h"
#include "slideshow/video_items.h"
#include "show/show_parts.h"
#include "sound/playlist.h"

namespace lumagrove {

struct RenderRequest {
  std::string packageFile;
  QSize size{1920, 1080};
  int fps = 30;
  std::optional<int> items;       // how many items the render shows
  std::optional<double> seconds;  // or how long it runs; neither: one pass over the items
  std::optional<int> order;       // 0 sequential, 1 random, 2 shuffle; the package's own when empty
  std::optional<uint64_t> seed;   // the same seed, the same show
  bool mute = false;              // no sound at all
};

struct RenderOutput {
  // The next `count` frames show `picture`; `changed` is false when it is
  // the picture given last.
  std::function<void(const QImage& picture, int64_t count, bool changed)> pictures;
  // The sound's next samples (interleaved stereo at kRenderSampleRate).
  std::function<void(const StereoSamples& samples)> sound;
};

struct RenderProgress {
  int64_t frames = 0;
  Micros time = 0;
  int itemsShown = 0;
  int itemsWanted = 0;  // 0 when the render runs for a time
};

struct RenderSummary {
  int64_t frames = 0;
  Micros duration = 0;
  std::vector<int> itemsShown;     // item numbers from 1, in the order shown
  std::vector<std::string> notes;  // what the render left out, and why
};

// A package that cannot be rendered: damaged, or nothing to show.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RenderShow final : public ShowHost {
 public:
  // Reads the package; throws RenderError (or std::system_error for a file
  // that cannot be opened). A QGuiApplication must exist.
  RenderShow(const RenderRequest& request, RenderOutput output);
  ~RenderShow() override;

  // Runs the show to its end; told of each step, `progress` may end it early
  // by returning false.
  RenderSummary run(const std::function<bool(const RenderProgress&)>& progress);
  // The screen saver's title, as text.
  std::string title() const { return package_.string(kTitle).text(); }

  // ShowHost
  void LoadImage(int index, bool desktopStart) override;
  int CurrentItem() const override { return parts_.loader.CurrentItem; }
  bool VideoPlaying() const override { return parts_.loader.videoPlaying(); }
  bool FlashShowing() const override { return parts_.loader.flashShowing(); }
  void StopGif() override { parts_.gif.StopGif(); }
  void AnimateGif() override { parts_.gif.AnimateGif(); }
  void FinishScreenSaver(bool) override {}
  bool transitionBusy() const override { return completionPending_; }
  bool finishing() const override { return false; }
  void skipTransition() override {}
  void waitForTransitionEnd() override {}

 private:
  class Services;
  void start();
  void settle();
  void timerFired();
  // The next item to show; false when the render has shown all it should.
  bool beginItem(int index);
  void nextItemAtOnce();
  void skipIfAsked();
  void endAt(Micros time);
  void takeSound(Micros until);
  void stopMedia();

  RenderRequest request_;
  RenderOutput output_;
  QColor windowColor_;
  Playlist playlist_;
  std::vector<std::string> notes_;
  ShowState state_;  // before the package: the package is read into it
  const Package package_;
  VirtualClock clock_;
  SoundMix mix_;
  RenderSurface surface_;
  RenderPanel panel_;
  std::unique_ptr<Services> services_;
  VirtualTimer gifTimer_;
  RenderSoundPlayer musicPlayer_;
  RenderSoundPlayer entryPlayer_;
  RenderVideoPlayer videoPlayer_;
  ShowParts parts_;  // after the players: it goes before them
  VirtualTimer slideTimer_;
  std::unique_ptr<Scheduler> scheduler_;
  bool completionPending_ = false;
  bool skipNow_ = false;
  int wanted_ = 0;  // items to show; 0 when the render runs for a time
  std::vector<int> shown_;
  std::optional<Micros> end_;
};

}  // namespace lumagrove
