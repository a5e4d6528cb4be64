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

  // The value of the last notification; Successful before any.
  NotifyValue notifyValue() const { return notifyValue_; }
  std::function<void(MediaPlayer&)> OnNotify;

 protected:
  // Backends report the end of a play here, on the main thread.
  void notify(NotifyValue value) {
    notifyValue_ = value;
    if (OnNotify) OnNotify(*this);
  }

 private:
  std::string fileName_;
  NotifyValue notifyValue_ = NotifyValue::Successful;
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

// A MIDI file, by its extension: the synthesizer plays it.
bool isMidiFile(const std::string& path);

// A player for music, sounds or videos by name ("music", "entry", "preview"):
// MIDI files through the synthesizer, everything else through mpv, chosen by
// the file's extension when it is opened.
std::unique_ptr<MediaPlayer> makeMediaPlayer(const std::string& name);

}  // namespace lumagrove
