// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/show_media.h"

namespace lumagrove {

// Joins one package's music, entry sounds and video items to the item loader and the engine's
// services. The three parts start out null and are made by addSound and addVideo, so starting,
// resuming and stopping pass over a part that was not added. Both add calls leave the services or
// the loader with a way back into this object, so those two must outlive it, and the destructor
// takes these links back.
ShowMedia::ShowMedia(const Package& package, const ShowState& state, std::string programFile,
                     EngineServices& services, ItemLoader& loader)
    : package_(package), state_(state), programFile_(std::move(programFile)), services_(services), loader_(loader) {}

ShowMedia::~ShowMedia() {
  // The handler captures this and would otherwise reach entrySounds_ after it is gone.
  services_.onEntrySound = nullptr;
  if (videoItems_) loader_.setVideoItems(nullptr);
}

void ShowMedia::addSound(MediaPlayer& music, MediaPlayer& entry, Playlist playlist) {
  const auto& d = package_.directory;
  music_ = std::make_unique<Music>(music, package_, programFile_, std::move(playlist),
                                   MusicSettings{d.DefaultLoop, d.DefaultShuffleMelody});
  entrySounds_ = std::make_unique<EntrySounds>(entry, package_, programFile_,
                                               [this](const std::function<void()>& copy) { services_.RunLoadWork(copy); });
  services_.onEntrySound = [this](int index) { entrySounds_->LoadEnterSound(index); };
  // An index of 0 or more was asked for while no handler was set; -1 means none was.
  if (services_.pendingEntrySound >= 0) entrySounds_->LoadEnterSound(services_.pendingEntrySound);
}

void ShowMedia::addVideo(VideoPlayer& player, MediaPanel& panel, QSize screen, std::function<void()> nextItemAtOnce) {
  videoItems_ = std::make_unique<VideoItems>(player, panel, screen, state_.muteVideo,
                                             static_cast<int>(package_.items.size()), std::move(nextItemAtOnce));
  loader_.setVideoItems(videoItems_.get());
}

void ShowMedia::startMusic() {
  if (music_ && !package_.directory.DefaultMute) music_->start();
}

void ShowMedia::resumeMusic() {
  if (music_ && !package_.directory.DefaultMute) music_->resume();
}

void ShowMedia::stop() {
  if (videoItems_) videoItems_->stop();
  if (music_) music_->stop();
  if (entrySounds_) entrySounds_->stop();
}

}  // namespace lumagrove
