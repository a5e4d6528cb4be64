#include "platform/mpv/mpv_player.h"

#include <mpv/client.h>
#include <unistd.h>

#include <QMetaObject>
#include <filesystem>

#include "platform/mpv/mpv_options.h"

namespace lumagrove {
namespace {

NotifyValue valueOf(mpv_end_file_reason reason) {
  switch (reason) {
    case MPV_END_FILE_REASON_EOF: return NotifyValue::Successful;
    case MPV_END_FILE_REASON_STOP: return NotifyValue::Aborted;
    case MPV_END_FILE_REASON_QUIT:
    case MPV_END_FILE_REASON_REDIRECT: return NotifyValue::Superseded;
    case MPV_END_FILE_REASON_ERROR: break;
  }
  return NotifyValue::Failure;
}

}  // namespace

MpvPlayer::MpvPlayer(const std::string& name, const AudioOutput& output)
    : mpv_(startMpv({{"vid", "no"}, {"audio-display", "no"}, {"audio-client-name", "lumasaver"}}, output, name)) {
  mpv_set_wakeup_callback(
      mpv_,
      [](void* context) {
        auto* player = static_cast<MpvPlayer*>(context);
        QMetaObject::invokeMethod(&player->relay_, [player] { player->drainEvents(); }, Qt::QueuedConnection);
      },
      this);
}

MpvPlayer::~MpvPlayer() {
  mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
  mpv_terminate_destroy(mpv_);
}

void MpvPlayer::open() {
  if (::access(fileName().c_str(), R_OK) != 0 || !std::filesystem::is_regular_file(fileName())) {
    throw MediaError(fileName() + ": cannot be opened");
  }
}

void MpvPlayer::play() {
  const char* command[] = {"loadfile", fileName().c_str(), "replace", nullptr};
  mpv_node result;
  if (mpv_command_ret(mpv_, command, &result) < 0) throw MediaError(fileName() + ": cannot be played");
  activeEntry_ = 0;
  if (result.format == MPV_FORMAT_NODE_MAP) {
    for (int i = 0; i < result.u.list->num; ++i) {
      if (std::string_view(result.u.list->keys[i]) == "playlist_entry_id") activeEntry_ = result.u.list->values[i].u.int64;
    }
  }
  mpv_free_node_contents(&result);
}

void MpvPlayer::close() {
  activeEntry_ = 0;  // what ends now is no longer anybody's business
  const char* command[] = {"stop", nullptr};
  mpv_command(mpv_, command);
}

void MpvPlayer::setVolume(int percent) {
  double volume = percent;
  mpv_set_property(mpv_, "volume", MPV_FORMAT_DOUBLE, &volume);
}

void MpvPlayer::drainEvents() {
  for (;;) {
    mpv_event* event = mpv_wait_event(mpv_, 0);
    if (event->event_id == MPV_EVENT_NONE) return;
    if (event->event_id != MPV_EVENT_END_FILE) continue;
    const auto* end = static_cast<const mpv_event_end_file*>(event->data);
    if (activeEntry_ == 0 || end->playlist_entry_id != activeEntry_) continue;
    activeEntry_ = 0;
    notify(valueOf(static_cast<mpv_end_file_reason>(end->reason)));
  }
}

}  // namespace lumagrove
