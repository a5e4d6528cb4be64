// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own playlist in the settings store: the key of the screen
// saver's settings with "\PlayList" added, one string value "item<n>" per
// file, read from item0 up to the first index without a value.
#pragma once

#include <string>
#include <vector>

#include "settings/registry_store.h"

namespace lumagrove {

std::string customPlaylistKeyPath(const std::string& title);

// Writes item0 .. item<count - 1> and deletes item<count>, left over from a
// longer list; values beyond it stay, out of reach. Nothing is saved when
// the key cannot be made.
void SaveCustomPlayList(RegistryStore& store, const std::string& title, const std::vector<std::string>& rows);

// The rows the editor shows: empty values are left out.
std::vector<std::string> LoadCustomPlayList(RegistryStore& store, const std::string& title);

// The entries playback uses: an empty value stays an empty entry. Empty when
// the key cannot be read.
std::vector<std::string> LoadCustomPlayListNoWindow(RegistryStore& store, const std::string& title);

}  // namespace lumagrove
