// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the start of a Flash movie: the header is read, inflating
// zlib or LZMA as its signature says, or SwfError is thrown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "flash/swf_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const lumagrove::SwfHeader header = lumagrove::ParseSwfHeader(data, size);
    if (header.frameSize.width < 0 || header.frameSize.height < 0 || header.frameCount < 0) std::abort();
  } catch (const lumagrove::SwfError&) {
  }
  return 0;
}
