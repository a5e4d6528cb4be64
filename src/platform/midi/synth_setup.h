// SPDX-License-Identifier: GPL-3.0-or-later
// What every use of the FluidSynth synthesizer shares: its settings, the
// sound font, and when a melody has ended.
#pragma once

#include <fluidsynth.h>

#include <memory>
#include <string>
#include <vector>

namespace lumagrove {

// The sound font: LUMAGROVE_SOUNDFONT, else TimGM6mb (Debian's
// timgm6mb-soundfont, whose level kSynthGain is set for), else Debian's
// default General MIDI font or FluidR3; empty when there is none.
std::string SoundFontPath();

// The synthesizer's gain: General MIDI files played with TimGM6mb at
// FluidSynth's own gain (0.2) sound some 15 dB quieter than ordinary music
// files; this brings them near, LimitPeaks keeping their peaks in range.
inline constexpr float kSynthGain = 0.8f;

// Settings at `sampleRate` and kSynthGain, one core, the player timed by the
// samples rendered (so that a melody written at once is the melody heard),
// a sound server's buffer long enough that a busy machine does not starve
// it, and FluidSynth's own messages silenced.
fluid_settings_t* NewSynthSettings(int sampleRate);

// Throws MediaError unless `path` is a MIDI file that can be read and stays
// within kMidiBounds (midi_bounds.h): a melody the synthesizer would be held
// by is refused before it is given one. A RIFF MIDI file (.rmi) is read by
// the Standard MIDI File it wraps.
void RequireMidiFile(const std::string& path);
// The Standard MIDI File `path` holds, checked as RequireMidiFile checks it.
std::vector<uint8_t> MelodyBytes(const std::string& path);

// The synthesizer with the sound font loaded, on the shared settings; what
// plays it must have stopped before it goes. Throws MediaError when there is
// no sound font or it cannot be loaded.
class Synthesizer {
 public:
  explicit Synthesizer(int sampleRate);
  fluid_settings_t* settings() const { return settings_.get(); }
  fluid_synth_t* synth() const { return synth_.get(); }

 private:
  struct SettingsFreer {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
  };
  struct SynthFreer {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
  };
  std::unique_ptr<fluid_settings_t, SettingsFreer> settings_;
  std::unique_ptr<fluid_synth_t, SynthFreer> synth_;  // declared after the settings: freed before them
};

// One melody played on a synthesizer from its start, stopped and freed with
// this. Throws MediaError when the file cannot be played.
class Melody {
 public:
  Melody(const Synthesizer& synthesizer, const std::string& path);
  fluid_player_t* player() const { return player_.get(); }

 private:
  struct PlayerFreer {
    void operator()(fluid_player_t* player) const {
      fluid_player_stop(player);
      delete_fluid_player(player);
    }
  };
  std::unique_ptr<fluid_player_t, PlayerFreer> player_;
};

// Peaks above three quarters of full scale bent smoothly under it, so that
// the louder gain never clips: what lies below is left as it is.
void LimitPeaks(float* samples, int count);

// Whether a melody has ended, asked again and again while it plays: the
// player says so, or it has passed its file's last event and the last note
// has faded (the player itself would wait some seconds more). Notes still
// sounding at the last event are let go then, and given
// kReleaseTailSeconds at most: a note never released, or held by the
// sustain pedal, cannot keep a melody going past the end of its file.
class MelodyEnd {
 public:
  static constexpr double kReleaseTailSeconds = 3;

  // `playedSeconds`: how long the melody has played, by the clock it is
  // synthesized on.
  bool reached(fluid_player_t* player, fluid_synth_t* synth, double playedSeconds);

 private:
  double lastEventAt_ = -1;  // when the last event had passed; -1 before
};

}  // namespace lumagrove
