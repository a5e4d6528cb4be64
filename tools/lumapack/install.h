// SPDX-License-Identifier: GPL-3.0-or-later
// lumapack install / uninstall: a screen saver made at home on the user's
// desktop. Install copies it to the user's data folder, lists it in
// XScreenSaver's display modes (~/.xscreensaver), writes launchers for its
// settings and (when the package allows it) its presentation, and says how
// to run it beside a real screen locker. It writes down what it added, so
// that uninstall removes exactly that.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace lumagrove::lumapack {

// Where a user's things go; from XDG_DATA_HOME and HOME unless set.
struct UserPlaces {
  std::filesystem::path savers;        // ${XDG_DATA_HOME:-~/.local/share}/lumagrove/savers
  std::filesystem::path applications;  // ${XDG_DATA_HOME:-~/.local/share}/applications
  std::filesystem::path xscreensaver;  // ~/.xscreensaver
  static UserPlaces fromEnvironment();
};

// The name an installed screen saver goes by: its file name with every
// character but letters, digits, '.', '_' and '-' made '-'.
std::string InstalledName(const std::string& file);

// `select`: XScreenSaver is set to show only this one (mode "one") until it
// is uninstalled.
void Install(const std::string& saver, const UserPlaces& places, std::ostream& out, bool select = false);
// `name`: the installed name, the file it was installed from, or its title
// (as XScreenSaver lists it).
void Uninstall(const std::string& name, const UserPlaces& places, std::ostream& out);

}  // namespace lumagrove::lumapack
