// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a melody or sound and as a video item of a render: the sound
// decodes to whole stereo frames of finite samples, the video to pictures of
// the size asked for at rising times, or MediaError is thrown.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "input_file.h"
#include "platform/media_player.h"
#include "platform/sound_file.h"
#include "platform/video_reader.h"

namespace {

constexpr int kMostPictures = 50;

void decodeSound(const std::string& path) {
  try {
    const lumagrove::StereoSamples samples = lumagrove::DecodeSoundStream(path, 48000);
    if (samples.size() % 2 != 0) std::abort();
    for (float sample : samples) {
      if (!std::isfinite(sample)) std::abort();
    }
  } catch (const lumagrove::MediaError&) {
  }
}

void decodeVideo(const std::string& path) {
  try {
    lumagrove::VideoReader reader(path);
    QImage picture;
    int64_t time = 0, before = -1;
    for (int i = 0; i < kMostPictures && reader.next(QSize(17, 11), picture, time); ++i) {
      if (picture.size() != QSize(17, 11) || time <= before || reader.frameDurationUs() <= 0) std::abort();
      before = time;
    }
  } catch (const lumagrove::MediaError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The extension only names the file: the format is found from its bytes.
  const std::string path = lumagrove::fuzz::WriteInputFile(data, size, ".mkv");
  decodeSound(path);
  decodeVideo(path);
  return 0;
}
