// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdlib>

#include "platform/media_player.h"

namespace lumagrove {

// Turns the LUMAGROVE_AUDIO_OUTPUT variable into an output choice: "null", "file:" with the text
// after it, otherwise the default-constructed one.
AudioOutput AudioOutput::fromEnvironment() {
  const char* value = std::getenv("LUMAGROVE_AUDIO_OUTPUT");
  std::string text = value ? value : "";
  if (text == "null") return {Kind::Null, {}};
  if (text.starts_with("file:")) return {Kind::File, text.substr(5)};
  return {};
}

}  // namespace lumagrove
