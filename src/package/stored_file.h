// SPDX-License-Identifier: GPL-3.0-or-later
// Copying a stored file out of the package: a raw chunked copy or a zlib
// inflation, into a file of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "package/package.h"

namespace lumagrove {

inline constexpr int64_t kRawCopyChunk = 524288;

// Writes the stored bytes at `offset` of `source` to `target`. Failures are
// reported by the result only:
// - raw: once the source is open, `target` is created or truncated and
//   filled in chunks of kRawCopyChunk; an unpacked size of 0 copies from
//   `offset` to the end of the source. A failed read leaves what was copied
//   so far; a source that cannot be opened leaves `target` untouched.
//   A symbolic link standing at `target` is never followed: the copy fails.
// - compressed: one zlib stream (RFC 1950) inflated to at most
//   `unpackedSize` bytes; a stream that ends early, or input that runs out,
//   yields the bytes produced so far. The output goes to a temporary name
//   beside `target` and replaces it only at the end, so a damaged stream or
//   an unreadable source leaves an earlier file of that name as it was. A
//   symbolic link standing at `target` is replaced, never followed. A stream
//   whose checksum vouches for its bytes is taken whole even where it uses a
//   code the format leaves unused, which zlib alone would refuse.
// Either form gives up at its next megabyte once StopRequested(), leaving
// what a failure leaves. A large output is written as it is inflated: its
// whole size is never reserved or made present at once.
bool extractStoredFile(const std::string& source, const std::string& target, bool compressed,
                       int64_t unpackedSize, int64_t storedSize, int64_t offset);

inline bool extractStoredFile(const std::string& source, const std::string& target,
                              const StoredFileLocation& where) {
  return extractStoredFile(source, target, where.compressed, where.unpackedSize, where.storedSize,
                           where.offset);
}

// What a stored file is for in a show, which bounds what it may unpack to:
// a zlib stream inflates up to 1032 times its size, so a package of a few
// megabytes could claim two gigabytes of zeros for one item.
// - Picture (an item's picture or GIF, a mask, the background, the logo, a
//   banner): at most kLargestPicture, the largest picture a show decodes
//   (100 megapixels) at 4 bytes a pixel uncompressed (32-bit BMP, RGBA
//   TIFF), with room for its headers.
// - Media (a clip, a Flash movie, a melody, an entry sound): more than
//   kLargestDenseMedia only when the stream is at least 1/kMostMediaPacking
//   of it. Their bytes are compressed already and deflate gains a few
//   percent on them; an uncompressed WAV gains a few times; 64:1 lies far
//   beyond any real file of that size.
enum class StoredUse { Picture, Media };
inline constexpr int64_t kLargestPicture = int64_t{512} << 20;
inline constexpr int64_t kLargestDenseMedia = int64_t{64} << 20;
inline constexpr int64_t kMostMediaPacking = 64;
bool UnpackedSizeAllowed(StoredUse use, bool compressed, int64_t unpackedSize, int64_t storedSize);

// The engine's form: nothing is written for a size its use does not allow
// (above); silent, callers find out when they fail to load the target.
inline bool extractStoredFile(StoredUse use, const std::string& source, const std::string& target,
                              const StoredFileLocation& where) {
  return UnpackedSizeAllowed(use, where.compressed, where.unpackedSize, where.storedSize) &&
         extractStoredFile(source, target, where);
}
inline void ExtractStoredFile(StoredUse use, const std::string& source, const std::string& target, bool compressed,
                              int64_t unpackedSize, int64_t storedSize, int64_t offset) {
  if (!UnpackedSizeAllowed(use, compressed, unpackedSize, storedSize)) return;
  (void)extractStoredFile(source, target, compressed, unpackedSize, storedSize, offset);
}

// Extensions from the package become part of file names: a dot followed by
// one or more ASCII letters and digits, nothing else.
bool isSafeExtension(std::string_view extension);

// The classification of the running Windows version; there is none here.
int WindowsVersionClass();

}  // namespace lumagrove
