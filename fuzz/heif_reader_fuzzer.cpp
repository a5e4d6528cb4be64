// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a HEIF picture (HEIC, AVIF): libheif reads its boxes and
// decodes it with the file's own rotation, mirror and crop; the reader
// returns an opaque-or-alpha ARGB picture of its natural size within the
// size allowed, or throws PictureError. The input's length picks the
// extension, which names the same reader.
#include <cstddef>
#include <cstdint>

#include "input_file.h"
#include "whole_picture_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lumagrove::fuzz::StartOffscreenGui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kExtensions[] = {".heic", ".avif", ".HEIF"};
  const char* extension = kExtensions[size % 3];
  std::string path = lumagrove::fuzz::WriteInputFile(data, size, extension);
  lumagrove::fuzz::CheckWholePicture(path, extension);
  return 0;
}
