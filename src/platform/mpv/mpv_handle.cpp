// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mpv/mpv_handle.h"

#include <mpv/client.h>

#include <QMetaObject>
#include <filesystem>
#include <utility>

#include "platform/media_formats.h"
#include "platform/sound_libraries.h"

namespace lumagrove {
namespace {

// Every handle of ours plays a package's file and nothing else. mpv would
// otherwise read the user's configuration and scripts, take keys, run
// yt-dlp on addresses, follow playlists, EDL files, archives and cue
// sheets inside a file to other files or the network, and look for
// subtitles, sound tracks and cover art beside it. The demuxer is FFmpeg's
// alone, with the containers and the protocol of media_formats.h; the
// others are switched off besides, in case a file reaches them anyway.
const std::string kLavfOptions = std::string("protocol_whitelist=") + kMediaProtocols + ",format_whitelist=[" +
                                 kMediaContainers + "]";
const std::pair<const char*, std::string> kSharedOptions[] = {
    {"config", "no"},                  // no configuration files
    {"load-scripts", "no"},            // no scripts of the user's or mpv's own
    {"ytdl", "no"},                    // never yt-dlp
    {"osc", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"terminal", "no"},
    {"input-default-bindings", "no"},  // no keys of mpv's own
    {"input-vo-keyboard", "no"},
    {"resume-playback", "no"},         // no files of remembered places read or written
    {"save-position-on-quit", "no"},
    {"demuxer", "lavf"},               // not mpv's playlist, EDL, mf, cue, archive or disc demuxers
    {"audio-demuxer", "lavf"},
    {"sub-demuxer", "lavf"},
    {"demuxer-lavf-o", kLavfOptions},
    {"access-references", "no"},       // a container opens nothing beside itself
    {"load-unsafe-playlists", "no"},
    {"autoload-files", "no"},          // nothing looked for beside the file
    {"sub-auto", "no"},
    {"audio-file-auto", "no"},
    {"cover-art-auto", "no"},
    {"idle", "yes"},                   // the handle waits between files
};

// The desktop's sound servers and ALSA, in mpv's own order of preference.
// SDL's output, which mpv would try next on a machine without them, is left
// out: setting SDL up inside our process was seen to crash it now and then.
constexpr const char* kDeviceOutputs = "pipewire,pulse,alsa,jack";

void setOption(mpv_handle* mpv, const char* name, const std::string& value) {
  if (mpv_set_option_string(mpv, name, value.c_str()) < 0) {
    throw MediaError(std::string("mpv refuses its option ") + name + "=" + value);
  }
}

void setOptions(mpv_handle* mpv, MpvOptions options) {
  for (const auto& [name, value] : options) setOption(mpv, name, value);
}

void setAudioOutput(mpv_handle* mpv, const AudioOutput& output, const std::string& pcmName) {
  setOptions(mpv, {{"audio-fallback-to-null", "yes"}});
  switch (output.kind) {
    case AudioOutput::Kind::Device: setOptions(mpv, {{"ao", kDeviceOutputs}}); break;
    case AudioOutput::Kind::Null: setOptions(mpv, {{"ao", "null"}}); break;
    case AudioOutput::Kind::File:
      setOptions(mpv, {{"ao", "pcm"},
                       {"ao-pcm-file", (std::filesystem::path(output.folder) / (pcmName + ".pcm")).string()},
                       {"ao-pcm-append", "yes"},
                       {"ao-pcm-waveheader", "no"},
                       {"audio-format", "s16"},
                       {"audio-samplerate", "44100"},
                       {"audio-channels", "stereo"}});
      break;
  }
}

mpv_handle* startMpv(MpvOptions own, const AudioOutput& audio, const std::string& pcmName) {
  mpv_handle* mpv = mpv_create();
  if (!mpv) throw MediaError("mpv cannot be started");
  QuietSoundLibraries();
  try {
    for (const auto& [name, value] : kSharedOptions) setOption(mpv, name, value);
    setOptions(mpv, own);
    setAudioOutput(mpv, audio, pcmName);
    if (mpv_initialize(mpv) < 0) throw MediaError("mpv cannot be started");
  } catch (...) {
    mpv_terminate_destroy(mpv);
    throw;
  }
  return mpv;
}

int64_t entryOf(const mpv_node& result) {
  if (result.format != MPV_FORMAT_NODE_MAP) return 0;
  for (int i = 0; i < result.u.list->num; ++i) {
    if (std::string_view(result.u.list->keys[i]) == "playlist_entry_id") return result.u.list->values[i].u.int64;
  }
  return 0;
}

}  // namespace

NotifyValue NotifyValueOfEndReason(int reason) {
  switch (reason) {
    case MPV_END_FILE_REASON_EOF: return NotifyValue::Successful;
    case MPV_END_FILE_REASON_STOP:
    case MPV_END_FILE_REASON_QUIT: return NotifyValue::Aborted;
    default: return NotifyValue::Failure;
  }
}

MpvHandle::MpvHandle(MpvOptions own, const AudioOutput& audio, const std::string& pcmName, EndHandler onEnd)
    : mpv_(startMpv(own, audio, pcmName)), onEnd_(std::move(onEnd)) {
  mpv_set_wakeup_callback(
      mpv_,
      [](void* context) {
        auto* handle = static_cast<MpvHandle*>(context);
        QMetaObject::invokeMethod(&handle->relay_, [handle] { handle->drainEvents(); }, Qt::QueuedConnection);
      },
      this);
}

MpvHandle::~MpvHandle() {
  mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
  mpv_terminate_destroy(mpv_);
}

namespace {

// mpv's playlist entry for `path`, loaded as `how` ("replace", "append").
int64_t loadFile(mpv_handle* mpv, const std::string& path, const char* how) {
  const char* command[] = {"loadfile", path.c_str(), how, nullptr};
  mpv_node result;
  if (mpv_command_ret(mpv, command, &result) < 0) throw MediaError(path + ": cannot be played");
  const int64_t entry = entryOf(result);
  mpv_free_node_contents(&result);
  return entry;
}

}  // namespace

void MpvHandle::play(const std::string& path) {
  queuedEntry_ = 0;
  activeEntry_ = loadFile(mpv_, path, "replace");
}

void MpvHandle::queue(const std::string& path) {
  queuedEntry_ = loadFile(mpv_, path, "append");
  queuedPath_ = path;
}

void MpvHandle::stop() {
  activeEntry_ = 0;  // what ends now is no longer anybody's business
  queuedEntry_ = 0;
  const char* command[] = {"stop", nullptr};
  mpv_command(mpv_, command);
}

void MpvHandle::setProperty(const char* name, const std::string& value) {
  mpv_set_property_string(mpv_, name, value.c_str());
}

void MpvHandle::drainEvents() {
  for (;;) {
    mpv_event* event = mpv_wait_event(mpv_, 0);
    if (event->event_id == MPV_EVENT_NONE) return;
    if (event->event_id != MPV_EVENT_END_FILE) continue;
    const auto* end = static_cast<const mpv_event_end_file*>(event->data);
    if (activeEntry_ == 0 || end->playlist_entry_id != activeEntry_) continue;
    const NotifyValue value = NotifyValueOfEndReason(end->reason);
    if (queuedEntry_ != 0 && value == NotifyValue::Successful) {
      // mpv goes on to the entry queued: it is the play that reports now.
      activeEntry_ = std::exchange(queuedEntry_, 0);
      if (onEnd_) onEnd_(value, &queuedPath_);
      continue;
    }
    if (queuedEntry_ != 0) stop();  // nothing queued outlives a play that failed
    activeEntry_ = 0;
    if (onEnd_) onEnd_(value, nullptr);
  }
}

}  // namespace lumagrove
