// SPDX-License-Identifier: GPL-3.0-or-later
// One show over a package, wired once: the item loader drawing on the
// surface given, the GIF animation on the timer given, and the show's sound
// and video, all behind the engine's services. The main window and the
// render each hold one, with their own surface, clock and players.
#pragma once

#include <string>

#include "package/package.h"
#include "platform/show_surface.h"
#include "show/engine_services.h"
#include "show/show_media.h"
#include "slideshow/gif_animation.h"
#include "slideshow/item_loader.h"
#include "slideshow/scheduler.h"
#include "slideshow/show_state.h"

namespace lumagrove {

struct ShowParts {
  ShowParts(const Package& package, ShowState& state, const std::string& programFile, EngineServices& services,
            ShowSurface& main, SlideTimer& gifTimer, GifAnimation::LateFrames lateFrames);
  ~ShowParts();
  ShowParts(const ShowParts&) = delete;
  ShowParts& operator=(const ShowParts&) = delete;

  ItemLoader loader;
  GifAnimation gif;
  ShowMedia media;

 private:
  EngineServices& services_;
};

}  // namespace lumagrove
