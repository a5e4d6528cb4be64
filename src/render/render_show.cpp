// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/render_show.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>
#include <cmath>
#include <system_error>

#include "show/read_data.h"
#include "base/random.h"
#include "package/byte_source.h"
#include "slideshow/colors.h"
#include "slideshow/picture_loader.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

// What a render does while the package is read: the package's own settings
// (a user's settings stay out of it), the order asked for, the start's
// random colours and the playlist. There is no desktop to show: a desktop
// background becomes the package's gradient and the show starts with its
// first item.
class RenderSteps final : public ReadDataSteps {
 public:
  RenderSteps(const RenderRequest& request, BackgroundColors& background, QColor& windowColor, Playlist& playlist,
              std::vector<std::string>& notes)
      : request_(request), background_(background), windowColor_(windowColor), playlist_(playlist), notes_(notes) {}

  void applySettings(Package& package) override {
    auto& d = package.directory;
    if (request_.order) d.DefaultDisplayOrder = *request_.order;
    if (request_.mute) d.DefaultMute = d.MuteVideo = true;
    if (d.DesktopBackground) notes_.push_back("the desktop background is drawn as the package's gradient");
    if (d.DefaultDesktopStart) notes_.push_back("the show starts with its first item, not with the desktop");
    d.DesktopBackground = d.DefaultDesktopStart = false;
  }
  void chooseBackground(const Package& package) override {
    background_ = ChooseBackgroundColors(package.directory);
    windowColor_ = ColorFromColorRef(background_.color);
  }
  void preparePlaylist(const Package& package) override {
    playlist_ = PreparePlaylist(package.melodies, std::nullopt, package.directory.DefaultPlayOneRandom);
  }

 private:
  const RenderRequest& request_;
  BackgroundColors& background_;
  QColor& windowColor_;
  Playlist& playlist_;
  std::vector<std::string>& notes_;
};

bool isFlash(const Package& package, int index) {
  return index >= 0 && index < static_cast<int>(package.items.size()) &&
         itemKindOf(package.items[index].Extension) == ItemKind::Flash;
}

Package readForRender(const RenderRequest& request, ShowState& state, QColor& windowColor, Playlist& playlist,
                      std::vector<std::string>& notes) {
  // Seeded first: the start's random colours come from the generator too.
  if (request.seed) {
    RandomizeReproducibly(*request.seed);
  } else {
    Randomize();
  }
  FileSource file(request.packageFile);
  Package package;
  RenderSteps steps(request, state.background, windowColor, playlist, notes);
  std::string title;
  try {
    ReadPackageData(file, false, steps, package, title);
  } catch (const std::exception& error) {
    throw RenderError(request.packageFile + " holds no valid package: " + error.what());
  }
  if (package.items.empty()) throw RenderError(request.packageFile + " holds no items to show");
  state.begin(package);
  for (int i = 0; i < static_cast<int>(package.items.size()); ++i) {
    if (!isFlash(package, i)) return package;
  }
  throw RenderError(request.packageFile + " holds only Flash movies, which a render leaves out");
}

// When a render that runs for a time ends.
std::optional<Micros> renderEndOf(const RenderRequest& request) {
  if (!request.seconds) return std::nullopt;
  return static_cast<Micros>(std::llround(*request.seconds * 1e6));
}

}  // namespace

// The engine's services with the transition drawn at once on the virtual
// clock: each of its frames moves the clock on by the step time, and its
// completion follows as the next event, as the engine's follows the worker.
class RenderShow::Services final : public EngineServices {
 public:
  explicit Services(RenderShow& show) : show_(show) {}

  bool DoTransition(ShowSurface& target, const QImage& composition, int effect, int frameTime, int steps) override {
    // Effect 0 shows the picture at once: no step, no time.
    show_.surface_.setStepTime(effect == 0 ? 0 : frameTime);
    const bool ran = lumagrove::DoTransition(target, composition, effect, 0, steps, true);
    show_.surface_.setStepTime(0);
    if (ran) {
      show_.completionPending_ = true;
      show_.clock_.schedule(show_.clock_.now(), [&show = show_] {
        show.completionPending_ = false;
        show.scheduler_->RestartTimer();
      });
    }
    return ran;
  }

 private:
  RenderShow& show_;
};

