// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI files through the FluidSynth synthesizer and a General MIDI sound
// font, behind the media player interface.
#pragma once

#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/media_player.h"
#include "platform/midi/synth_setup.h"

namespace lumagrove {

class MidiPlayer final : public MediaPlayer {
 public:
  MidiPlayer(const std::string& name, const AudioOutput& output);
  ~MidiPlayer() override;

  void open() override;
  void play() override;
  void close() override;
  void setVolume(int percent) override;

 private:
  void ensureSynth();
  void startOutput();
  void stopOutput();
  void pace();
  void renderToFile();
  void pollEnd();
  static int playInto(void* player, int length, int effectCount, float** effects, int outputs, float** out);
  void endOfMelody();

  std::string name_;
  AudioOutput output_;
  std::unique_ptr<Synthesizer> synthesizer_;
  std::unique_ptr<Melody> melody_;  // while a melody plays
  fluid_audio_driver_t* driver_ = nullptr;
  // Without a sound device the synthesizer is paced by a thread of its own,
  // woken from its wait when the melody stops.
  std::thread pacer_;
  std::mutex paceLock_;
  std::condition_variable paceWake_;
  bool pacing_ = false;  // under paceLock_
  QTimer endPoll_;
  MelodyEnd end_;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace lumagrove
