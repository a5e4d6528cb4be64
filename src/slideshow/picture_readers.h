// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of each format behind LoadPicture, and what the GIF reader
// tells of a GIF's layout (also for the animation's frames).
#pragma once

#include <QRect>
#include <QSize>
#include <string>
#include <vector>

#include "slideshow/picture.h"

namespace lumagrove {

LoadedPicture readJpeg(const std::string& path, const DrawnSize& drawnSize);
// The first frame on the GIF's canvas (GifCanvasRect), whose top left corner
// is the picture's (0, 0).
LoadedPicture readGifFirstFrame(const std::string& path);
// The primary picture of a HEIF file (HEIC, AVIF), upright by the file's
// own rotation and mirror, at full size.
LoadedPicture readHeif(const std::string& path);

// A GIF's logical screen and the rectangle of every frame, in the screen's
// coordinates, from the descriptors alone (no pixel is decoded). A damaged
// record ends the list. Throws PictureError when the file is no GIF.
struct GifLayout {
  QSize screen;
  std::vector<QRect> frames;
};
GifLayout ReadGifLayout(const std::string& path);
// What every frame of the GIF is drawn on: its logical screen, transparent
// where no frame has drawn; but when its frames (their union, clipped to the
// screen) cover less than 1/kLeastScreenShare of it, that union alone (a
// guard against a huge claimed screen around tiny frames). A screen side of
// 0 clips nothing on that axis, and the union is the canvas. Empty when no
// frame lies on the screen.
inline constexpr int kLeastScreenShare = 16;
QRect GifCanvasRect(const GifLayout& layout);

}  // namespace lumagrove
