// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a program file: the reader either returns a package or throws
// PackageError (a damaged block of UTF-8 texts is only noted), and never
// reads outside the bytes or allocates what they do not hold (libFuzzer's
// -malloc_limit_mb catches the latter). The seeds carry UTF-8 texts.
#include <cstddef>
#include <cstdint>
#include <span>

#include "package/byte_source.h"
#include "package/package.h"
#include "package/package_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumagrove::MemorySource source(std::span<const uint8_t>(data, size));
  for (bool configurationMode : {true, false}) {
    try {
      lumagrove::Package package = lumagrove::readPackage(source, configurationMode);
      // Where the stored files would be read from: plain arithmetic that must
      // not overflow for any directory.
      for (const auto& item : package.items) {
        (void)lumagrove::storedFileOf(package, item);
        (void)item.captionText();
      }
      for (const auto& text : package.strings) (void)text.text();
      for (const auto& melody : package.melodies) (void)lumagrove::storedFileOf(package, melody);
      for (auto section : {lumagrove::Section::PreviewImage, lumagrove::Section::Logo, lumagrove::Section::Background}) {
        (void)lumagrove::sectionFile(package, section);
      }
    } catch (const lumagrove::PackageError&) {
    }
  }
  return 0;
}
