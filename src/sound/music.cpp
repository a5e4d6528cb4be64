// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/music.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "base/random.h"
#include "package/stored_file.h"
#include "package/temp_folder.h"

namespace lumagrove {

Music::Music(MediaPlayer& player, const Package& package, std::string programFile, Playlist playlist,
             MusicSettings settings)
    : SndPlay(player),
      package_(package),
      programFile_(std::move(programFile)),
      playlist_(std::move(playlist)),
      settings_(settings) {
  SndPlay.OnNotify = [this](MediaPlayer&) { SndPlayNotify(); };
}

void Music::start() {
  if (settings_.shuffle) current_ = nextShuffled();
  LoadMelody(current_);
}

std::string Music::melodyPath(int index, const std::string& other) const {
  try {
    std::string path = tempFileName("SSSND", playlist_.melodies[index].Extension);
    return path == other ? tempFileName("SSSNX", playlist_.melodies[index].Extension) : path;
  } catch (const std::exception&) {
    return {};  // no temporary folder
  }
}

void Music::fetch(int index, const std::function<void(const std::string&)>& ready) {
  ++generation_;
  if (index < 0 || index >= playlist_.count()) return;
  if (playlist_.custom) {
    const std::string& path = playlist_.paths[index];
    if (path.empty() || !std::filesystem::is_regular_file(path)) return;  // a missing file: nothing at all
    ready(path);
    return;
  }
  const std::string path = melodyPath(index, currentFile_);
  if (path.empty()) return;
  fetching_ = path;
  const StoredFileLocation where = storedFileOf(package_, playlist_.melodies[index]);
  waitForCopy();
  copy_ = std::async(std::launch::async, [this, path, where, ready, generation = generation_] {
    const bool copied = extractStoredFile(StoredUse::Media, programFile_, path, where);
    QMetaObject::invokeMethod(
        &relay_, [this, path, copied, ready, generation] {
          if (copied && generation == generation_) ready(path);
        },
        Qt::QueuedConnection);
  });
}

void Music::LoadMelody(int index) {
  fetch(index, [this](const std::string& path) { startPlaying(path); });
}

void Music::startPlaying(const std::string& path) {
  try {
    SndPlay.close();
    if (currentFile_ != path) removeCopy(currentFile_);
    currentFile_ = path;
    SndPlay.setFileName(path);
    SndPlay.open();
    // The only melody, round and round: the player loops it without a break.
    const bool loops = playlist_.count() == 1 && settings_.loop && SndPlay.setLooping(true);
    SndPlay.play();
    if (!loops) queueNext();
  } catch (const std::exception&) {
    // The music stops here; the show goes on.
  }
}

// The melody to follow, chosen now, fetched, and queued where the player can.
void Music::queueNext() {
  if (next_ < 0) next_ = takeNext();
  fetch(next_, [this](const std::string& path) {
    nextFile_ = path;
    SndPlay.queue(path);  // or, where the player cannot, played when the current one ends
  });
}

void Music::waitForCopy() {
  if (copy_.valid()) copy_.wait();
}

void Music::SndPlayNotify() {
  if (SndPlay.notifyValue() != NotifyValue::Successful) return;
  try {
    if (!playlist_.custom) removeCopy(currentFile_);
    current_ = next_ >= 0 ? next_ : takeNext();
    next_ = -1;
    if (SndPlay.queuedTookOver()) {
      // The melody queued plays on: the one after it is chosen and queued.
      currentFile_ = std::exchange(nextFile_, std::string());
      queueNext();
      return;
    }
    SndPlay.close();
    waitForCopy();
    if (!nextFile_.empty()) {
      startPlaying(std::exchange(nextFile_, std::string()));  // copied out already
    } else if (current_ >= 0 && current_ < playlist_.count()) {
      LoadMelody(current_);
    }
  } catch (const std::exception&) {
  }
}

int Music::takeNext() {
  if (settings_.shuffle) return nextShuffled();
  const int next = current_ + 1;
  if (next < playlist_.count()) return next;
  return settings_.loop && playlist_.count() > 0 ? 0 : -1;
}

// The shuffle queue: a pass of every melody in a random order, taken from
// its end; refilled for the next pass only with Loop.
int Music::nextShuffled() {
  const int count = playlist_.count();
  if (shuffleQueue_.empty() && !shuffleExhausted_) {
    for (int i = 0; i < count; ++i) shuffleQueue_.push_back(i);
    for (int j = 0; j < count; ++j) std::swap(shuffleQueue_[j], shuffleQueue_[Random(count)]);
  }
  if (shuffleQueue_.empty()) return -1;
  const int next = shuffleQueue_.back();
  shuffleQueue_.pop_back();
  if (shuffleQueue_.empty() && !settings_.loop) shuffleExhausted_ = true;
  return next;
}

void Music::removeCopy(std::string& path) {
  if (!playlist_.custom && !path.empty()) std::remove(path.c_str());
  path.clear();
}

void Music::deleteCurrentMelodyFile() {
  waitForCopy();
  removeCopy(currentFile_);
  removeCopy(nextFile_);
  removeCopy(fetching_);
}

void Music::resume() {
  if (current_ >= 0 && current_ < playlist_.count()) LoadMelody(current_);
}

void Music::stop() {
  ++generation_;  // a melody still being copied out will not start
  waitForCopy();
  SndPlay.close();
  if (playlist_.custom) return;
  if (!SndPlay.fileName().empty()) std::remove(SndPlay.fileName().c_str());
  deleteCurrentMelodyFile();  // copied out, perhaps never played
}

}  // namespace lumagrove
