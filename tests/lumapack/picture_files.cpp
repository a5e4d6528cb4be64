// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_files.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <stdexcept>
#include <string>

namespace lumagrove::testing {

// Supplies tests with picture bytes and paths: Qt encodes a one-colour image into a memory buffer,
// the GIF is spelled out byte by byte, and phone pictures are found by path in a fixture folder
// set at compile time. A format that Qt cannot write throws, so no test goes on with empty bytes.
std::vector<uint8_t> pictureBytes(const char* format, int seed, int width) {
  QImage image(width, 8, QImage::Format_RGB32);
  // The hue moves 47 degrees per seed and wraps at 360: seed 1 gives 47 and seed 8 gives 376 - 360
  // = 16.
  image.fill(QColor::fromHsv(seed * 47 % 360, 200, 220));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) throw std::runtime_error(std::string("Qt writes no ") + format);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> tinyGif() {
  return {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0, 0xFF, 0,  // screen, two colours
          0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,                                          // the frame
          2, 2, 0x4C, 0x01, 0, 0x3B};                                               // its pixel; trailer
}

std::filesystem::path phonePicture(const char* name) {
  return std::filesystem::path(LUMAGROVE_PICTURE_FIXTURES) / name;
}

}  // namespace lumagrove::testing
