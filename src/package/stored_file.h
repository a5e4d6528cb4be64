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
bool extractStoredFile(const std::string& source, const std::string& target, bool compressed,
                       int64_t unpackedSize, int64_t storedSize, int64_t offset);

inline bool extractStoredFile(const std::string& source, const std::string& target,
                              const StoredFileLocation& where) {
  return extractStoredFile(source, target, where.compressed, where.unpackedSize, where.storedSize,
                           where.offset);
}

// The engine's form: silent; callers find out when they fail to load the target.
inline void ExtractStoredFile(const std::string& source, const std::string& target, bool compressed,
                              int64_t unpackedSize, int64_t storedSize, int64_t offset) {
  (void)extractStoredFile(source, target, compressed, unpackedSize, storedSize, offset);
}

// Extensions from the package become part of file names: a dot followed by
// one or more ASCII letters and digits, nothing else.
bool isSafeExtension(std::string_view extension);

// The classification of the running Windows version; there is none here.
int WindowsVersionClass();

}  // namespace lumagrove
