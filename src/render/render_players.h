// SPDX-License-Identifier: GPL-3.0-or-later
// The show's players in a rendered show: sounds go into the sound mix at the
// virtual clock's time and end when their samples do; videos are decoded
// picture by picture into the panel over the surface.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/media_panel.h"
#include "platform/media_player.h"
#include "platform/video_player.h"
#include "platform/video_reader.h"
#include "render/render_surface.h"
#include "render/sound_mix.h"
#include "render/virtual_clock.h"

namespace lumagrove {

// The sample of the mix at `time`.
int64_t SampleAt(Micros time);

class RenderSoundPlayer final : public MediaPlayer {
 public:
  // `renderEnd`: when the render ends, if it runs for a time.
  RenderSoundPlayer(VirtualClock& clock, SoundMix& mix, std::optional<Micros> renderEnd)
      : clock_(clock), mix_(mix), renderEnd_(renderEnd) {}
  ~RenderSoundPlayer() override { close(); }

  // Decodes the file, a melody only as far as the render needs it:
  // MediaError when it holds no sound.
  void open() override;
  void play() override;
  void close() override;
  void setVolume(int) override {}

 private:
  double secondsWanted() const;

  VirtualClock& clock_;
  SoundMix& mix_;
  std::optional<Micros> renderEnd_;
  std::shared_ptr<const StereoSamples> sound_;
  uint64_t placed_ = 0;
  uint64_t end_ = 0;
};

class RenderPanel final : public MediaPanel {
 public:
  explicit RenderPanel(RenderSurface& surface) : surface_(surface) {}
  void place(const QRect& area) override;
  void show() override { surface_.showPanel(true); }
  void hide() override;
  unsigned long windowId() override { return 0; }
  QSize size() const { return area_.size(); }

 private:
  RenderSurface& surface_;
  QRect area_;
};

class RenderVideoPlayer final : public VideoPlayer {
 public:
  RenderVideoPlayer(VirtualClock& clock, SoundMix& mix, RenderSurface& surface, RenderPanel& panel)
      : clock_(clock), mix_(mix), surface_(surface), panel_(panel) {}
  ~RenderVideoPlayer() override { close(); }

  QSize pictureSize(const std::string& path) override;
  void play(const std::string& path, unsigned long window, bool repeat) override;
  void close() override;
  void setMuted(bool muted) override { muted_ = muted; }

  // Told when a repeated video starts over.
  std::function<void()> onRepeat;

 private:
  void startPass();
  // Shows the picture read ahead and reads the next one.
  void showPicture();
  void passEnded();

  VirtualClock& clock_;
  SoundMix& mix_;
  RenderSurface& surface_;
  RenderPanel& panel_;
  bool muted_ = false;
  bool repeat_ = false;
  std::unique_ptr<VideoReader> reader_;
  std::shared_ptr<const StereoSamples> sound_;
  uint64_t placed_ = 0;
  uint64_t event_ = 0;
  Micros passStart_ = 0;
  Micros lastPicture_ = 0;
  QImage next_;
};

}  // namespace lumagrove
