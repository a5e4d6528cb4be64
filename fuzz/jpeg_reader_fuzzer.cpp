// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a JPEG file, EXIF orientation included: the reader returns an
// upright picture no larger than its natural size, or throws PictureError.
// The input's length picks the drawn size, so the DCT-scaled decodings run
// as well as the full one.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "input_file.h"
#include "slideshow/picture_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lumagrove::fuzz::StartOffscreenGui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = lumagrove::fuzz::WriteInputFile(data, size, ".jpg");
  const int halvings = static_cast<int>(size % 4);  // 0: full size; 1..3: a half, a quarter, an eighth
  lumagrove::DrawnSize drawn;
  if (halvings > 0) drawn = [halvings](QSize natural) { return QSize(natural.width() >> halvings, natural.height() >> halvings); };
  try {
    lumagrove::LoadedPicture picture = lumagrove::LoadPicture(path, ".jpg", drawn);
    const QImage& image = picture.image;
    if (image.isNull() || image.format() != QImage::Format_ARGB32) std::abort();
    if (image.width() > picture.naturalSize.width() || image.height() > picture.naturalSize.height()) std::abort();
  } catch (const lumagrove::PictureError&) {
  }
  return 0;
}
