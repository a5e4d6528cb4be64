// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a package, with the steps of other parts of the engine (settings,
// panel, background, logo, playlist) in their place.
#pragma once

#include <string>

#include "package/package.h"

namespace lumagrove {

inline constexpr const char* kDefaultApplicationTitle = "Screen Saver";
// The heading of the text table's section for this program.
inline constexpr const char* kTextTableHeading = "Screen Saver";

// What the rest of the engine does while the package is read. Each step may
// throw; any exception fails the whole reading. The default does nothing.
class ReadDataSteps {
 public:
  virtual ~ReadDataSteps() = default;
  // Configuration mode, right after the trailer: the panel's banner.
  virtual void loadBannerImage(const Package&) {}
  // After the text table is built: translate the main window's captions.
  virtual void renameFormControls() {}
  // Settings over the package's defaults, the panel's controls, the title.
  virtual void applySettings(Package&) {}
  // Show mode, before the records: background colours and style.
  virtual void chooseBackground(const Package&) {}
  // Show mode, after the item, mask and entry-sound records: paint the
  // background and load the logo.
  virtual void paintBackgroundAndLogo(const Package&) {}
  // Show mode, after the melody records: custom playlist, one random melody.
  virtual void preparePlaylist(const Package&) {}
  // Presentation mode: only ESC ends the show, whatever was read.
  virtual void applyPresentationExitRules(Package&) {}
  // On failure, before the message: make the mouse cursor visible.
  virtual void showCursor() {}
};

class ByteSource;

// Reads the package in `file` into `package`, the steps in their places;
// throws on any failure. `title` becomes the package's title once the
// settings were read (the caption of a failure's message).
void ReadPackageData(const ByteSource& file, bool configurationMode, ReadDataSteps& steps, Package& package,
                     std::string& title);

}  // namespace lumagrove
