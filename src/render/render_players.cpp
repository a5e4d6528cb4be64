// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/render_players.h"

#include <algorithm>

#include "platform/video_probe.h"

namespace lumagrove {

// Plays a render's sounds and videos on the virtual clock: nothing waits in real time, and the
// next picture or the end of a clip is an event on that clock. Sound is decoded up front and
// placed in the mix at the sample for the current time. Video is read one picture ahead: startPass
// schedules the first, showPicture shows it and schedules the next, and passEnded repeats the clip
// or reports its end. An id of 0 means that nothing is scheduled or placed.
int64_t SampleAt(Micros time) { return time * kRenderSampleRate / 1000000; }

namespace {

Micros durationOf(const StereoSamples& sound) {
  return static_cast<Micros>(sound.size() / 2) * 1000000 / kRenderSampleRate;
}

}  // namespace

// Up to the render's end and a second more, so that a melody cut there
// still ends after the render has.
double RenderSoundPlayer::secondsWanted() const {
  if (!renderEnd_) return kLongestMelodySeconds;
  // With the end at 10 s and the clock at 4 s this gives 7.0; once the end has passed it gives
  // 1.0, never less.
  return static_cast<double>(std::max<Micros>(*renderEnd_ - clock_.now(), 0)) / 1e6 + 1.0;
}

void RenderSoundPlayer::open() {
  sound_ = std::make_shared<const StereoSamples>(DecodeSoundFile(fileName(), kRenderSampleRate, secondsWanted()));
}

void RenderSoundPlayer::play() {
  if (!sound_) throw MediaError("no file is open");
  close();
  placed_ = mix_.place(sound_, SampleAt(clock_.now()));
  end_ = clock_.schedule(clock_.now() + durationOf(*sound_), [this] {
    // Cleared before notify, so that a listener calling play() or close() does not cancel or cut
    // what has already ended.
    end_ = placed_ = 0;
    notify(NotifyValue::Successful);
  });
}

void RenderSoundPlayer::close() {
  clock_.cancel(end_);
  mix_.cut(placed_, SampleAt(clock_.now()));
  end_ = placed_ = 0;
}

void RenderPanel::place(const QRect& area) {
  area_ = area;
  surface_.setPanel(area);
}

void RenderPanel::hide() {
  surface_.showPanel(false);
  surface_.setPanelPicture(QImage());
}

QSize RenderVideoPlayer::pictureSize(const std::string& path) { return ProbeVideoSize(path); }

void RenderVideoPlayer::play(const std::string& path, unsigned long, bool repeat) {
  close();
  reader_ = std::make_unique<VideoReader>(path);
  repeat_ = repeat;
  sound_.reset();
  // muted_ is read only here, so a change made while a clip plays takes effect at the next play().
  if (!muted_) {
    try {
      sound_ = std::make_shared<const StereoSamples>(DecodeSoundStream(path, kRenderSampleRate));
    } catch (const MediaError&) {
      // A clip without sound plays silently.
    }
  }
  startPass();
}

void RenderVideoPlayer::startPass() {
  passStart_ = clock_.now();
  if (sound_) placed_ = mix_.place(sound_, SampleAt(passStart_));
  Micros at = 0;
  if (!reader_->next(panel_.size(), next_, at)) {
    // Not one picture: the clip ends like one that cannot be played.
    reader_.reset();
    // The failure is reported from an event, so onEnd does not run inside play(). The close() in
    // it also cuts the sound placed above.
    event_ = clock_.schedule(clock_.now(), [this] {
      event_ = 0;
      close();
      if (onEnd) onEnd(NotifyValue::Failure);
    });
    return;
  }
  lastPicture_ = at;
  event_ = clock_.schedule(passStart_ + at, [this] { showPicture(); });
}

void RenderVideoPlayer::showPicture() {
  surface_.setPanelPicture(next_);
  Micros at = 0;
  if (reader_->next(panel_.size(), next_, at)) {
    lastPicture_ = at;
    event_ = clock_.schedule(passStart_ + at, [this] { showPicture(); });
  } else {
    // The last picture stays for one frame duration: pictures at 0, 40000 and 80000 µs with a
    // duration of 40000 end the pass 120000 µs after passStart_.
    event_ = clock_.schedule(passStart_ + lastPicture_ + reader_->frameDurationUs(), [this] { passEnded(); });
  }
}

void RenderVideoPlayer::passEnded() {
  event_ = 0;
  if (repeat_) {
    reader_->rewind();
    placed_ = 0;
    if (onRepeat) onRepeat();
    // onRepeat may have closed the player, which leaves no reader to start a pass with.
    if (reader_) startPass();
    return;
  }
  // Closed before onEnd is called, so that a clip started from there is not closed again here.
  close();
  if (onEnd) onEnd(NotifyValue::Successful);
}

void RenderVideoPlayer::close() {
  clock_.cancel(event_);
  event_ = 0;
  mix_.cut(placed_, SampleAt(clock_.now()));
  placed_ = 0;
  reader_.reset();
}

}  // namespace lumagrove
