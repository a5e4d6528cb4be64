// SPDX-License-Identifier: GPL-3.0-or-later
// Reading picture files: the reader is chosen by the file's extension, as
// the show's picture loader always did. JPEG through libjpeg-turbo (scaled in
// the DCT domain when it will be drawn smaller, upright by its EXIF
// orientation), GIF frame 0 through giflib, HEIF and AVIF through libheif
// (upright by the file's own rotation and mirror), PNG, BMP, TIFF, ICO and
// WebP (an animated one's first frame) through Qt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "slideshow/picture.h"

namespace lumagrove {

// Throws PictureError: unknown extension, unreadable file, over kMaxPicturePixels.
// `drawnSize` lets a JPEG decode at the smallest DCT scale that is still at
// least that size; without it, full size.
LoadedPicture LoadPicture(const std::string& path, std::string_view extension, const DrawnSize& drawnSize = {});

// The extensions LoadPicture has a reader for: lower case, with the dot.
std::vector<std::string_view> PictureExtensions();

}  // namespace lumagrove
