// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/custom_playlist.h"

#include "settings/settings.h"

namespace lumagrove {
namespace {

std::string itemName(std::size_t index) { return "item" + std::to_string(index); }

// Every value from item0 up to the first missing one. Reading never makes
// the key: a missing key is an empty list.
std::vector<std::string> readItems(RegistryStore& store, const std::string& title) {
  std::vector<std::string> items;
  try {
    auto key = store.openKey(customPlaylistKeyPath(title), false);
    if (!key) return items;
    for (std::size_t n = 0; key->valueExists(itemName(n)); ++n) {
      items.push_back(key->valueType(itemName(n)) == ValueType::String ? key->readString(itemName(n)) : std::string());
    }
  } catch (const RegistryError&) {
    // A store that cannot be read or written gives an empty list.
  }
  return items;
}

}  // namespace

std::string customPlaylistKeyPath(const std::string& title) { return settingsKeyPath(title) + "\\PlayList"; }

void SaveCustomPlayList(RegistryStore& store, const std::string& title, const std::vector<std::string>& rows) {
  try {
    auto key = store.openKey(customPlaylistKeyPath(title), true);
    if (!key) return;
    for (std::size_t i = 0; i < rows.size(); ++i) key->writeString(itemName(i), rows[i]);
    if (key->valueExists(itemName(rows.size()))) key->deleteValue(itemName(rows.size()));
  } catch (const RegistryError&) {
    // Nothing more is saved.
  }
}

std::vector<std::string> LoadCustomPlayList(RegistryStore& store, const std::string& title) {
  std::vector<std::string> rows;
  for (auto& item : readItems(store, title)) {
    if (!item.empty()) rows.push_back(std::move(item));
  }
  return rows;
}

std::vector<std::string> LoadCustomPlayListNoWindow(RegistryStore& store, const std::string& title) {
  return readItems(store, title);
}

}  // namespace lumagrove
