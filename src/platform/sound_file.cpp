#include "platform/sound_file.h"

#include "platform/media_formats.h"

namespace lumagrove {

StereoSamples DecodeSoundFile(const std::string& path, int sampleRate) {
  return isMidiFile(path) ? SynthesizeMidiFile(path, sampleRate) : DecodeSoundStream(path, sampleRate);
}

}  // namespace lumagrove
