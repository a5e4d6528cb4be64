// SPDX-License-Identifier: GPL-3.0-or-later
// What the header of a Flash movie (SWF) says: its frame size, rate and
// count, whether it is an ActionScript 3 movie and its background colour.
// The three forms of the file are read: plain ("FWS"), zlib-compressed
// ("CWS") and LZMA-compressed ("ZWS"); of a compressed one only as much is
// inflated as the header needs.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace lumagrove {

class SwfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SwfFrameSize {
  int width = 0;   // Xmax in pixels (twips div 20)
  int height = 0;  // Ymax in pixels
  bool operator==(const SwfFrameSize&) const = default;
};

struct SwfHeader {
  SwfFrameSize frameSize;
  double frameRate = 0;   // frames a second
  int frameCount = 0;
  int version = 0;
  bool actionScript3 = false;
  std::optional<uint32_t> background;  // 0xRRGGBB, when the movie sets one
};

// The frame size as the show places a movie by it. Throws SwfError for a
// file shorter than 25 bytes, a bad signature or a damaged stream.
SwfFrameSize ReadSwfFrameSize(const std::string& path);

// The whole header and the first tags; throws SwfError as above.
SwfHeader ReadSwfHeader(const std::string& path);

// The same from the file's first bytes (`size` of them, as many as there
// are up to a limit); for the fuzzer and the tests.
SwfHeader ParseSwfHeader(const uint8_t* data, std::size_t size);

}  // namespace lumagrove
