// How every mpv handle of ours starts: mpv's own configuration, terminal
// and key bindings off, idle between files, its sound where we say.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/media_player.h"

struct mpv_handle;

namespace lumagrove {

using MpvOptions = std::initializer_list<std::pair<const char*, std::string>>;

// A started handle with those options, then `own`; `audio` says where its
// sound goes: the sound device, nothing, or raw 16-bit stereo at 44.1 kHz
// appended to FOLDER/PCM_NAME.pcm. A device that cannot be opened plays on
// unheard. Throws MediaError when mpv cannot start.
mpv_handle* startMpv(MpvOptions own, const AudioOutput& audio, const std::string& pcmName);

}  // namespace lumagrove
