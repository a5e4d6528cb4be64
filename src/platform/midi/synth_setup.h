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

// The melody has ended: the player says so, or it has passed its last event
// and the last note has faded (the player itself waits some seconds more).
bool MelodyEnded(fluid_player_t* player, fluid_synth_t* synth);

}  // namespace lumagrove
