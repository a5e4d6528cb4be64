// The captions a package can translate: the English design caption (the key),
// the controls that show it, and the suffix added after translation.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lumagrove {

struct CaptionKey {
  std::string_view key;
  std::string_view controls;  // names of the receiving controls, comma-separated
  std::string_view suffix;    // added to the translation, or to the key without one
};

std::span<const CaptionKey> captionKeys();

// The text a control shows for `key`: its translation (or the key) followed
// by `suffix`.
std::string CaptionFor(std::string_view key, std::string_view suffix = {});

}  // namespace lumagrove
