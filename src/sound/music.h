// SPDX-License-Identifier: GPL-3.0-or-later
// The music of a show: the playlist played one melody after another through
// the music player, in order or shuffled, once or round and round. While a
// melody plays, the next one is chosen by the same rules, copied out and
// queued in the player where it can, so that it follows without a gap on the
// same sound output; the only melody of a looping playlist loops in the
// player itself.
#pragma once

#include <QObject>
#include <functional>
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
  // The copied-out files of the current melody and of the one queued, if any.
  void deleteCurrentMelodyFile();

  int currentMelody() const { return current_; }
  // Waits for a melody being copied out (for tests).
  void waitForCopy();
  const Playlist& playlist() const { return playlist_; }

  // The entry queued to follow the current one; -1 for none.
  int queuedMelody() const { return next_; }

 private:
  // Where built-in melody `index` is copied out to, beside `other` (the
  // file of the melody playing, which it must not overwrite).
  std::string melodyPath(int index, const std::string& other) const;
  // The entry after the current one by the order rules (the shuffle queue
  // moves on); -1 when the playlist ends.
  int takeNext();
  int nextShuffled();
  // The file of entry `index`: a custom path as it stands, or a built-in
  // melody copied out on a thread; `ready` then runs on the main thread with
  // the path, unless a newer copy or a stop came first.
  void fetch(int index, const std::function<void(const std::string&)>& ready);
  void startPlaying(const std::string& path);
  void queueNext();
  void removeCopy(std::string& path);

  MediaPlayer& SndPlay;
  const Package& package_;
  std::string programFile_;
  Playlist playlist_;
  MusicSettings settings_;
  int current_ = 0;
  std::string currentFile_;  // what the player plays now
  int next_ = -1;            // the entry chosen to follow; -1 for none yet
  std::string nextFile_;     // its file, once there
  std::string fetching_;     // the copy made last, which may not have started
  std::vector<int> shuffleQueue_;
  bool shuffleExhausted_ = false;
  QObject relay_;           // brings a finished copy back to the main thread
  int generation_ = 0;      // a copy that finishes for an older generation starts nothing
  std::future<void> copy_;  // the melody being copied out; destroyed first, waiting for it
};

}  // namespace lumagrove
