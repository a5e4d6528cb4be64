// SPDX-License-Identifier: GPL-3.0-or-later
// Where each field of the directory and of the records lies, as tables that
// the reader, the writer and the inspector all walk.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "package/package_format.h"

namespace lumagrove {

enum class FieldKind {
  I32,         // signed 32-bit little-endian
  Flag,        // one byte, any nonzero value is true
  U8,          // one unsigned byte
  Chars,       // `width` bytes of text, ended early by a zero byte; at most `readLimit` read
  ShortString  // a length byte followed by up to `width` - 1 characters
};

template <class Record>
struct Field {
  std::string_view name;
  int offset;
  FieldKind kind;
  int width;
  int readLimit;  // Chars only
  std::variant<int32_t Record::*, bool Record::*, uint8_t Record::*, std::string Record::*> member;
};

// The fields of the 220-byte directory (the reserved bytes are not listed,
// nor offset 4, which the reader replaces by the file size).
std::span<const Field<PackageDirectory>> directoryFields();
std::span<const Field<ItemRecord>> itemFields();
std::span<const Field<MaskRecord>> maskFields();
std::span<const Field<EntrySoundRecord>> entrySoundFields();
std::span<const Field<MelodyRecord>> melodyFields();

// A value does not fit its field (a string too long, a character that the
// field cannot hold); names the field.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

int32_t readI32(std::span<const uint8_t> bytes, int offset);
void writeI32(std::span<uint8_t> bytes, int offset, int32_t value);

template <class Record>
Record decodeRecord(std::span<const uint8_t> bytes, std::span<const Field<Record>> fields);

// Bytes not covered by a field stay zero. Throws FieldError.
template <class Record>
void encodeRecord(const Record& record, std::span<const Field<Record>> fields, std::span<uint8_t> out);

PackageDirectory decodeDirectory(std::span<const uint8_t> bytes);
std::vector<uint8_t> encodeDirectory(const PackageDirectory& directory);

ItemRecord decodeItem(std::span<const uint8_t> bytes);
MaskRecord decodeMask(std::span<const uint8_t> bytes);
EntrySoundRecord decodeEntrySound(std::span<const uint8_t> bytes);
MelodyRecord decodeMelody(std::span<const uint8_t> bytes);

std::vector<uint8_t> encodeItem(const ItemRecord& record);
std::vector<uint8_t> encodeMask(const MaskRecord& record);
std::vector<uint8_t> encodeEntrySound(const EntrySoundRecord& record);
std::vector<uint8_t> encodeMelody(const MelodyRecord& record);

}  // namespace lumagrove
