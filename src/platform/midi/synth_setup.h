// What every use of the FluidSynth synthesizer shares: its settings, the
// sound font, and when a melody has ended.
#pragma once

#include <fluidsynth.h>

#include <string>

namespace lumagrove {

// Settings at `sampleRate`, one core, the player timed by the samples
// rendered (so that a melody written at once is the melody heard), and
// FluidSynth's own messages silenced.
fluid_settings_t* NewSynthSettings(int sampleRate);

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
