// SPDX-License-Identifier: GPL-3.0-or-later
// LoadBannerImage: the configuration panel's banner picture from the package.
#pragma once

#include <QImage>
#include <string>

#include "package/package.h"

namespace lumagrove {

// The banner of `package`, stored raw in `programFile`, copied out to
// "SSIMGkk.BMP" in the temporary folder, read and deleted again. A null
// image when the package has none or it cannot be read; no message.
QImage LoadBannerImage(const std::string& programFile, const Package& package);

}  // namespace lumagrove
