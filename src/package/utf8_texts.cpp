// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/utf8_texts.h"

#include <zlib.h>

#include <algorithm>
#include <string_view>

#include "package/windows1252.h"

namespace lumagrove {
namespace {

constexpr std::string_view kSignature = "LGU8";
constexpr uint8_t kVersion = 1;
constexpr uint8_t kStringEntry = 0;
constexpr uint8_t kCaptionEntry = 1;
// Signature, version and count; the first entry therefore starts at offset 9.
constexpr std::size_t kHeaderSize = 4 + 1 + 4;
constexpr std::size_t kEntryHeaderSize = 1 + 4 + 4;
constexpr std::size_t kChecksumSize = 4;

void putU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The caller must make sure that four bytes follow `at`. The top byte is widened to unsigned
// first, as shifting it by 24 in an int could reach the sign bit.
uint32_t u32At(std::span<const uint8_t> bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint32_t checksumOf(std::span<const uint8_t> bytes) {
  return static_cast<uint32_t>(::crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

void putEntry(std::vector<uint8_t>& out, uint8_t kind, uint32_t index, const std::string& text) {
  out.push_back(kind);
  putU32(out, index);
  putU32(out, static_cast<uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

// Strings go out by index and captions in map order, so equal texts give equal bytes. Without
// texts the block is 13 bytes; one string "Hi" makes it 9 + 9 + 2 + 4 = 24.
std::vector<uint8_t> EncodeUtf8Texts(const Utf8Texts& texts) {
  std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
  out.push_back(kVersion);
  uint32_t count = static_cast<uint32_t>(texts.captions.size());
  // Must count exactly the entries written below, since the decoder rejects a block whose count
  // and contents disagree.
  for (const auto& text : texts.strings) count += text ? 1 : 0;
  putU32(out, count);
  for (std::size_t i = 0; i < texts.strings.size(); ++i) {
    if (texts.strings[i]) putEntry(out, kStringEntry, static_cast<uint32_t>(i), *texts.strings[i]);
  }
  for (const auto& [item, caption] : texts.captions) putEntry(out, kCaptionEntry, static_cast<uint32_t>(item), caption);
  // The checksum is computed before putU32 appends it, so it does not cover itself.
  putU32(out, checksumOf(out));
  return out;
}

Utf8Texts DecodeUtf8Texts(std::span<const uint8_t> block, int32_t itemCount) {
  // The size test comes first: it makes the reads of signature, version and count valid and keeps
  // the subtraction for `body` from wrapping.
  if (block.size() < kHeaderSize + kChecksumSize ||
      std::string_view(reinterpret_cast<const char*>(block.data()), kSignature.size()) != kSignature) {
    throw Utf8TextsError("it does not begin as UTF-8 texts do");
  }
  // Tested before the checksum, so a block of another version is reported as such.
  if (block[4] != kVersion) throw Utf8TextsError("its version " + std::to_string(block[4]) + " is unknown");
  const auto body = block.first(block.size() - kChecksumSize);
  if (checksumOf(body) != u32At(block, body.size())) throw Utf8TextsError("its checksum does not match");
  Utf8Texts texts;
  const uint32_t count = u32At(block, 5);
  std::size_t at = kHeaderSize;
  for (uint32_t n = 0; n < count; ++n) {
    // `at` never passes body.size(), so the difference cannot wrap. Comparing what is left, here
    // and for the text, also avoids a sum of offset and length that might overflow.
    if (body.size() - at < kEntryHeaderSize) throw Utf8TextsError("an entry runs past its end");
    const uint8_t kind = body[at];
    const uint32_t index = u32At(body, at + 1), length = u32At(body, at + 5);
    at += kEntryHeaderSize;
    if (body.size() - at < length) throw Utf8TextsError("an entry runs past its end");
    std::string text(reinterpret_cast<const char*>(body.data() + at), length);
    at += length;
    if (!isValidUtf8(text)) throw Utf8TextsError("an entry is not UTF-8");
    // A second entry of the same kind and index replaces the first.
    if (kind == kStringEntry && index < texts.strings.size()) {
      texts.strings[index] = std::move(text);
    } else if (kind == kCaptionEntry && index < static_cast<uint32_t>(std::max(itemCount, 0))) {
      texts.captions[static_cast<int32_t>(index)] = std::move(text);
    } else {
      throw Utf8TextsError("an entry names no string or item of the package");
    }
  }
  // Catches a count smaller than the number of entries present.
  if (at != body.size()) throw Utf8TextsError("bytes follow its last entry");
  return texts;
}

}  // namespace lumagrove
