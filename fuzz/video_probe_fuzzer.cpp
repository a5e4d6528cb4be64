// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a video file: its picture size is positive and no wider than
// the probe allows, or MediaError is thrown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "input_file.h"
#include "platform/media_player.h"
#include "platform/video_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The extension only names the file: the container is found from its bytes.
  std::string path = lumagrove::fuzz::WriteInputFile(data, size, ".mp4");
  try {
    const QSize picture = lumagrove::ProbeVideoSize(path);
    if (picture.width() <= 0 || picture.height() <= 0 || picture.width() > 65536) std::abort();
  } catch (const lumagrove::MediaError&) {
  }
  return 0;
}
