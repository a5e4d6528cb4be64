// SPDX-License-Identifier: GPL-3.0-or-later
// The picture size a video file shows at, read from its streams before it
// plays (its width stretched by its sample aspect ratio).
#pragma once

#include <QSize>
#include <string>

namespace lumagrove {

// Throws MediaError when the file cannot be read or holds no video.
QSize ProbeVideoSize(const std::string& path);

}  // namespace lumagrove
