// SPDX-License-Identifier: GPL-3.0-or-later
// LoadPreviewImage: the bitmap a package shows in the host's preview window.
#pragma once

#include <QImage>
#include <string>

namespace lumagrove {

// Reads only the trailer of `programFile`; a null image when there is no
// package or no preview bitmap. The bitmap goes through the temporary file
// "SSIMG.BMP", which is deleted at once.
QImage LoadPreviewImage(const std::string& programFile);

}  // namespace lumagrove
