// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/midi/synth_setup.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/media_player.h"
#include "platform/midi/midi_bounds.h"

namespace lumagrove {

// Readies what a melody needs to sound: a checked file, a synthesizer with a font loaded, a
// running player and a test for the end. MelodyBytes reads the file, unwraps and measures it, and
// turns structure errors into MediaError. Melody hands those bytes to a player bound to a
// Synthesizer, which must therefore exist first. The caller then renders block by block, bends
// each block with LimitPeaks and asks MelodyEnd whether to go on.
std::string SoundFontPath() {
  // An empty variable counts as unset. A chosen path is returned untested, so a wrong one fails
  // when the font is loaded instead of falling back to the list.
  if (const char* chosen = std::getenv("LUMAGROVE_SOUNDFONT"); chosen && *chosen) return chosen;
  for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                           "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
    if (::access(path, R_OK) == 0) return path;
  }
  return {};
}

void LimitPeaks(float* samples, int count) {
  constexpr float kKnee = 0.75f, kRoom = 1.0f - kKnee;
  for (int i = 0; i < count; ++i) {
    const float size = std::fabs(samples[i]);
    if (size <= kKnee) continue;
    // The curve leaves the knee with slope 1, so there is no step at 0.75, and tanh keeps the
    // result within 1.0: a sample of 1.0 becomes 0.75 + 0.25 * tanh(1), about 0.94.
    samples[i] = std::copysign(kKnee + kRoom * std::tanh((size - kKnee) / kRoom), samples[i]);
  }
}

fluid_settings_t* NewSynthSettings(int sampleRate) {
  fluid_set_log_function(FLUID_ERR, nullptr, nullptr);  // a device that cannot be opened: the show runs silent
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) return nullptr;
  fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
  fluid_settings_setnum(settings, "synth.gain", kSynthGain);
  // About 90 ms of sound ahead at the server (FluidSynth's 64 frames are
  // 1.5 ms: a busy machine let it run dry for seconds at item changes).
  fluid_settings_setint(settings, "audio.period-size", 4096);
  fluid_settings_setint(settings, "audio.pulseaudio.adjust-latency", 0);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  return settings;
}

namespace {

// The bytes of a file no longer than `most`; empty when it cannot be read.
std::vector<uint8_t> readSmallFile(const std::string& path, std::uintmax_t most) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // No bytes then reach the header reader, which throws, so the caller still gets a MediaError.
  if (error) return {};
  if (size > most) throw MediaError(path + ": a melody of more than " + std::to_string(most) + " bytes");
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void RequireMidiFile(const std::string& path) { (void)MelodyBytes(path); }

std::vector<uint8_t> MelodyBytes(const std::string& path) {
  if (::access(path.c_str(), R_OK) != 0) throw MediaError(path + ": not a MIDI file that can be opened");
  const std::vector<uint8_t> file = readSmallFile(path, kMidiBounds.fileBytes);
  try {
    const std::span<const uint8_t> melody = StandardMidiBytes(file);
    // Counting stops one event past the bound, at 500,001, which is enough for the next test to
    // refuse the file.
    const MidiLoad load = MeasureMidiLoad(melody, kMidiBounds.events);
    if (const auto passed = MidiBoundPassed(load, kMidiBounds)) throw MediaError(path + ": " + *passed);
    // The span points into the local buffer, so the bytes are copied out.
    return {melody.begin(), melody.end()};
  } catch (const MidiStructureError& error) {
    throw MediaError(path + ": not a MIDI file that can be played: " + error.what());
  }
}

Synthesizer::Synthesizer(int sampleRate) {
  const std::string font = SoundFontPath();
  if (font.empty()) throw MediaError("no General MIDI sound font is installed");
  settings_.reset(NewSynthSettings(sampleRate));
  if (settings_) synth_.reset(new_fluid_synth(settings_.get()));
  // Settings that failed leave synth_ null, so this one test covers every failure.
  if (!synth_ || fluid_synth_sfload(synth_.get(), font.c_str(), 1) == FLUID_FAILED) {
    throw MediaError(font + ": the sound font cannot be loaded");
  }
}

Melody::Melody(const Synthesizer& synthesizer, const std::string& path)
    : player_(new_fluid_player(synthesizer.synth())) {
  // The melody as measured, unwrapped from RIFF: the player copies the bytes.
  const std::vector<uint8_t> melody = MelodyBytes(path);
  if (!player_ || fluid_player_add_mem(player_.get(), melody.data(), melody.size()) != FLUID_OK) {
    throw MediaError(path + ": cannot be played");
  }
  fluid_player_play(player_.get());
}

bool MelodyEnd::reached(fluid_player_t* player, fluid_synth_t* synth, double playedSeconds) {
  if (fluid_player_get_status(player) != FLUID_PLAYER_PLAYING) return true;
  const int total = fluid_player_get_total_ticks(player);  // 0 until the file is read
  if (total <= 0 || fluid_player_get_current_tick(player) < total) return false;
  // Taken once: later calls keep the first time, so each melody needs a fresh MelodyEnd. With the
  // last event seen at 60 s, a held note ends the melody at the first call from 63 s on.
  if (lastEventAt_ < 0) {
    lastEventAt_ = playedSeconds;
    fluid_synth_all_notes_off(synth, -1);
  }
  return fluid_synth_get_active_voice_count(synth) == 0 || playedSeconds - lastEventAt_ >= kReleaseTailSeconds;
}

}  // namespace lumagrove
