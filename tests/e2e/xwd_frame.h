// SPDX-License-Identifier: GPL-3.0-or-later
// Reading pixels of an Xvfb screen from the frame buffer file that Xvfb
// keeps in xwd form when started with -fbdir.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace lumagrove::xwd {

// The frame buffer file mapped for reading, as the server keeps changing
// it; nullptr (and a message) when it cannot be.
inline const uint8_t* mapFrameBuffer(const char* path) {
  int fd = ::open(path, O_RDONLY);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    std::perror(path);
    return nullptr;
  }
  void* file = ::mmap(nullptr, info.st_size, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);  // the mapping stays
  if (file == MAP_FAILED) {
    std::perror("mmap");
    return nullptr;
  }
  return static_cast<const uint8_t*>(file);
}

inline uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The fields of the xwd header that locate and decode a pixel.
struct Layout {
  uint32_t pixelsAt, width, height, bytesPerLine, bitsPerPixel, byteOrder, redMask, greenMask, blueMask;
};

inline Layout readLayout(const uint8_t* file) {
  auto field = [&](int index) { return bigEndian32(file + 4 * index); };
  return {field(0) + field(19) * 12, field(4), field(5), field(12), field(11), field(7), field(14), field(15),
          field(16)};
}

inline int channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = __builtin_ctz(mask);
  uint32_t value = (pixel & mask) >> shift, top = mask >> shift;
  return static_cast<int>(value * 255 / top);
}

// The colour at x, y as "R,G,B".
inline std::string colourAt(const uint8_t* file, const Layout& l, int x, int y) {
  const uint8_t* p = file + l.pixelsAt + std::size_t(y) * l.bytesPerLine + std::size_t(x) * (l.bitsPerPixel / 8);
  uint32_t pixel = l.byteOrder == 0 ? uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24
                                    : bigEndian32(p);
  return std::to_string(channel(pixel, l.redMask)) + "," + std::to_string(channel(pixel, l.greenMask)) + "," +
         std::to_string(channel(pixel, l.blueMask));
}

}  // namespace lumagrove::xwd
