// SPDX-License-Identifier: GPL-3.0-or-later
// What a file is, told by how its bytes begin: lumapack links no picture or
// media library, so it checks a folder's pictures and warns of a sound or
// clip its players would refuse without decoding them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumagrove::lumapack {

// The most bytes of a file's start that the signatures look at.
inline constexpr std::size_t kSignatureBytes = 200;

// The first kSignatureBytes bytes of `file` (fewer when it is shorter; none
// when it cannot be read).
std::string FileStart(const std::filesystem::path& file);

// For a picture, GIF or Flash movie extension (any case) whose file does
// not begin as every file of that kind does: the kind, as the skipped list
// names it ("JPEG picture"). None when `start` fits, and for extensions
// whose containers vary (videos, music).
std::optional<std::string_view> KindNotBegunAs(std::string_view extension, std::string_view start);

// True when `start` (a file's first bytes, up to kSignatureBytes) begins as
// one of the containers every player and reader accepts (ADTS AAC, AIFF,
// ASF, AVI, FLAC, FLV, Matroska, MP4 and QuickTime, MP3, MPEG program and
// transport streams, an MPEG video stream, Ogg, WAV) or as a MIDI file.
bool InPlayableContainer(std::string_view start);

}  // namespace lumagrove::lumapack
