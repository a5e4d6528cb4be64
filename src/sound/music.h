// The music of a show: the playlist played one melody after another through
// the music player, in order or shuffled, once or round and round.
#pragma once

#include <QObject>
#include <future>
#include <string>
#include <vector>

#include "package/package.h"
#include "platform/media_player.h"
#include "sound/playlist.h"

namespace lumagrove {

struct MusicSettings {
  bool loop = false;     // "Loop": after the last melody the playlist starts again
  bool shuffle = false;  // "ShuffleMelody": each melody once per pass, in a random order
};

class Music {
 public:
  // `SndPlay` is the music player; built-in melodies are copied out of the
  // package in `programFile` before they play.
  Music(MediaPlayer& SndPlay, const Package& package, std::string programFile, Playlist playlist,
        MusicSettings settings);

  // The start of the music (the caller leaves it out when sound is muted).
  void start();
  // Starts entry `index` of the playlist; failures stop the music silently.
  // A built-in melody is copied out on a thread of its own and starts when
  // it is there: the show's own work never waits for the copy.
  void LoadMelody(int index);
  // A melody ended: the next one, by the order rules.
  void SndPlayNotify();
  // The end of the show: the player closes without a word, and the file it
  // played last goes unless it is one of the user's own.
  void stop();
  // After stop(): the melody that played last plays again from its start,
  // if the playlist had not ended.
  void resume();
  // The copied-out file of the current melody, if there is one.
  void deleteCurrentMelodyFile();

  int currentMelody() const { return current_; }
  // Waits for a melody being copied out (for tests).
  void waitForCopy();
  const Playlist& playlist() const { return playlist_; }

 private:
  std::string melodyPath(int index) const;
  void nextShuffled();
  void startPlaying(const std::string& path);

  MediaPlayer& SndPlay;
  const Package& package_;
  std::string programFile_;
  Playlist playlist_;
  MusicSettings settings_;
  int current_ = 0;
  std::vector<int> shuffleQueue_;
  bool shuffleExhausted_ = false;
  QObject relay_;           // brings a finished copy back to the main thread
  int generation_ = 0;      // a copy that finishes for an older generation starts nothing
  std::future<void> copy_;  // the melody being copied out; destroyed first, waiting for it
};

}  // namespace lumagrove
