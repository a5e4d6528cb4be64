// Options every mpv handle of ours shares: where its sound goes.
#pragma once

#include <string>

#include "platform/media_player.h"

struct mpv_handle;

namespace lumagrove {

void setMpvOption(mpv_handle* mpv, const char* name, const std::string& value);

// The sound device, nothing, or raw 16-bit stereo at 44.1 kHz appended to
// FOLDER/PCM_NAME.pcm. A device that cannot be opened plays on unheard.
void setMpvAudioOutput(mpv_handle* mpv, const AudioOutput& output, const std::string& pcmName);

}  // namespace lumagrove
