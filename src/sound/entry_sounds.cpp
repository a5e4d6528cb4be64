// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/entry_sounds.h"

#include <cstdio>

#include "package/stored_file.h"
#include "package/temp_folder.h"

namespace lumagrove {

// Plays one entry sound at a time from a temporary copy of its package record. The player's file
// name doubles as the record of which copy to delete, so loading and stopping both close the
// player before removing that file.
EntrySounds::EntrySounds(MediaPlayer& player, const Package& package, std::string programFile, WorkRunner runCopy)
    : EnterSndPlay(player), package_(package), programFile_(std::move(programFile)), runCopy_(std::move(runCopy)) {}

void EntrySounds::LoadEnterSound(int index) {
  try {
    EnterSndPlay.close();
    if (!EnterSndPlay.fileName().empty()) std::remove(EnterSndPlay.fileName().c_str());
    // at() throws for an index outside the records; by then the sound before has already been
    // silenced.
    const EntrySoundRecord& sound = package_.entrySounds.at(static_cast<std::size_t>(index));
    const std::string path = tempFileName("SSSnd", sound.Extension);
    if (path.empty()) return;
    std::remove(path.c_str());
    const auto copy = [&] {
      ExtractStoredFile(StoredUse::Media, programFile_, path, sound.StoredSize > 0, sound.UnpackedSize,
                        sound.StoredSize, storedFileOf(package_, sound).offset);
    };
    // The copy has to be finished on return: the lambda refers to locals, and the player opens the
    // file next.
    runCopy_ ? runCopy_(copy) : copy();
    EnterSndPlay.setFileName(path);
    EnterSndPlay.open();
    EnterSndPlay.play();
  } catch (const std::exception&) {
    // No entry sound; the show goes on.
  }
}

void EntrySounds::stop() {
  EnterSndPlay.close();
  if (!EnterSndPlay.fileName().empty()) std::remove(EnterSndPlay.fileName().c_str());
}

}  // namespace lumagrove
