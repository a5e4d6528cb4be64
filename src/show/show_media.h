// SPDX-License-Identifier: GPL-3.0-or-later
// The show's sound and video over one package: the music, the items' entry
// sounds and the video items, each made when whoever runs the show gives its
// players (the main window its players once the media libraries are open,
// the render its players on the virtual clock), and wired to the item
// loader and the engine's services.
#pragma once

#include <QSize>
#include <functional>
#include <memory>
#include <string>

#include "package/package.h"
#include "show/engine_services.h"
#include "slideshow/item_loader.h"
#include "slideshow/show_state.h"
#include "slideshow/video_items.h"
#include "sound/entry_sounds.h"
#include "sound/music.h"
#include "sound/playlist.h"

namespace lumagrove {

class ShowMedia {
 public:
  ShowMedia(const Package& package, const ShowState& state, std::string programFile, EngineServices& services,
            ItemLoader& loader);
  ~ShowMedia();
  ShowMedia(const ShowMedia&) = delete;
  ShowMedia& operator=(const ShowMedia&) = delete;

  // The music plays `playlist` on `music`, the entry sounds play on `entry`;
  // an entry sound asked for before then plays now.
  void addSound(MediaPlayer& music, MediaPlayer& entry, Playlist playlist);
  // Video items play on `player` in `panel` over a show of `screen` size;
  // `nextItemAtOnce` moves the show on when a clip ends.
  void addVideo(VideoPlayer& player, MediaPanel& panel, QSize screen, std::function<void()> nextItemAtOnce);

  // The music starts, or goes on after a pause; nothing when the show is muted.
  void startMusic();
  void resumeMusic();
  // Video, music and entry sounds stop.
  void stop();

  Music* music() const { return music_.get(); }
  VideoItems* videoItems() const { return videoItems_.get(); }

 private:
  const Package& package_;
  const ShowState& state_;
  std::string programFile_;
  EngineServices& services_;
  ItemLoader& loader_;
  std::unique_ptr<Music> music_;
  std::unique_ptr<EntrySounds> entrySounds_;
  std::unique_ptr<VideoItems> videoItems_;
};

}  // namespace lumagrove
