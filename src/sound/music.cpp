#include "sound/music.h"

#include <cstdio>
#include <filesystem>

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
  if (settings_.shuffle) {
    SndPlayNotify();  // as though a melody had just ended
  } else {
    LoadMelody(current_);
  }
}

// Where built-in melody `index` is copied out to: "SSSND" and its extension.
std::string Music::melodyPath(int index) const {
  try {
    return tempFileName("SSSND", playlist_.melodies[index].Extension);
  } catch (const std::exception&) {
    return {};  // no temporary folder
  }
}

void Music::LoadMelody(int index) {
  ++generation_;
  if (index < 0 || index >= playlist_.count()) return;
  if (playlist_.custom) {
    const std::string& path = playlist_.paths[index];
    if (path.empty() || !std::filesystem::is_regular_file(path)) return;  // a missing file: nothing at all
    startPlaying(path);
    return;
  }
  const std::string path = melodyPath(index);
  if (path.empty()) return;
  const MelodyRecord melody = playlist_.melodies[index];
  const StoredFileLocation where = storedFileOf(package_, melody);
  waitForCopy();
  copy_ = std::async(std::launch::async, [this, path, where, generation = generation_] {
    const bool copied = extractStoredFile(programFile_, path, where);
    QMetaObject::invokeMethod(
        &relay_, [this, path, copied, generation] {
          if (copied && generation == generation_) startPlaying(path);
        },
        Qt::QueuedConnection);
  });
}

void Music::startPlaying(const std::string& path) {
  try {
    SndPlay.close();
    SndPlay.setFileName(path);
    SndPlay.open();
    SndPlay.play();
  } catch (const std::exception&) {
    // The music stops here; the show goes on.
  }
}

void Music::waitForCopy() {
  if (copy_.valid()) copy_.wait();
}

void Music::SndPlayNotify() {
  if (SndPlay.notifyValue() != NotifyValue::Successful) return;
  try {
    SndPlay.close();
    deleteCurrentMelodyFile();
    if (settings_.shuffle) {
      nextShuffled();
    } else {
      ++current_;
      if (current_ >= playlist_.count() && settings_.loop) current_ = 0;
    }
    if (current_ >= 0 && current_ < playlist_.count()) LoadMelody(current_);
  } catch (const std::exception&) {
  }
}

// The shuffle queue: a pass of every melody in a random order, taken from
// its end; refilled for the next pass only with Loop.
void Music::nextShuffled() {
  const int count = playlist_.count();
  if (shuffleQueue_.empty() && !shuffleExhausted_) {
    for (int i = 0; i < count; ++i) shuffleQueue_.push_back(i);
    for (int j = 0; j < count; ++j) std::swap(shuffleQueue_[j], shuffleQueue_[Random(count)]);
  }
  if (shuffleQueue_.empty()) {
    current_ = -1;
    return;
  }
  current_ = shuffleQueue_.back();
  shuffleQueue_.pop_back();
  if (shuffleQueue_.empty() && !settings_.loop) shuffleExhausted_ = true;
}

void Music::deleteCurrentMelodyFile() {
  waitForCopy();
  if (playlist_.custom || current_ < 0 || current_ >= playlist_.count()) return;
  const std::string path = melodyPath(current_);
  if (!path.empty()) std::remove(path.c_str());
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
