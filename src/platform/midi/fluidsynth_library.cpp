// SPDX-License-Identifier: GPL-3.0-or-later
// The functions of libfluidsynth the MIDI player calls, opened on first use.
#include <fluidsynth.h>

#include "platform/lazy_library.h"

namespace lumagrove {

// Defines the FluidSynth C functions for settings, synthesizer, MIDI file player and audio driver,
// so that code written against fluidsynth.h calls them as usual without being linked to the
// library. Each one finds its real counterpart through fluidsynthLibrary() on its first call and
// jumps through the stored address after that. No synthesizer or player state is kept here: the
// pointers handed in and out belong to FluidSynth and its callers.
LazyLibrary& fluidsynthLibrary() {
  // C++ runs this initializer once even when two threads arrive together; the second waits until
  // the constructor is done. That matters because a show opens the media libraries on a separate
  // thread, while another may already be calling a FluidSynth function.
  static LazyLibrary library(LUMAGROVE_FLUIDSYNTH_SONAME);
  // LazyLibrary cannot be copied, so callers share this one object by reference. It declares no
  // destructor that would close the handle, so addresses already stored by the functions below
  // outlive it at exit.
  return library;
}

}  // namespace lumagrove

using lumagrove::fluidsynthLibrary;

// The parameter list and the argument list each stand in parentheses so that their commas do not
// split them into further macro arguments. They must name the same parameters in the same order:
// here (level, fun, data) follows the stored address and becomes the call forwarded(level, fun,
// data). A function without parameters passes () as its arguments, and the void ones work too,
// since C++ allows returning a void call.
LUMAGROVE_FORWARD(fluidsynthLibrary, fluid_log_function_t, fluid_set_log_function,
                  (int level, fluid_log_function_t fun, void* data), (level, fun, data))
LUMAGROVE_FORWARD(fluidsynthLibrary, fluid_settings_t*, new_fluid_settings, (void), ())
LUMAGROVE_FORWARD(fluidsynthLibrary, void, delete_fluid_settings, (fluid_settings_t * settings), (settings))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_settings_setint,
                  (fluid_settings_t * settings, const char* name, int val), (settings, name, val))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_settings_setnum,
                  (fluid_settings_t * settings, const char* name, double val), (settings, name, val))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_settings_setstr,
                  (fluid_settings_t * settings, const char* name, const char* str), (settings, name, str))
LUMAGROVE_FORWARD(fluidsynthLibrary, fluid_synth_t*, new_fluid_synth, (fluid_settings_t * settings), (settings))
LUMAGROVE_FORWARD(fluidsynthLibrary, void, delete_fluid_synth, (fluid_synth_t * synth), (synth))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_synth_sfload,
                  (fluid_synth_t * synth, const char* filename, int reset_presets), (synth, filename, reset_presets))
LUMAGROVE_FORWARD(fluidsynthLibrary, void, fluid_synth_set_gain, (fluid_synth_t * synth, float gain), (synth, gain))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_synth_all_sounds_off, (fluid_synth_t * synth, int chan), (synth, chan))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_synth_get_active_voice_count, (fluid_synth_t * synth), (synth))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_synth_write_float,
                  (fluid_synth_t * synth, int len, void* lout, int loff, int lincr, void* rout, int roff, int rincr),
                  (synth, len, lout, loff, lincr, rout, roff, rincr))
LUMAGROVE_FORWARD(fluidsynthLibrary, fluid_player_t*, new_fluid_player, (fluid_synth_t * synth), (synth))
LUMAGROVE_FORWARD(fluidsynthLibrary, void, delete_fluid_player, (fluid_player_t * player), (player))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_player_add, (fluid_player_t * player, const char* midifile),
                  (player, midifile))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_player_add_mem,
                  (fluid_player_t * player, const void* buffer, size_t length), (player, buffer, length))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_player_play, (fluid_player_t * player), (player))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_player_stop, (fluid_player_t * player), (player))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_player_get_status, (fluid_player_t * player), (player))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_player_get_current_tick, (fluid_player_t * player), (player))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_player_get_total_ticks, (fluid_player_t * player), (player))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_synth_all_notes_off, (fluid_synth_t * synth, int chan), (synth, chan))
LUMAGROVE_FORWARD(fluidsynthLibrary, void, delete_fluid_audio_driver, (fluid_audio_driver_t * driver), (driver))
LUMAGROVE_FORWARD(fluidsynthLibrary, fluid_audio_driver_t*, new_fluid_audio_driver2,
                  (fluid_settings_t * settings, fluid_audio_func_t func, void* data), (settings, func, data))
LUMAGROVE_FORWARD(fluidsynthLibrary, int, fluid_synth_process,
                  (fluid_synth_t * synth, int len, int nfx, float* fx[], int nout, float* out[]),
                  (synth, len, nfx, fx, nout, out))
