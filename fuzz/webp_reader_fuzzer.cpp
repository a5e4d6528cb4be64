// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a WebP picture, through Qt's image formats plug-in (libwebp):
// a still or the first frame of an animated one comes back as an ARGB
// picture within the size allowed, or PictureError is thrown.
#include <cstddef>
#include <cstdint>

#include "input_file.h"
#include "whole_picture_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lumagrove::fuzz::StartOffscreenGui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = lumagrove::fuzz::WriteInputFile(data, size, ".webp");
  lumagrove::fuzz::CheckWholePicture(path, ".webp");
  return 0;
}
