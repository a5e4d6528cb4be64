// SPDX-License-Identifier: GPL-3.0-or-later
// How an item plays follows from its file name's extension alone.
#pragma once

#include <string>

namespace lumagrove {

enum class ItemKind { Picture, Gif, Flash, Video };
ItemKind itemKindOf(const std::string& extension);

}  // namespace lumagrove
