// SPDX-License-Identifier: GPL-3.0-or-later
// The sixteen settings: read from the store over the package's defaults at
// start, shown in the panel, written back from the panel when it closes.
#pragma once

#include <optional>
#include <string>

#include "package/package.h"
#include "settings/panel_model.h"
#include "settings/registry_store.h"

namespace lumagrove {

// "Software\Lumagrove\" followed by the title (UTF-8).
std::string settingsKeyPath(const std::string& title);

// Every stored value over its default in `package` (in place of the
// directory field or string 17); "UseCustomPlaylist" sets the panel's radio
// directly. Then the panel's controls are brought to the settings. Throws
// RegistryError when a value has the wrong type. A store that cannot be read
// at all (RegistryDamagedError) leaves every default in place: the result is
// then why, naming the file and line.
[[nodiscard]] std::optional<std::string> readSettings(RegistryStore& store, Package& package, PanelModel& panel,
                                                      int monitorCount);

// The controls from the settings in `package`: the design state of `panel`
// stands where a setting names no control state.
void showSettingsInPanel(const Package& package, PanelModel& panel, int monitorCount);

// Presentation mode: only ESC ends the show, whatever was stored.
void applyPresentationExitRules(PackageDirectory& directory);

// All sixteen values from the panel, in their fixed order, into the key of
// `title` (created when missing). Throws RegistryError at the first value
// that cannot be written; the ones before it stay written.
void writeSettings(RegistryStore& store, const std::string& title, const PanelModel& panel);

}  // namespace lumagrove
