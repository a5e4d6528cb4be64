// SPDX-License-Identifier: GPL-3.0-or-later
// What a package's sounds and videos may be, for every player and decoder
// that opens them (mpv for the show, FFmpeg for the probe and the render).
//
// A package is untrusted, and mpv and FFmpeg read some files as lists of
// other files or addresses whatever their names say: playlists, HLS and DASH
// lists, FFmpeg's concat and image-sequence demuxers, mpv's EDL, archives,
// cue sheets and discs. So a file is opened through FFmpeg's demuxers alone,
// with these containers and the file protocol only: only the bytes the
// package stores are played, nothing is fetched, no other file is opened.
#pragma once

#include <string>

namespace lumagrove {

// FFmpeg's demuxer names: ADTS AAC, AIFF, ASF (WMA, WMV), AVI, FLAC, FLV,
// Matroska (MKV, WebM), MP4 and QuickTime (M4A, M4V, MOV, 3GP), MP3, MPEG
// program and transport streams (VOB, TS, MTS, M2TS), an MPEG video
// elementary stream, Ogg (Vorbis, Opus, Theora) and WAV. Each reads its own
// bytes alone: none of them opens another file or address. MIDI goes to the
// synthesizer.
inline constexpr const char kMediaContainers[] =
    "aac,aiff,asf,avi,flac,flv,matroska,mov,mp3,mpeg,mpegts,mpegvideo,ogg,wav";

// The only protocol a media file is read through, also for whatever a
// container asks to open beside itself.
inline constexpr const char kMediaProtocols[] = "file";

// A MIDI file, by its extension: the synthesizer plays it.
bool isMidiFile(const std::string& path);

}  // namespace lumagrove
