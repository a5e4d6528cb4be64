// SPDX-License-Identifier: GPL-3.0-or-later
// The show's services: the transition engine, the GIF animation and the
// entry sounds behind the item loader.
#pragma once

#include <QImage>
#include <functional>
#include <string>

#include "slideshow/gif_animation.h"
#include "slideshow/item_loader.h"

namespace lumagrove {

// The show's services backed by the transition engine.
class EngineServices : public ShowServices {
 public:
  // Runs on the main thread when a transition's worker has ended.
  std::function<void()> onTransitionEnd;
  // Plays an item's entry sound.
  std::function<void(int)> onEntrySound;
  // The entry sound asked for before anyone played them, or -1.
  int pendingEntrySound = -1;

  void LoadEnterSound(int entrySoundIndex) override {
    if (onEntrySound) {
      onEntrySound(entrySoundIndex);
    } else {
      pendingEntrySound = entrySoundIndex;
    }
  }

  // The animation of GIF items.
  GifAnimation* gif = nullptr;
  void StopGif() override {
    if (gif) gif->StopGif();
  }
  void LoadGif(const std::string& path) override {
    if (gif) gif->LoadGif(path);
  }
  void setGifStage(ShowSurface& display, const QImage& backdrop, const Rect& gifRect, int pictureFlags) override {
    if (gif) gif->setStage(display, backdrop, gifRect, pictureFlags);
  }
  void AnimateGif() override {
    if (gif) gif->AnimateGif();
  }

  // Where an item's extraction and decoding run: at once when unset (the
  // render, on its virtual clock), else through this (the window's worker).
  std::function<void(const std::function<void()>&)> loadWorkRunner;
  void RunLoadWork(const std::function<void()>& work) override {
    loadWorkRunner ? loadWorkRunner(work) : work();
  }

  int RandomEffect(const std::string& selection) override;
  int stepCount(int width, int speed) override;
  bool DoTransition(ShowSurface& target, const QImage& composition, int effect, int frameTime, int steps) override;
};

}  // namespace lumagrove
