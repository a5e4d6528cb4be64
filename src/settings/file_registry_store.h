// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store as one text file in the registry export format, shared
// safely by every running copy of every screen saver of this user.
#pragma once

#include <filesystem>
#include <functional>

#include "settings/reg_file.h"
#include "settings/registry_store.h"

namespace lumagrove {

class FileRegistryStore final : public RegistryStore {
 public:
  explicit FileRegistryStore(std::filesystem::path file);

  // ${XDG_CONFIG_HOME:-$HOME/.config}/lumagrove/user.reg
  static std::filesystem::path defaultPath();

  std::unique_ptr<RegistryKey> openKey(const std::string& path, bool create) override;
  std::unique_ptr<RegistryKey> openKeyAlone(const std::string& path) override;

  const std::filesystem::path& file() const { return file_; }

  // The file as it is now, read under a shared lock; an absent file is empty.
  RegFile load() const;
  // Read, change and replace the file under an exclusive lock. The new file
  // is written beside it, synced and renamed over it, so a crash leaves the
  // old or the new file whole. A file that cannot be parsed is never
  // replaced: the RegistryError goes to the caller.
  void update(const std::function<void(RegFile&)>& change);

 private:
  std::filesystem::path file_;
  std::filesystem::path lock_;
};

}  // namespace lumagrove
