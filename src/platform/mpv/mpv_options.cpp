#include "platform/mpv/mpv_options.h"

#include <mpv/client.h>

#include <filesystem>

namespace lumagrove {
namespace {

// The desktop's sound servers and ALSA, in mpv's own order of preference.
// SDL's output, which mpv would try next on a machine without them, is left
// out: setting SDL up inside our process was seen to crash it now and then.
constexpr const char* kDeviceOutputs = "pipewire,pulse,alsa,jack";

void setOptions(mpv_handle* mpv, MpvOptions options) {
  for (const auto& [name, value] : options) mpv_set_option_string(mpv, name, value.c_str());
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

}  // namespace

mpv_handle* startMpv(MpvOptions own, const AudioOutput& audio, const std::string& pcmName) {
  mpv_handle* mpv = mpv_create();
  if (!mpv) throw MediaError("mpv cannot be started");
  setOptions(mpv, {{"config", "no"}, {"terminal", "no"}, {"idle", "yes"}, {"input-default-bindings", "no"}});
  setOptions(mpv, own);
  setAudioOutput(mpv, audio, pcmName);
  if (mpv_initialize(mpv) < 0) {
    mpv_terminate_destroy(mpv);
    throw MediaError("mpv cannot be started");
  }
  return mpv;
}

}  // namespace lumagrove
