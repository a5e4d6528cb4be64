// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/midi/midi_player.h"

#include <fluidsynth.h>

#include <QMetaObject>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/midi/synth_setup.h"
#include "platform/sound_libraries.h"

namespace lumagrove {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kEndPollMs = 50;
constexpr int kPaceMs = 10;

}  // namespace

MidiPlayer::MidiPlayer(const std::string& name, const AudioOutput& output) : name_(name), output_(output) {
  endPoll_.setInterval(kEndPollMs);
  QObject::connect(&endPoll_, &QTimer::timeout, [this] { pollEnd(); });
}

// The output stops, then the melody, then the synthesizer goes.
MidiPlayer::~MidiPlayer() { close(); }

void MidiPlayer::ensureSynth() {
  if (!synthesizer_) synthesizer_ = std::make_unique<Synthesizer>(kSampleRate);
}

void MidiPlayer::open() {
  RequireMidiFile(fileName());
  ensureSynth();
}

void MidiPlayer::play() {
  close();
  melody_ = std::make_unique<Melody>(*synthesizer_, fileName());
  end_ = MelodyEnd{};
  started_ = std::chrono::steady_clock::now();
  if (output_.kind == AudioOutput::Kind::File) {
    renderToFile();
    return;
  }
  startOutput();
  endPoll_.start();
}

// Writes the whole melody at once to the player's file and reports its end
// in the next round of the main thread's events.
void MidiPlayer::renderToFile() {
  std::ofstream out(std::filesystem::path(output_.folder) / (name_ + ".pcm"), std::ios::binary | std::ios::app);
  std::vector<float> block(2 * 1024);
  std::vector<int16_t> frames(block.size());
  fluid_synth_t* synth = synthesizer_->synth();
  for (int64_t written = 0; !end_.reached(melody_->player(), synth, static_cast<double>(written) / kSampleRate);
       written += 1024) {
    fluid_synth_write_float(synth, 1024, block.data(), 0, 2, block.data(), 1, 2);
    LimitPeaks(block.data(), static_cast<int>(block.size()));
    for (std::size_t i = 0; i < block.size(); ++i) frames[i] = static_cast<int16_t>(std::lround(block[i] * 32767.0f));
    out.write(reinterpret_cast<const char*>(frames.data()), static_cast<std::streamsize>(frames.size() * 2));
  }
  QMetaObject::invokeMethod(&endPoll_, [this] { endOfMelody(); }, Qt::QueuedConnection);
}

// The sound device's callback: the synthesizer's sound, its effects mixed in,
// peaks limited.
int MidiPlayer::playInto(void* player, int length, int, float**, int outputs, float** out) {
  auto* self = static_cast<MidiPlayer*>(player);
  float* effects[] = {out[0], out[1], out[0], out[1]};
  const int done = fluid_synth_process(self->synthesizer_->synth(), length, 4, effects, outputs, out);
  for (int channel = 0; channel < outputs; ++channel) LimitPeaks(out[channel], length);
  return done;
}

void MidiPlayer::startOutput() {
  QuietSoundLibraries();
  if (output_.kind == AudioOutput::Kind::Device && !driver_) {
    driver_ = new_fluid_audio_driver2(synthesizer_->settings(), playInto, this);
  }
  if (driver_) return;
  // No device: the synthesizer is still run in real time, unheard, so that a
  // melody ends when it would have ended aloud.
  pacing_ = true;
  pacer_ = std::thread([this] { pace(); });
}

// Writes the melody unheard, 10 ms at a time on the clock, until told to
// stop: then at once, or when the block being written is done.
void MidiPlayer::pace() {
  std::vector<float> left(kSampleRate * kPaceMs / 1000), right(left.size());
  fluid_synth_t* synth = synthesizer_->synth();
  auto next = std::chrono::steady_clock::now();
  std::unique_lock lock(paceLock_);
  while (pacing_) {
    lock.unlock();
    fluid_synth_write_float(synth, static_cast<int>(left.size()), left.data(), 0, 1, right.data(), 0, 1);
    next += std::chrono::milliseconds(kPaceMs);
    lock.lock();
    paceWake_.wait_until(lock, next, [this] { return !pacing_; });
  }
}

// The synthesizer stops being played before anything it plays goes: the
// audio driver's thread (or the pacer) is inside it until then. A block
// holds little work: the bounds on a melody (midi_bounds.h) keep the events
// of one burst to some thousands.
void MidiPlayer::stopOutput() {
  if (driver_) {
    delete_fluid_audio_driver(driver_);
    driver_ = nullptr;
  }
  {
    const std::lock_guard lock(paceLock_);
    pacing_ = false;
  }
  paceWake_.notify_all();
  if (pacer_.joinable()) pacer_.join();
}

void MidiPlayer::pollEnd() {
  const std::chrono::duration<double> played = std::chrono::steady_clock::now() - started_;
  if (melody_ && end_.reached(melody_->player(), synthesizer_->synth(), played.count())) endOfMelody();
}

void MidiPlayer::endOfMelody() {
  if (!melody_) return;  // closed meanwhile
  close();
  notify(NotifyValue::Successful);
}

void MidiPlayer::close() {
  endPoll_.stop();
  stopOutput();
  melody_.reset();
  if (synthesizer_) fluid_synth_all_sounds_off(synthesizer_->synth(), -1);
}

void MidiPlayer::setVolume(int percent) {
  ensureSynth();
  fluid_synth_set_gain(synthesizer_->synth(), kSynthGain * static_cast<float>(percent) / 100.0f);
}

}  // namespace lumagrove
