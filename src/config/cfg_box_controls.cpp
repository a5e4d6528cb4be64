// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/cfg_box_controls.h"

namespace lumagrove {
namespace {

using K = ControlKind;

// Check boxes, radio buttons and labels get the room up to the next control
// on their right, or to their group's inner edge.
constexpr ControlRow kControls[] = {
    {"BannerPlaceHolderPanel", K::Panel, "", {0, 0, 513, 69}},
    {"PanelWebBanner", K::SunkenPanel, "BannerPlaceHolderPanel", {22, 5, 470, 62}},
    {"imgBanner", K::Picture, "PanelWebBanner", {1, 1, 468, 60}},
    {"ConfigControlsPanel", K::Panel, "", {0, 69, 513, 312}},
    {"PageControl", K::Tabs, "ConfigControlsPanel", {10, 7, 399, 281}},
    {"btnAbout", K::Button, "ConfigControlsPanel", {418, 28, 83, 25}, "About..."},
    {"btnWebsite", K::Button, "ConfigControlsPanel", {418, 60, 83, 25}, "Website..."},
    {"btnPreview", K::Button, "ConfigControlsPanel", {418, 231, 83, 25}, "Preview"},
    {"btnClose", K::Button, "ConfigControlsPanel", {418, 263, 83, 25}, "Close"},

    {"tsGeneral", K::Page, "PageControl", {}, "General"},
    {"GroupBox3", K::Group, "tsGeneral", {12, 8, 367, 57}, "Image Duration"},
    {"Label12", K::Label, "GroupBox3", {16, 24, 126, 17}, "&Display each image for"},
    {"edSeconds", K::Spin, "GroupBox3", {144, 20, 57, 21}},
    {"Label13", K::Label, "GroupBox3", {224, 24, 135, 17}, "seconds"},
    {"gbOrder", K::Group, "tsGeneral", {12, 74, 367, 87}, "Item Order"},
    {"rbSequential", K::Radio, "gbOrder", {16, 18, 343, 17}, "&Sequential"},
    {"rbRandom", K::Radio, "gbOrder", {16, 38, 343, 17}, "&Random"},
    {"rbMixed", K::Radio, "gbOrder", {16, 58, 343, 17}, "&Shuffle"},
    {"GroupBox2", K::Group, "tsGeneral", {12, 170, 367, 51}, "Startup"},
    {"cbDesktop", K::Check, "GroupBox2", {16, 20, 343, 17}, "S&tart image painting on Desktop"},

    {"tsPosition", K::Page, "PageControl", {}, "Position"},
    {"gbSize", K::Group, "tsPosition", {12, 8, 367, 105}, "Item Size"},
    {"rbSizeResize", K::Radio, "gbSize", {16, 16, 343, 17}, "&Resize to fit screen *"},
    {"rbSizeResizeBig", K::Radio, "gbSize", {16, 36, 343, 17}, "Resize &only if too big to fit screen *"},
    {"rbSizeStretch", K::Radio, "gbSize", {16, 56, 343, 17}, "&Stretch to fit screen"},
    {"rbSizeNone", K::Radio, "gbSize", {16, 76, 195, 17}, "&Do not change size"},
    {"Label37", K::Label, "gbSize", {213, 78, 146, 17}, "* Maintains aspect ratio"},
    {"gbPosition", K::Group, "tsPosition", {12, 122, 367, 63}, "Item Position"},
    {"rbPosCenter", K::Radio, "gbPosition", {16, 16, 343, 17}, "&Center"},
    {"rbPosRandom", K::Radio, "gbPosition", {16, 36, 343, 17}, "R&andom position"},

    {"tsEffects", K::Page, "PageControl", {}, "Effects"},
    {"GroupBox9", K::Group, "tsEffects", {12, 8, 367, 177}, "Selection"},
    {"lbEffects", K::CheckList, "GroupBox9", {16, 24, 209, 105}},
    {"btnSelectAll", K::Button, "GroupBox9", {24, 140, 89, 25}, "Select All"},
    {"btnSelectNone", K::Button, "GroupBox9", {120, 140, 89, 25}, "Select None"},
    {"Panel3", K::SunkenPanel, "GroupBox9", {232, 24, 121, 97}},
    {"ImgPreviewTrans", K::Preview, "Panel3", {1, 1, 119, 95}},
    {"GroupBox6", K::Group, "tsEffects", {12, 192, 367, 49}, "Speed"},
    {"Label16", K::Label, "GroupBox6", {16, 20, 47, 17}, "Smooth"},
    {"tbEffectSpeed", K::TrackBar, "GroupBox6", {64, 18, 249, 23}},
    {"Label26", K::Label, "GroupBox6", {328, 20, 31, 17}, "Fast"},

    {"tsSound", K::Page, "PageControl", {}, "Sound"},
    {"GroupBox10", K::Group, "tsSound", {12, 8, 367, 57}, "General"},
    {"cbMute", K::Check, "GroupBox10", {16, 24, 343, 17}, "&Mute sounds"},
    {"gbPlaylist", K::Group, "tsSound", {12, 74, 367, 159}, "Music Playlist"},
    {"rbPlayBuiltIn", K::Radio, "gbPlaylist", {16, 22, 150, 17}, "&Use built-in playlist"},
    {"rbPlayMyOwn", K::Radio, "gbPlaylist", {16, 42, 150, 17}, "Us&e my own playlist"},
    {"btnPlaylistEditor", K::Button, "gbPlaylist", {168, 36, 129, 25}, "Edit My Playlist..."},
    {"cbLoop", K::Check, "gbPlaylist", {16, 84, 343, 17}, "&Repeat playlist"},
    {"cbShuffle", K::Check, "gbPlaylist", {16, 106, 343, 17}, "&Shuffle playlist item order"},
    {"cbPlayOneRandom", K::Check, "gbPlaylist", {16, 128, 343, 17}, "S&elect and play just one random playlist item"},

    {"tsBehavior", K::Page, "PageControl", {}, "Behavior"},
    {"GroupBox12", K::Group, "tsBehavior", {12, 8, 367, 113}, "Exit Conditions"},
    {"cbExitMouseMove", K::Check, "GroupBox12", {16, 20, 343, 17}, "&Mouse Move"},
    {"cbExitMouseButton", K::Check, "GroupBox12", {16, 42, 343, 17}, "Mouse &Button Click"},
    {"cbExitKeyboard", K::Check, "GroupBox12", {16, 64, 343, 17}, "&Keyboard Button"},
    {"cbExitEscape", K::Check, "GroupBox12", {16, 86, 343, 17}, "&ESC Button"},
    {"gbDualMonitor", K::Group, "tsBehavior", {12, 130, 367, 49}, "Dual Monitor Support"},
    {"cbDisableDualMonitor", K::Check, "gbDualMonitor", {16, 20, 343, 17}, "&Disable Dual Monitor Support"},
};

constexpr AnchoredBox kAnchoredBoxes[] = {{"cbLoop", 159 - 84}, {"cbShuffle", 159 - 106}, {"cbPlayOneRandom", 159 - 128}};

}  // namespace

std::span<const ControlRow> cfgBoxControls() { return kControls; }
std::span<const AnchoredBox> playlistAnchoredBoxes() { return kAnchoredBoxes; }

}  // namespace lumagrove
