// SPDX-License-Identifier: GPL-3.0-or-later
// The captions a package can translate: the English design caption (the key),
// the window and control that show it, and the suffix added after
// translation. One row per receiving control.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumagrove {

// The windows whose captions are translated.
inline constexpr std::string_view kMainForm = "TSSWindow";
inline constexpr std::string_view kAboutForm = "TAboutWindow";
inline constexpr std::string_view kPlaylistForm = "TPlaylistWindow";

struct CaptionKey {
  std::string_view key;
  std::string_view form;     // kMainForm, kAboutForm or kPlaylistForm
  std::string_view control;  // the control's name; empty: the window's own caption
  std::string_view suffix;   // added to the translation, or to the key without one
};

std::span<const CaptionKey> captionKeys();

// The text a control shows for `key`: its translation (or the key) followed
// by `suffix`.
std::string CaptionFor(std::string_view key, std::string_view suffix = {});

// Every caption of `form` as it shows now: (control name, text), in table
// order; an empty name is the window's own caption.
std::vector<std::pair<std::string, std::string>> captionsOf(std::string_view form);

}  // namespace lumagrove
