// SPDX-License-Identifier: GPL-3.0-or-later
// What libheif 1.15 takes on trust in a HEIF file, checked before it is
// given the file: that the picture a grid or an overlay of pictures makes
// ('grid', 'iovl') is no larger than the size the file gives the item
// ('ispe', which the reader checks). libheif makes a canvas as large as the
// grid's own record says before it decodes a tile, so that a file of a few
// hundred bytes could have it clear gigabytes. Its canvas must be within
// kMaxPicturePixels too.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace lumagrove {

// Why the HEIF file at `path` is refused before libheif reads it, or
// nothing. A file without a 'meta' box, or whose boxes libheif refuses
// anyway, passes: libheif says why.
std::optional<std::string> HeifBoxesRefused(const std::string& path);

// The same for the contents of a 'meta' box (after its version and flags)
// of a file of `fileSize` bytes; `read(offset, size)` gives up to `size`
// bytes of the file from `offset`.
using FileReader = std::function<std::string(uint64_t offset, std::size_t size)>;
std::optional<std::string> HeifBoxesRefused(std::span<const uint8_t> meta, uint64_t fileSize, const FileReader& read);

}  // namespace lumagrove
