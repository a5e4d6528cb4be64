// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of a PNG file of one colour, for packages that tests write.
// Header only: the tests without Qt never include it.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <cstdint>
#include <vector>

namespace lumagrove::testing {

inline std::vector<uint8_t> pngBytes(QSize size, QColor color) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

}  // namespace lumagrove::testing
