// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>

// Makes sound files with known content and turns a player's raw output back into a list of tones,
// so a test can compare what was heard with what was asked for. WAV and MIDI files are written
// byte by byte, and other formats go through ffmpeg. In the other direction, soundings() labels
// fixed windows of samples and merges equal neighbours into runs. describe() and secondsOf() then
// drop the short runs through the same joined() step, so both see the same sequence.
extern char** environ;

namespace lumagrove::testing {
namespace {

constexpr int kRate = 44100;

// Low byte first, as WAV needs. A negative sample keeps its two's complement bits: -2 is written
// as FE FF.
void put16(std::ofstream& out, int value) { out.put(char(value & 0xFF)).put(char((value >> 8) & 0xFF)); }
void put32(std::ofstream& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.put(char((value >> (8 * i)) & 0xFF));
}

void writeWav(const std::filesystem::path& path, double hz, double seconds) {
  const uint32_t samples = static_cast<uint32_t>(seconds * kRate);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size counts everything after this field: 36 bytes of headers plus two bytes a sample.
  // Half a second is 22050 samples, so 44136 here and 44100 for the data chunk.
  put32(out, 36 + samples * 2);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, samples * 2);
  for (uint32_t i = 0; i < samples; ++i) put16(out, static_cast<int>(std::lround(12000 * std::sin(2 * M_PI * hz * i / kRate))));
}

// A variable-length quantity of a MIDI file.
void putVarLength(std::vector<uint8_t>& out, uint32_t value) {
  // Five groups of seven bits are enough for 32 bits. They are collected lowest first and written
  // in reverse, with the top bit set on all but the last: 192 gives 0x40 and 1, written as 81 40.
  uint8_t bytes[5];
  int count = 0;
  do {
    bytes[count++] = value & 0x7F;
    value >>= 7;
  } while (value);
  while (count--) out.push_back(bytes[count] | (count ? 0x80 : 0));
}

constexpr int kMidiDivision = 96;  // ticks a quarter note; at 120 beats a minute a quarter is 0.5 s

// A MIDI file of one track: `track`'s events, then the end of the track.
void writeMidiTrack(const std::filesystem::path& path, std::vector<uint8_t> track) {
  // Only the event itself is added, without a delta time, so `track` must already end with one. It
  // goes in before the length is written, so the length counts it.
  track.insert(track.end(), {0xFF, 0x2F, 0x00});
  std::ofstream out(path, std::ios::binary);
  out.write("MThd", 4);
  for (int b : {0, 0, 0, 6, 0, 0, 0, 1, 0, kMidiDivision}) out.put(char(b));
  out.write("MTrk", 4);
  for (int shift : {24, 16, 8, 0}) out.put(char((track.size() >> shift) & 0xFF));
  out.write(reinterpret_cast<const char*>(track.data()), static_cast<std::streamsize>(track.size()));
}

}  // namespace

int runProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  // The pointers refer into `arguments`, which outlives the spawn. The list must hold at least the
  // program's name, as argv[0] is what is looked up in PATH.
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // -1 stands for a program that did not start or did not exit by itself, such as one ended by a
  // signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeTone(const std::filesystem::path& path, double hz, double seconds) {
  if (path.extension() == ".wav") return writeWav(path, hz, seconds);
  const std::string source = "sine=f=" + std::to_string(hz) + ":d=" + std::to_string(seconds);
  if (runProgram({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source, path.string()}) != 0) {
    throw std::runtime_error("ffmpeg could not write " + path.string());
  }
}

void writeMidi(const std::filesystem::path& path, const std::vector<int>& notes, double noteSeconds) {
  // 96 ticks last 0.5 s, so a note of 0.25 s gets 48 ticks. Fractions of a tick are cut off.
  const uint32_t ticks = static_cast<uint32_t>(noteSeconds / 0.5 * kMidiDivision);
  std::vector<uint8_t> track;
  for (int note : notes) {
    putVarLength(track, 0);
    track.insert(track.end(), {0x90, uint8_t(note), 100});
    putVarLength(track, ticks);
    track.insert(track.end(), {0x80, uint8_t(note), 0});
  }
  // The delta time that writeMidiTrack expects before the end of the track.
  putVarLength(track, 0);
  writeMidiTrack(path, track);
}

void writeHeldMidi(const std::filesystem::path& path, double seconds) {
  std::vector<uint8_t> track = {0x00, 0xC0, 19, 0x00, 0x90, 60, 100};  // a church organ, middle C
  // This delay belongs to the end of the track, which is what keeps the note held for `seconds`.
  putVarLength(track, static_cast<uint32_t>(seconds / 0.5 * kMidiDivision));
  writeMidiTrack(path, track);
}

std::vector<Sounding> soundings(const std::filesystem::path& rawFile, const std::vector<double>& tones) {
  std::ifstream in(rawFile, std::ios::binary);
  std::vector<int16_t> left;
  // Only the left channel is judged.
  int16_t frame[2];
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
  constexpr std::size_t kWindow = 2205;  // 50 ms
  std::vector<Sounding> runs;
  // An incomplete window at the end is left out.
  for (std::size_t start = 0; start + kWindow <= left.size(); start += kWindow) {
    double energy = 0;
    int crossings = 0;
    for (std::size_t i = start; i < start + kWindow; ++i) {
      energy += double(left[i]) * left[i];
      if (i > start && (left[i - 1] < 0) != (left[i] < 0)) ++crossings;
    }
    double hz = 0;
    if (std::sqrt(energy / kWindow) > 300) {
      // A sine crosses zero twice a cycle: 44 crossings in 0.05 s are 22 cycles, so 440 Hz. One
      // crossing more or less shifts the result by 10 Hz, which at 440 Hz is within the 3 % (13.2
      // Hz).
      const double heard = crossings / 2.0 / (double(kWindow) / kRate);
      hz = -1;
      for (double tone : tones) {
        if (std::abs(heard - tone) < tone * 0.03) hz = tone;
      }
    }
    // Exact comparison works because hz is 0, -1 or a value copied from `tones`, never the
    // measured frequency.
    if (!runs.empty() && runs.back().hz == hz) {
      runs.back().seconds += double(kWindow) / kRate;
    } else {
      runs.push_back({hz, double(kWindow) / kRate});
    }
  }
  return runs;
}

namespace {

std::vector<Sounding> joined(const std::vector<Sounding>& runs, double shortest) {
  std::vector<Sounding> kept;
  for (const auto& run : runs) {
    // Short runs go first and neighbours are joined after: 440 for 1 s, a 0.05 s click, then 440
    // for 1 s become one run of 2 s. The dropped time is not added.
    if (run.seconds < shortest) continue;
    if (!kept.empty() && kept.back().hz == run.hz) {
      kept.back().seconds += run.seconds;
    } else {
      kept.push_back(run);
    }
  }
  return kept;
}

std::string nameOf(double hz) {
  if (hz == 0) return "silence";
  if (hz < 0) return "other";
  return std::to_string(static_cast<int>(std::lround(hz)));
}

}  // namespace

std::string describe(const std::vector<Sounding>& runs, double shortest) {
  std::string text;
  for (const auto& run : joined(runs, shortest)) text += (text.empty() ? "" : " ") + nameOf(run.hz);
  return text;
}

double secondsOf(const std::vector<Sounding>& runs, const std::string& sound, double shortest) {
  double seconds = 0;
  for (const auto& run : joined(runs, shortest)) {
    if (nameOf(run.hz) == sound) seconds += run.seconds;
  }
  return seconds;
}

}  // namespace lumagrove::testing
