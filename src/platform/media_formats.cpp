// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media_formats.h"

#include <cctype>
#include <filesystem>

namespace lumagrove {

// Decides from the name alone, ignoring case, whether a file is MIDI; the file is never opened.
bool isMidiFile(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  // Without the unsigned char cast, a negative char, as in UTF-8 names, would be undefined
  // behaviour in tolower.
  for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".mid" || extension == ".midi" || extension == ".rmi" || extension == ".kar";
}

}  // namespace lumagrove
