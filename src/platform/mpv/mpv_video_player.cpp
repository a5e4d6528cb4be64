// Videos through mpv, drawn into a window of ours by mpv's X11 output:
// plain shared-memory images that need no GPU, scaled by mpv to fill the
// window to its edges.
#include <mpv/client.h>

#include <QMetaObject>
#include <QObject>
#include <cstdlib>

#include "platform/mpv/mpv_options.h"
#include "platform/video_player.h"
#include "platform/video_probe.h"

namespace lumagrove {
namespace {

// mpv's X11 output unless LUMAGROVE_VIDEO_OUTPUT names another.
std::string videoOutput() {
  const char* output = std::getenv("LUMAGROVE_VIDEO_OUTPUT");
  return output && *output ? output : "x11";
}

class MpvVideoPlayer final : public VideoPlayer {
 public:
  MpvVideoPlayer()
      : mpv_(startMpv({{"keep-open", "no"},
                       {"input-vo-keyboard", "no"},
                       {"input-cursor", "no"},
                       {"cursor-autohide", "no"},
                       {"osc", "no"},
                       {"osd-level", "0"},
                       {"keepaspect", "no"},  // the panel is the video's shape already: fill it
                       {"vo", videoOutput()}},
                      AudioOutput::fromEnvironment(), "video")) {
    mpv_set_wakeup_callback(
        mpv_,
        [](void* context) {
          auto* player = static_cast<MpvVideoPlayer*>(context);
          QMetaObject::invokeMethod(&player->relay_, [player] { player->drainEvents(); }, Qt::QueuedConnection);
        },
        this);
  }

  ~MpvVideoPlayer() override {
    mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
    mpv_terminate_destroy(mpv_);
  }

  QSize pictureSize(const std::string& path) override { return ProbeVideoSize(path); }

  void play(const std::string& path, unsigned long window, bool repeat) override {
    close();
    int64_t wid = static_cast<int64_t>(window);
    mpv_set_property(mpv_, "wid", MPV_FORMAT_INT64, &wid);
    mpv_set_property_string(mpv_, "loop-file", repeat ? "inf" : "no");
    const char* command[] = {"loadfile", path.c_str(), "replace", nullptr};
    mpv_node result;
    if (mpv_command_ret(mpv_, command, &result) < 0) throw MediaError(path + ": cannot be played");
    activeEntry_ = entryOf(result);
    mpv_free_node_contents(&result);
  }

  void close() override {
    activeEntry_ = 0;
    const char* command[] = {"stop", nullptr};
    mpv_command(mpv_, command);
  }

  void setMuted(bool muted) override { mpv_set_property_string(mpv_, "mute", muted ? "yes" : "no"); }

 private:
  static int64_t entryOf(const mpv_node& result) {
    if (result.format != MPV_FORMAT_NODE_MAP) return 0;
    for (int i = 0; i < result.u.list->num; ++i) {
      if (std::string_view(result.u.list->keys[i]) == "playlist_entry_id") return result.u.list->values[i].u.int64;
    }
    return 0;
  }

  void drainEvents() {
    for (;;) {
      mpv_event* event = mpv_wait_event(mpv_, 0);
      if (event->event_id == MPV_EVENT_NONE) return;
      if (activeEntry_ == 0) continue;
      if (event->event_id == MPV_EVENT_END_FILE) {
        const auto* end = static_cast<const mpv_event_end_file*>(event->data);
        if (end->playlist_entry_id != activeEntry_) continue;
        activeEntry_ = 0;
        const NotifyValue value = end->reason == MPV_END_FILE_REASON_EOF     ? NotifyValue::Successful
                                  : end->reason == MPV_END_FILE_REASON_STOP ? NotifyValue::Aborted
                                  : end->reason == MPV_END_FILE_REASON_ERROR ? NotifyValue::Failure
                                                                            : NotifyValue::Superseded;
        if (onEnd) onEnd(value);
      }
    }
  }

  mpv_handle* mpv_;
  QObject relay_;
  int64_t activeEntry_ = 0;
};

}  // namespace

std::unique_ptr<VideoPlayer> makeVideoPlayer() { return std::make_unique<MpvVideoPlayer>(); }

}  // namespace lumagrove
