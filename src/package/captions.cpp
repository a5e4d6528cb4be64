#include "package/captions.h"

#include <array>

#include "package/text_table.h"

namespace lumagrove {
namespace {

constexpr auto kCaptionKeys = std::to_array<CaptionKey>({
    {"About", "btnAbout, About window caption", "..."},  // suffix on btnAbout only
    {"Close", "btnClose, About window btnClose, playlist editor btnClose", ""},
    {"Website", "btnWebsite", "..."},
    {"&Display each image for", "Label12", ""},
    {"seconds", "Label13", ""},
    {"&Shuffle", "rbMixed", ""},
    {"&Random", "rbRandom", ""},
    {"&Sequential", "rbSequential", ""},
    {"S&tart image painting on Desktop", "cbDesktop", ""},
    {"Image Duration", "GroupBox3", ""},
    {"Item Order", "gbOrder", ""},
    {"Startup", "GroupBox2", ""},
    {"General", "tsGeneral, GroupBox10", ""},
    {"Position", "tsPosition", ""},
    {"Item Position", "gbPosition", ""},
    {"&Center", "rbPosCenter", ""},
    {"R&andom position", "rbPosRandom", ""},
    {"Item Size", "gbSize", ""},
    {"* Maintains aspect ratio", "Label37", ""},
    {"&Do not change size", "rbSizeNone", ""},
    {"&Resize to fit screen", "rbSizeResize", " *"},
    {"Resize &only if too big to fit screen", "rbSizeResizeBig", " *"},
    {"&Stretch to fit screen", "rbSizeStretch", ""},
    {"Effects", "tsEffects", ""},
    {"Selection", "GroupBox9", ""},
    {"Select All", "btnSelectAll", ""},
    {"Select None", "btnSelectNone", ""},
    {"Speed", "GroupBox6", ""},
    {"Smooth", "Label16", ""},
    {"Fast", "Label26", ""},
    {"Sound", "tsSound", ""},
    {"&Mute sounds", "cbMute", ""},
    {"Music Playlist", "gbPlaylist", ""},
    {"Edit My Playlist...", "btnPlaylistEditor", ""},
    {"&Repeat playlist", "cbLoop", ""},
    {"S&elect and play just one random playlist item", "cbPlayOneRandom", ""},
    {"&Shuffle playlist item order", "cbShuffle", ""},
    {"&Use built-in playlist", "rbPlayBuiltIn", ""},
    {"Us&e my own playlist", "rbPlayMyOwn", ""},
    {"Behavior", "tsBehavior", ""},
    {"Exit Conditions", "GroupBox12", ""},
    {"&ESC Button", "cbExitEscape", ""},
    {"&Keyboard Button", "cbExitKeyboard", ""},
    {"Mouse &Button Click", "cbExitMouseButton", ""},
    {"&Mouse Move", "cbExitMouseMove", ""},
    {"&Disable Dual Monitor Support", "cbDisableDualMonitor", ""},
    {"My Playlist", "playlist editor caption", ""},
    {"Add", "playlist editor btnMelodyAdd (always replaces its design text \"Add...\")", ""},
    {"Remove", "playlist editor btnMelodyDelete", ""},
    {"Remove All", "playlist editor btnMelodyDelAll", ""},
    {"Sound Preview", "playlist editor lblSoundPreview", ""},
});

}  // namespace

std::span<const CaptionKey> captionKeys() { return kCaptionKeys; }

std::string CaptionFor(std::string_view key, std::string_view suffix) {
  return Translate(key) + std::string(suffix);
}

}  // namespace lumagrove
