// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a line between the show and its Flash helper: read as a
// command and as a report, either of which may be nothing; a play command
// read back is written again as the same line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "flash/helper_protocol.h"

using namespace lumagrove::flash_protocol;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto command = ParseCommand(line);
  if (command) {
    if (const auto* play = std::get_if<Play>(&*command)) {
      if (play->width <= 0 || play->height <= 0 || play->path.empty()) std::abort();
      if (ParseCommand(FormatPlay(*play)) != command) std::abort();
    }
  }
  (void)ParseReport(line);
  return 0;
}
