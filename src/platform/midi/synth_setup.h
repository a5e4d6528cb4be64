// What every use of the FluidSynth synthesizer shares: its settings, the
// sound font, and when a melody has ended.
#pragma once

#include <fluidsynth.h>

#include <string>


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
