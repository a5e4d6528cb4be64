// Whether windows can be shown at all: the engine must never abort for want
// of a display.
#pragma once

namespace lumagrove {

// True when a person can see a window: an X server that answers on $DISPLAY,
// or a Wayland session Qt was told to use. Qt's offscreen and minimal
// platforms count as no display.
bool displayAvailable();

// True when Qt can start at all: a display as above, or the offscreen or
// minimal platform.
bool qtPlatformAvailable();

}  // namespace lumagrove
