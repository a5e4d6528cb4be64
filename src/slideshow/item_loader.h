// SPDX-License-Identifier: GPL-3.0-or-later
// LoadImage: one item of the package turned into what the screen shows next,
// fitted, composed over the background with its mask, logo and caption, and
// handed to the transition engine. Also the background and the logo, built
// once at start.
#pragma once

#include <QImage>
#include <functional>
#include <optional>
#include <string>

#include "package/item_kind.h"
#include "package/package.h"
#include "package/stored_file.h"
#include "platform/show_surface.h"
#include "slideshow/drawing.h"
#include "slideshow/flash_items.h"
#include "slideshow/picture.h"
#include "slideshow/show_state.h"
#include "slideshow/video_items.h"

namespace lumagrove {

// What the loader calls in the other parts of the show. The defaults stand
// for the parts a show may go without: no GIF animation, no entry sounds,
// and no transition engine (every picture is shown at once, effect 0).
class ShowServices {
 public:
  virtual ~ShowServices() = default;
  virtual void StopGif() {}
  virtual void LoadGif(const std::string& /*path*/) {}
  // Where the GIF's frames go: the screen that shows the item, the backdrop
  // under it, its rectangle, and the picture flags of its first frame.
  virtual void setGifStage(ShowSurface& /*display*/, const QImage& /*backdrop*/, const Rect& /*gifRect*/,
                           int /*pictureFlags*/) {}
  virtual void AnimateGif() {}
  virtual void LoadEnterSound(int /*entrySoundIndex*/) {}
  // Runs `work` (extracting and decoding: nothing drawn, no random number
  // drawn) where it cannot hold the show's input; the window runs it on a
  // worker thread while it serves its events. Here it runs at once.
  virtual void RunLoadWork(const std::function<void()>& work) { work(); }
  virtual int RandomEffect(const std::string& /*selection*/) { return 0; }
  virtual int stepCount(int /*width*/, int /*speed*/) { return 0; }
  // Returns true when a worker started (its completion restarts the timer).
  virtual bool DoTransition(ShowSurface& target, const QImage& composition, int effect, int frameTime, int steps);
};

// Where a picture of `picture` size goes on a `screen` for size mode `mode`;
// the random modes draw from the program's generator.
Rect TargetRect(int mode, QSize picture, QSize screen);
// The size a picture is drawn at in mode `mode`, at most its own size; draws
// no random numbers.
QSize DrawnSizeFor(int mode, QSize picture, QSize screen);

class ItemLoader {
 public:
  // The run's changes (background colours, desktop start, a Flash item's
  // display time) go to `state`; the package is only read.
  ItemLoader(const Package& package, ShowState& state, std::string programFile, ShowServices& services,
             ShowSurface& main, ShowSurface* second);

  // At start: the background (desktop snapshot or gradient, then the
  // package's background picture) and the logo. Throws PictureError when the
  // background picture cannot be loaded; a logo that fails is left out.
  void assembleBackground(QSize clientSize);
  void LoadLogo();

  void LoadImage(int index, bool desktopStart);
  // The item loaded last shows whole on the screen it went to: after a
  // transition that ended without its last picture.
  void showLoadedInFull();
  // The image control of the second monitor, when one is used.
  void setSecondSurface(ShowSurface* second) { second_ = second; }
  // Who plays video items; without one they are skipped like failed loads.
  void setVideoItems(VideoItems* video) { video_ = video; }
  // Called at the first video item while no one plays them: it may set one.
  std::function<void()> needVideoItems;
  bool videoPlaying() const { return video_ && video_->VideoPlaying; }
  // Who plays Flash items; without one they are skipped like failed loads.
  void setFlashItems(FlashItems* flash) { flash_ = flash; }
  bool flashShowing() const { return flash_ && flash_->FlashShowing; }
  void CloseAndStopFlash() {
    if (flash_) flash_->CloseAndStopFlash();
  }
  // A Flash item's display time changed for the rest of the run (item, seconds).
  std::function<void(int, int)> onItemSeconds;
  // Fills `mask` with mask number `maskIndex`; false when it fails.
  bool LoadMask(int maskIndex, QImage& mask) const;

  // State the rest of the show reads.
  int CurrentPicture = 0;
  int CurrentItem = 0;
  bool ShowNextAtOnce = false;
  bool IsGif = false;
  bool DualMonitor = false;
  bool MainMonitorNext = false;
  Rect GifRect;

  ShowServices& services() { return services_; }
  const QImage& backgroundBitmap() const { return BackgroundBitmap; }
  const QImage& logoBitmap() const { return LogoBitmap; }
  const QImage& gifBackdrop() const { return GifBackdrop; }

 private:
  std::optional<QImage> loadBackgroundPicture();
  void renewBackground();
  void paintBackground(bool desktop);
  void decorate(QImage& target, const ItemRecord& item) const;
  // An item's picture decoded at the size it is drawn at, with its mask.
  struct DecodedItem {
    LoadedPicture picture;
    QImage mask;
    bool masked = false;
  };
  DecodedItem decodeItem(const ItemRecord& item, int mode, const std::string& path) const;
  void fit(const ItemRecord& item, int mode, DecodedItem& decoded, QImage& composition);
  void show(const ItemRecord& item, const QImage& composition, ShowSurface& target);
  void extractItem(const ItemRecord& item, StoredUse use, const std::string& path) const;
  // A picture of the package's own sections (the background, the logo),
  // extracted to `path` and decoded where the show runs its long work.
  QImage sectionPicture(const std::string& path, Section section, int64_t unpackedSize, int64_t storedSize,
                        const std::string& extension) const;
  void startVideo(const ItemRecord& item, QImage& composition, int mode, int index, const std::string& path);
  void startFlash(const ItemRecord& item, QImage& composition, int mode, int index, const std::string& path);
  // What the screen shows behind a movie: the background and the logo.
  void showBehindMovie(QImage& composition);

  const Package& package_;
  ShowState& state_;
  std::string programFile_;
  ShowServices& services_;
  ShowSurface& main_;
  ShowSurface* second_;
  ShowSurface* loadedOn_ = nullptr;  // where the item loaded last went
  VideoItems* video_ = nullptr;
  FlashItems* flash_ = nullptr;
  QSize size_;

  QImage BackgroundBitmap;
  std::optional<QImage> BackgroundPicture;
  QImage MaskBitmap;
  QImage LogoBitmap;
  QImage GifBackdrop;
};

}  // namespace lumagrove
