#include "platform/midi/synth_setup.h"

namespace lumagrove {

fluid_settings_t* NewSynthSettings(int sampleRate) {
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) return nullptr;
  fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  return settings;
}

bool MelodyEnd::reached(fluid_player_t* player, fluid_synth_t* synth, double playedSeconds) {
  if (fluid_player_get_status(player) != FLUID_PLAYER_PLAYING) return true;
  const int total = fluid_player_get_total_ticks(player);  // 0 until the file is read
  if (total <= 0 || fluid_player_get_current_tick(player) < total) return false;
  if (lastEventAt_ < 0) {
    lastEventAt_ = playedSeconds;
    fluid_synth_all_notes_off(synth, -1);
  }
  return fluid_synth_get_active_voice_count(synth) == 0 || playedSeconds - lastEventAt_ >= kReleaseTailSeconds;
}

}  // namespace lumagrove
