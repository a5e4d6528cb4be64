// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/captions.h"

#include <array>

#include "package/text_table.h"

namespace lumagrove {
namespace {

// Joins a fixed table of captions to their translations. Each row ties a key to one control of one
// window; captionsOf picks a window's rows and passes each through CaptionFor, which translates
// first and appends the suffix after. No text is kept here, so each call asks Translate again.
constexpr std::string_view M = kMainForm;
constexpr std::string_view A = kAboutForm;
constexpr std::string_view P = kPlaylistForm;

// A key may fill several rows, one per control that shows it: "Close" has three. The ampersands
// are part of the key handed to Translate. Dots belong either in the key or in the suffix: "About"
// gets "..." on the main window's button but not as the About window's title, while "Edit My
// Playlist..." carries its own and has an empty suffix.
constexpr auto kCaptionKeys = std::to_array<CaptionKey>({
    {"About", M, "btnAbout", "..."},
    {"About", A, "", ""},
    {"Close", M, "btnClose", ""},
    {"Close", A, "btnClose", ""},
    {"Close", P, "btnClose", ""},
    {"Website", M, "btnWebsite", "..."},
    {"&Display each image for", M, "Label12", ""},
    {"seconds", M, "Label13", ""},
    {"&Shuffle", M, "rbMixed", ""},
    {"&Random", M, "rbRandom", ""},
    {"&Sequential", M, "rbSequential", ""},
    {"S&tart image painting on Desktop", M, "cbDesktop", ""},
    {"Image Duration", M, "GroupBox3", ""},
    {"Item Order", M, "gbOrder", ""},
    {"Startup", M, "GroupBox2", ""},
    {"General", M, "tsGeneral", ""},
    {"General", M, "GroupBox10", ""},
    {"Position", M, "tsPosition", ""},
    {"Item Position", M, "gbPosition", ""},
    {"&Center", M, "rbPosCenter", ""},
    {"R&andom position", M, "rbPosRandom", ""},
    {"Item Size", M, "gbSize", ""},
    {"* Maintains aspect ratio", M, "Label37", ""},
    {"&Do not change size", M, "rbSizeNone", ""},
    {"&Resize to fit screen", M, "rbSizeResize", " *"},
    {"Resize &only if too big to fit screen", M, "rbSizeResizeBig", " *"},
    {"&Stretch to fit screen", M, "rbSizeStretch", ""},
    {"Effects", M, "tsEffects", ""},
    {"Selection", M, "GroupBox9", ""},
    {"Select All", M, "btnSelectAll", ""},
    {"Select None", M, "btnSelectNone", ""},
    {"Speed", M, "GroupBox6", ""},
    {"Smooth", M, "Label16", ""},
    {"Fast", M, "Label26", ""},
    {"Sound", M, "tsSound", ""},
    {"&Mute sounds", M, "cbMute", ""},
    {"Music Playlist", M, "gbPlaylist", ""},
    {"Edit My Playlist...", M, "btnPlaylistEditor", ""},
    {"&Repeat playlist", M, "cbLoop", ""},
    {"S&elect and play just one random playlist item", M, "cbPlayOneRandom", ""},
    {"&Shuffle playlist item order", M, "cbShuffle", ""},
    {"&Use built-in playlist", M, "rbPlayBuiltIn", ""},
    {"Us&e my own playlist", M, "rbPlayMyOwn", ""},
    {"Behavior", M, "tsBehavior", ""},
    {"Exit Conditions", M, "GroupBox12", ""},
    {"&ESC Button", M, "cbExitEscape", ""},
    {"&Keyboard Button", M, "cbExitKeyboard", ""},
    {"Mouse &Button Click", M, "cbExitMouseButton", ""},
    {"&Mouse Move", M, "cbExitMouseMove", ""},
    {"&Disable Dual Monitor Support", M, "cbDisableDualMonitor", ""},
    {"My Playlist", P, "", ""},
    // The editor's "Add..." button shows "Add" even without a translation.
    {"Add", P, "btnMelodyAdd", ""},
    {"Remove", P, "btnMelodyDelete", ""},
    {"Remove All", P, "btnMelodyDelAll", ""},
    {"Sound Preview", P, "lblSoundPreview", ""},
});

}  // namespace

// The view stays valid for the whole run, since the table is a constant with static storage.
std::span<const CaptionKey> captionKeys() { return kCaptionKeys; }

std::string CaptionFor(std::string_view key, std::string_view suffix) {
  return Translate(key) + std::string(suffix);
}

// For kAboutForm two rows match, giving an empty name with the text for "About", then "btnClose"
// with the text for "Close". A form the table lacks gives an empty list.
std::vector<std::pair<std::string, std::string>> captionsOf(std::string_view form) {
  std::vector<std::pair<std::string, std::string>> captions;
  for (const auto& row : kCaptionKeys) {
    if (row.form == form) captions.emplace_back(std::string(row.control), CaptionFor(row.key, row.suffix));
  }
  return captions;
}

}  // namespace lumagrove
