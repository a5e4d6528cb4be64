// A MIDI melody synthesized offline, as fast as the synthesizer goes, with
// the sound font and settings the show's MIDI player uses.
#include <fluidsynth.h>
#include <unistd.h>

#include <memory>

#include "platform/media_player.h"
#include "platform/midi/midi_player.h"
#include "platform/midi/synth_setup.h"
#include "platform/sound_file.h"

namespace lumagrove {
namespace {

constexpr int kBlockFrames = 1024;
// A melody that never ends (a player looping on its own) is cut here, as
// long sounds from other files are.
constexpr int64_t kLongestMelodySeconds = 15 * 60;

struct SettingsFreer {
  void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthFreer {
  void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};
struct PlayerFreer {
  void operator()(fluid_player_t* player) const {
    fluid_player_stop(player);
    delete_fluid_player(player);
  }
};

}  // namespace

StereoSamples SynthesizeMidiFile(const std::string& path, int sampleRate) {
  if (::access(path.c_str(), R_OK) != 0 || !fluid_is_midifile(path.c_str())) {
    throw MediaError(path + ": not a MIDI file that can be opened");
  }
  const std::string font = SoundFontPath();
  if (font.empty()) throw MediaError("no General MIDI sound font is installed");
  std::unique_ptr<fluid_settings_t, SettingsFreer> settings(NewSynthSettings(sampleRate));
  if (!settings) throw MediaError("the synthesizer cannot be set up");
  std::unique_ptr<fluid_synth_t, SynthFreer> synth(new_fluid_synth(settings.get()));
  if (!synth || fluid_synth_sfload(synth.get(), font.c_str(), 1) == FLUID_FAILED) {
    throw MediaError(font + ": the sound font cannot be loaded");
  }
  // Declared after the synthesizer: freed before it.
  std::unique_ptr<fluid_player_t, PlayerFreer> player(new_fluid_player(synth.get()));
  if (!player || fluid_player_add(player.get(), path.c_str()) != FLUID_OK) throw MediaError(path + ": cannot be played");
  fluid_player_play(player.get());
  StereoSamples samples;
  const std::size_t longest = static_cast<std::size_t>(kLongestMelodySeconds * sampleRate * 2);
  MelodyEnd end;
  while (!end.reached(player.get(), synth.get(), static_cast<double>(samples.size() / 2) / sampleRate) &&
         samples.size() < longest) {
    const std::size_t at = samples.size();
    samples.resize(at + 2 * kBlockFrames);
    float* block = samples.data() + at;
    fluid_synth_write_float(synth.get(), kBlockFrames, block, 0, 2, block, 1, 2);
    LimitPeaks(block, 2 * kBlockFrames);
  }
  return samples;
}

}  // namespace lumagrove