RenderShow::RenderShow(const RenderRequest& request, RenderOutput output)
    : request_(request),
      output_(std::move(output)),
      package_(readForRender(request_, state_, windowColor_, playlist_, notes_)),
      surface_(request.size, windowColor_, clock_, request.fps, output_.pictures),
      panel_(surface_),
      services_(std::make_unique<Services>(*this)),
      gifTimer_(clock_, [this] { parts_.gif.GifTimerTimer(); }),
      musicPlayer_(clock_, mix_, renderEndOf(request)),
      entryPlayer_(clock_, mix_, renderEndOf(request)),
      videoPlayer_(clock_, mix_, surface_, panel_),
      parts_(package_, state_, request.packageFile, *services_, surface_, gifTimer_,
             GifAnimation::LateFrames::WaitForThem),
      slideTimer_(clock_, [this] { timerFired(); }) {
  try {
    parts_.loader.assembleBackground(request.size);
  } catch (const std::exception& error) {
    throw RenderError(request.packageFile + " holds no valid package: " + error.what());
  }
  parts_.media.addSound(musicPlayer_, entryPlayer_, playlist_);
  const int itemCount = static_cast<int>(package_.items.size());
  parts_.media.addVideo(videoPlayer_, panel_, request.size, [this] { nextItemAtOnce(); });
  videoPlayer_.onRepeat = [this] { beginItem(parts_.loader.CurrentItem); };
  scheduler_ = std::make_unique<Scheduler>(ScheduleOf(package_, false), *this, slideTimer_, state_.effectSelection);
  clock_.afterEvent = [this] { settle(); };
  if (request.items) {
    wanted_ = *request.items;
  } else if (!request.seconds) {
    for (int i = 0; i < itemCount; ++i) wanted_ += isFlash(package_, i) ? 0 : 1;
  }
}

RenderShow::~RenderShow() {
  clock_.afterEvent = nullptr;
  stopMedia();
}

void RenderShow::settle() {
  // A melody is copied out on a thread and starts from the Qt event queue:
  // both at the time of the event that asked for it.
  if (parts_.media.music()) parts_.media.music()->waitForCopy();
  QCoreApplication::processEvents();
}

void RenderShow::LoadImage(int index, bool desktopStart) {
  if (end_) return;
  if (isFlash(package_, index)) {
    const std::string note = "item " + std::to_string(index + 1) + " is a Flash movie, which a render leaves out";
    if (std::find(notes_.begin(), notes_.end(), note) == notes_.end()) notes_.push_back(note);
    skipNow_ = true;
    return;
  }
  if (beginItem(index)) parts_.loader.LoadImage(index, desktopStart);
}

bool RenderShow::beginItem(int index) {
  if (wanted_ > 0 && static_cast<int>(shown_.size()) >= wanted_) {
    endAt(clock_.now());
    return false;
  }
  shown_.push_back(index + 1);
  return true;
}

void RenderShow::nextItemAtOnce() {
  slideTimer_.setInterval(1);
  slideTimer_.start();
}

void RenderShow::skipIfAsked() {
  // A Flash item takes no time in a render: the next one follows at once.
  if (!skipNow_) return;
  skipNow_ = false;
  nextItemAtOnce();
}

void RenderShow::timerFired() {
  scheduler_->TimerTimer();
  skipIfAsked();
}

void RenderShow::endAt(Micros time) {
  if (!end_) end_ = time;
}

void RenderShow::start() {
  parts_.media.startMusic();
  settle();
  parts_.loader.ShowNextAtOnce = true;
  bool desktopStart = false;
  scheduler_->startShow(desktopStart, parts_.loader.ShowNextAtOnce);
  settle();
  skipIfAsked();
  // The only item of a show stays: a still picture for its display time
  // once for each item asked for; a video repeats, each pass one item.
  if (package_.items.size() == 1 && wanted_ > 0 && !parts_.loader.videoPlaying()) {
    clock_.schedule(Micros{wanted_} * scheduler_->displayIntervalMs(0) * 1000, [this] { endAt(clock_.now()); });
  }
}

void RenderShow::takeSound(Micros until) {
  if (!output_.sound) return;
  const int64_t end = SampleAt(until);
  if (end > mix_.taken()) output_.sound(mix_.take(end));
}

void RenderShow::stopMedia() {
  parts_.gif.StopGif();
  parts_.media.stop();
}

RenderSummary RenderShow::run(const std::function<bool(const RenderProgress&)>& progress) {
  start();
  const Micros limit = renderEndOf(request_).value_or(LLONG_MAX);
  // An event may carry the clock past the limit (a transition's steps move
  // it on): nothing after the limit is kept, in pictures or in sound.
  surface_.endAt(limit);
  while (!end_) {
    if (!clock_.runNext(limit)) {
      // Nothing more happens before the limit: the screen stays as it is.
      endAt(request_.seconds ? limit : clock_.now());
      break;
    }
    takeSound(std::min(clock_.now(), limit));
    if (progress && !progress({surface_.framesEmitted(), clock_.now(), static_cast<int>(shown_.size()), wanted_})) {
      endAt(clock_.now());
    }
  }
  surface_.emitFramesBefore(*end_);
  RenderSummary summary;
  summary.frames = surface_.framesEmitted();
  summary.duration = summary.frames * 1000000 / request_.fps;
  // The sound ends with the last frame.
  if (output_.sound) {
    const int64_t samples = summary.frames * kRenderSampleRate / request_.fps;
    if (samples > mix_.taken()) output_.sound(mix_.take(samples));
  }
  stopMedia();
  summary.itemsShown = shown_;
  summary.notes = notes_;
  if (progress) progress({summary.frames, summary.duration, static_cast<int>(shown_.size()), wanted_});
  return summary;
}

}  // namespace lumagrove
