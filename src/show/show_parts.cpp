// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/show_parts.h"

namespace lumagrove {

// Builds one show's loader, GIF animation and media in the order of their declaration, since media
// takes a reference to loader. The services get the GIF pointer last and lose it before gif is
// destroyed.
ShowParts::ShowParts(const Package& package, ShowState& state, const std::string& programFile,
                     EngineServices& services, ShowSurface& main, SlideTimer& gifTimer,
                     GifAnimation::LateFrames lateFrames)
    : loader(package, state, programFile, services, main, nullptr),
      gif(gifTimer, lateFrames),
      media(package, state, programFile, services, loader),
      services_(services) {
  services_.gif = &gif;
}

ShowParts::~ShowParts() { services_.gif = nullptr; }

}  // namespace lumagrove
