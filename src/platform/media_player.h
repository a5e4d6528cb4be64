// SPDX-License-Identifier: GPL-3.0-or-later
// A media player: opens a file by name, plays it once from the start and
// tells when playback ended and how. Notifications arrive on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace lumagrove {

// How a play ended.
enum class NotifyValue { Successful, Superseded, Aborted, Failure };

class MediaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;

  // The file to open; it stays named after a close, as the file last opened.
  void setFileName(std::string path) { fileName_ = std::move(path); }
  const std::string& fileName() const { return fileName_; }

  // Throws MediaError when the file cannot be opened: missing, unreadable or
  // of a kind no backend plays. A format error found only while decoding
  // ends the play with a Failure notification.
  virtual void open() = 0;
  // Plays the open file from its start; when the play ends, OnNotify runs.
  virtual void play() = 0;
  // Stops playing and releases the file. Never notifies; a play it ends is
  // forgotten.
  virtual void close() = 0;
  virtual void setVolume(int percent) = 0;

  // Plays `path` right after the file playing now, without a gap and on the
  // same sound output (which is not closed and opened again). When the file
  // playing now ends, the notification says so as ever, and then
  // queuedTookOver() is true and fileName() is `path`: it plays, and its own
  // end is notified in turn. A play that ends otherwise takes nothing queued
  // along. False when this player cannot: play the file at the notification.
  virtual bool queue(const std::string& /*path*/) { return false; }
  // The file opened next plays round and round without a break (and with no
  // notification); false when this player cannot.
  virtual bool setLooping(bool /*looping*/) { return false; }

  // The value of the last notification; Successful before any.
  NotifyValue notifyValue() const { return notifyValue_; }
  // The last notification's play was followed by the file queued.
  bool queuedTookOver() const { return queuedTookOver_; }
  std::function<void(MediaPlayer&)> OnNotify;

 protected:
  // Backends report the end of a play here, on the main thread; `queued`:
  // the file queued plays on in its place.
  void notify(NotifyValue value, const std::string* queued = nullptr) {
    notifyValue_ = value;
    queuedTookOver_ = queued != nullptr;
    if (queued) fileName_ = *queued;
    if (OnNotify) OnNotify(*this);
  }

 private:
  std::string fileName_;
  NotifyValue notifyValue_ = NotifyValue::Successful;
  bool queuedTookOver_ = false;
};

// Where players send their sound. Read from LUMAGROVE_AUDIO_OUTPUT: unset,
// the default device (silent, but paced as if heard, when there is none);
// "null", no sound, paced as if heard; "file:DIR", every play written at
// once, unpaced, as raw 16-bit stereo samples at 44100 Hz, appended to
// DIR/<player name>.pcm.
struct AudioOutput {
  enum class Kind { Device, Null, File } kind = Kind::Device;
  std::string folder;
  static AudioOutput fromEnvironment();
};

// A player for music, sounds or videos by name ("music", "entry", "preview"):
// MIDI files through the synthesizer, everything else through mpv, chosen by
// the file's extension (isMidiFile, media_formats.h) when it is opened.
std::unique_ptr<MediaPlayer> makeMediaPlayer(const std::string& name);

}  // namespace lumagrove
