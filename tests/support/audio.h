// SPDX-License-Identifier: GPL-3.0-or-later
// Sound files made for tests, and what a player wrote out: raw 16-bit stereo
// samples at 44100 Hz.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumagrove::testing {

// A sine tone of `hz` lasting `seconds`: written directly as a WAV file, or
// through ffmpeg for any other extension (mp3, ogg, flac).
void writeTone(const std::filesystem::path& path, double hz, double seconds);

// A type 0 MIDI file of `notes` (MIDI note numbers) of `noteSeconds` each,
// one after another, on a piano.
void writeMidi(const std::filesystem::path& path, const std::vector<int>& notes, double noteSeconds);
// A type 0 MIDI file of one organ note that is never released: the file
// ends `seconds` after the note started, with the note still held.
void writeHeldMidi(const std::filesystem::path& path, double seconds);

// Runs a program with its arguments and waits for it; its exit status.
int runProgram(const std::vector<std::string>& arguments);

// What a stretch of samples sounds like: silence, one of the tones asked
// about, or another sound.
struct Sounding {
  double hz;       // the tone heard; 0 for silence, -1 for another sound
  double seconds;  // how long
};

// The samples of a raw file cut into the runs of what they sound like;
// `tones` are the frequencies to tell apart (within 3 %).
std::vector<Sounding> soundings(const std::filesystem::path& rawFile, const std::vector<double>& tones);

// The sounds heard, in order, as text: "440 660 other silence 880"; runs
// shorter than `shortest` seconds are left out and their neighbours joined.
std::string describe(const std::vector<Sounding>& runs, double shortest = 0.1);
// How long the runs described as `sound` ("440", "other") last together.
double secondsOf(const std::vector<Sounding>& runs, const std::string& sound, double shortest = 0.1);

}  // namespace lumagrove::testing
