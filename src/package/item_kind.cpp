// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/item_kind.h"

#include <cctype>

namespace lumagrove {

ItemKind itemKindOf(const std::string& extension) {
  // Besides the classic video formats, the ones people keep clips in today.
  static const char* const kVideos[] = {".ASF", ".WMV", ".AVI",  ".MPEG", ".MPG", ".MP4",
                                        ".M4V", ".MOV", ".MKV", ".WEBM", ".OGV"};
  std::string e = extension;
  for (auto& c : e) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (e == ".GIF") return ItemKind::Gif;
  if (e == ".SWF" || e == ".FLA") return ItemKind::Flash;
  for (const char* video : kVideos) {
    if (e == video) return ItemKind::Video;
  }
  return ItemKind::Picture;
}

}  // namespace lumagrove
