// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a sound or video file is in a container the show's players take,
// told by how its bytes begin: lumapack links no media library, so it warns
// of a file its players would refuse without opening it.
#pragma once

#include <string_view>

namespace lumagrove::lumapack {

// The most bytes of a file's start that the signatures look at.
inline constexpr std::size_t kSignatureBytes = 200;

// True when `start` (a file's first bytes, up to kSignatureBytes) begins as
// one of the containers every player and reader accepts (ADTS AAC, AIFF,
// ASF, AVI, FLAC, FLV, Matroska, MP4 and QuickTime, MP3, MPEG program and
// transport streams, an MPEG video stream, Ogg, WAV) or as a MIDI file.
bool InPlayableContainer(std::string_view start);

}  // namespace lumagrove::lumapack
