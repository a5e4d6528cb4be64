// Whether a window can be shown at all: the engine must never abort for want
// of a display.
#pragma once

namespace lumagrove {

// True when Qt's platform plugin will reach a display: an X server that
// answers on $DISPLAY, or a Wayland session Qt was told to use. Qt's
// offscreen and minimal platforms count as no display.
bool displayAvailable();

}  // namespace lumagrove
