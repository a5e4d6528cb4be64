#include "platform/mpv/mpv_options.h"

#include <mpv/client.h>

#include <filesystem>

namespace lumagrove {

// The desktop's sound servers and ALSA, in mpv's own order of preference.
// SDL's output, which mpv would try next on a machine without them, is left
// out: setting SDL up inside our process was seen to crash it now and then.
constexpr const char* kDeviceOutputs = "pipewire,pulse,alsa,jack";

void setMpvOption(mpv_handle* mpv, const char* name, const std::string& value) {
  mpv_set_option_string(mpv, name, value.c_str());
}

void setMpvAudioOutput(mpv_handle* mpv, const AudioOutput& output, const std::string& pcmName) {
  setMpvOption(mpv, "audio-fallback-to-null", "yes");
  switch (output.kind) {
    case AudioOutput::Kind::Device: setMpvOption(mpv, "ao", kDeviceOutputs); break;
    case AudioOutput::Kind::Null: setMpvOption(mpv, "ao", "null"); break;
    case AudioOutput::Kind::File:
      setMpvOption(mpv, "ao", "pcm");
      setMpvOption(mpv, "ao-pcm-file", (std::filesystem::path(output.folder) / (pcmName + ".pcm")).string());
      setMpvOption(mpv, "ao-pcm-append", "yes");
      setMpvOption(mpv, "ao-pcm-waveheader", "no");
      setMpvOption(mpv, "audio-format", "s16");
      setMpvOption(mpv, "audio-samplerate", "44100");
      setMpvOption(mpv, "audio-channels", "stereo");
      break;
  }
}

}  // namespace lumagrove
