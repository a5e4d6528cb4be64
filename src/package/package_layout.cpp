// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/package_layout.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lumagrove {
namespace {

// Turns the fixed byte layouts of the directory and the four record kinds into structs and back.
// Each layout is a table of fields pairing an offset and a kind with a pointer to the struct
// member, and one generic decoder and one generic encoder walk whichever table they are given. The
// small builder functions fix the kind and member type together, which the walkers rely on when
// they pick the member pointer. The typed functions near the end bind each record to its table and
// size.
template <class R>
constexpr Field<R> i32(std::string_view name, int offset, int32_t R::*member) {
  return {name, offset, FieldKind::I32, 4, 0, member};
}
template <class R>
constexpr Field<R> flag(std::string_view name, int offset, bool R::*member) {
  return {name, offset, FieldKind::Flag, 1, 0, member};
}
template <class R>
constexpr Field<R> u8(std::string_view name, int offset, uint8_t R::*member) {
  return {name, offset, FieldKind::U8, 1, 0, member};
}
// `width` is the space in the record, `readLimit` the part that carries text. An item's Extension
// takes 8 bytes at 12..19, but only 12..16 are read or written.
template <class R>
constexpr Field<R> chars(std::string_view name, int offset, int width, int readLimit,
                         std::string R::*member) {
  return {name, offset, FieldKind::Chars, width, readLimit, member};
}
// The width includes the length byte, so a width of 252 holds at most 251 characters.
template <class R>
constexpr Field<R> sstr(std::string_view name, int offset, int width, std::string R::*member) {
  return {name, offset, FieldKind::ShortString, width, 0, member};
}

using D = PackageDirectory;
// Offsets are from the start of the directory. Besides offset 4, bytes 130..131, 151..199 and
// 217..219 have no entry; decoding ignores them and encodeDirectory leaves them zero.
const auto kDirectoryFields = std::to_array<Field<D>>({
    i32<D>("PackageSize", 0, &D::PackageSize),
    i32<D>("ItemCount", 8, &D::ItemCount),
    i32<D>("MelodyCount", 12, &D::MelodyCount),
    i32<D>("MaskCount", 16, &D::MaskCount),
    i32<D>("DefaultSeconds", 20, &D::DefaultSeconds),
    i32<D>("DefaultDisplayOrder", 24, &D::DefaultDisplayOrder),
    i32<D>("ItemTableSize", 28, &D::ItemTableSize),
    i32<D>("BackgroundStoredSize", 32, &D::BackgroundStoredSize),
    i32<D>("BackgroundUnpackedSize", 36, &D::BackgroundUnpackedSize),
    i32<D>("MaskTableSize", 40, &D::MaskTableSize),
    i32<D>("PreviewImageSize", 44, &D::PreviewImageSize),
    i32<D>("MelodySectionSize", 48, &D::MelodySectionSize),
    i32<D>("Utf8TextsSize", 52, &D::Utf8TextsSize),
    i32<D>("BannerImageSize", 56, &D::BannerImageSize),
    i32<D>("FlashControlSize", 60, &D::FlashControlSize),
    i32<D>("ExitBannerStoredSize", 64, &D::ExitBannerStoredSize),
    i32<D>("ExitBannerUnpackedSize", 68, &D::ExitBannerUnpackedSize),
    i32<D>("LogoUnpackedSize", 72, &D::LogoUnpackedSize),
    i32<D>("LogoStoredSize", 76, &D::LogoStoredSize),
    i32<D>("EntrySoundTableSize", 80, &D::EntrySoundTableSize),
    i32<D>("EntrySoundCount", 84, &D::EntrySoundCount),
    i32<D>("BackgroundColor", 88, &D::BackgroundColor),
    i32<D>("BackgroundColor2", 92, &D::BackgroundColor2),
    i32<D>("GradientStyle", 96, &D::GradientStyle),
    i32<D>("BackgroundImageMode", 100, &D::BackgroundImageMode),
    flag<D>("DesktopBackground", 104, &D::DesktopBackground),
    flag<D>("RandomColors", 105, &D::RandomColors),
    flag<D>("RandomGradient", 106, &D::RandomGradient),
    flag<D>("RenewBackground", 107, &D::RenewBackground),
    i32<D>("DefaultStretch", 108, &D::DefaultStretch),
    flag<D>("DefaultLoop", 112, &D::DefaultLoop),
    flag<D>("DefaultMute", 113, &D::DefaultMute),
    flag<D>("DefaultShuffleMelody", 114, &D::DefaultShuffleMelody),
    flag<D>("DefaultDesktopStart", 115, &D::DefaultDesktopStart),
    flag<D>("IntroItem", 116, &D::IntroItem),
    flag<D>("MuteVideo", 117, &D::MuteVideo),
    flag<D>("AllowCustomPlaylist", 118, &D::AllowCustomPlaylist),
    flag<D>("DefaultPlayOneRandom", 119, &D::DefaultPlayOneRandom),
    flag<D>("DefaultExitMouseMove", 120, &D::DefaultExitMouseMove),
    flag<D>("DefaultExitMouseButton", 121, &D::DefaultExitMouseButton),
    flag<D>("DefaultExitKeyboard", 122, &D::DefaultExitKeyboard),
    flag<D>("DefaultExitESC", 123, &D::DefaultExitESC),
    flag<D>("DefaultDisableTwoMonitors", 124, &D::DefaultDisableTwoMonitors),
    flag<D>("HideGeneralTab", 125, &D::HideGeneralTab),
    flag<D>("HidePositionTab", 126, &D::HidePositionTab),
    flag<D>("HideEffectsTab", 127, &D::HideEffectsTab),
    flag<D>("HideSoundTab", 128, &D::HideSoundTab),
    flag<D>("HideBehaviorTab", 129, &D::HideBehaviorTab),
    i32<D>("DefaultEffectSpeed", 132, &D::DefaultEffectSpeed),
    chars<D>("BackgroundExt", 136, 5, 5, &D::BackgroundExt),
    chars<D>("ExitBannerExt", 141, 5, 5, &D::ExitBannerExt),
    chars<D>("LogoExt", 146, 5, 5, &D::LogoExt),
    i32<D>("LogoPosition", 200, &D::LogoPosition),
    i32<D>("LogoOffsetX", 204, &D::LogoOffsetX),
    i32<D>("LogoOffsetY", 208, &D::LogoOffsetY),
    i32<D>("LogoTransparentColor", 212, &D::LogoTransparentColor),
    flag<D>("StandaloneAllowed", 216, &D::StandaloneAllowed),
});

// The three fields every stored-file record begins with.
template <class R>
constexpr std::array<Field<R>, 3> headerFields() {
  // `&R::DataOffset` is a pointer to a member of the base StoredFileHeader. Naming R in the call
  // lets it convert to the pointer to a member of R that the table stores.
  return {i32<R>("DataOffset", 0, &R::DataOffset), i32<R>("UnpackedSize", 4, &R::UnpackedSize),
          i32<R>("StoredSize", 8, &R::StoredSize)};
}

// Puts the three header fields before a record's own, so a table lists only what follows byte 11.
// R has to be named by the caller, while N is deduced.
template <class R, std::size_t N>
constexpr auto withHeader(const std::array<Field<R>, N>& rest) {
  std::array<Field<R>, N + 3> all{};
  auto header = headerFields<R>();
  std::copy(header.begin(), header.end(), all.begin());
  std::copy(rest.begin(), rest.end(), all.begin() + 3);
  return all;
}

using I = ItemRecord;
// These fields follow each other without a gap: the last one starts at 836 and ends at 840, the
// record size. Changing one width therefore means moving every later offset.
const auto kItemFields = withHeader<I>(std::to_array<Field<I>>({
    chars<I>("Extension", 12, 8, 5, &I::Extension),
    i32<I>("CaptionPosition", 20, &I::CaptionPosition),
    i32<I>("CaptionColor", 24, &I::CaptionColor),
    i32<I>("CaptionOffsetX", 28, &I::CaptionOffsetX),
    i32<I>("CaptionOffsetY", 32, &I::CaptionOffsetY),
    i32<I>("CaptionBoxColor", 36, &I::CaptionBoxColor),
    sstr<I>("CaptionFont", 40, 252, &I::CaptionFont),
    i32<I>("CaptionStyle", 292, &I::CaptionStyle),
    i32<I>("CaptionSize", 296, &I::CaptionSize),
    sstr<I>("CaptionText", 300, 252, &I::CaptionText),
    i32<I>("CaptionTransparent", 552, &I::CaptionTransparent),
    i32<I>("CaptionMultiLine", 556, &I::CaptionMultiLine),
    i32<I>("CaptionShadow", 560, &I::CaptionShadow),
    i32<I>("ItemSeconds", 564, &I::ItemSeconds),
    i32<I>("ItemStretch", 568, &I::ItemStretch),
    i32<I>("MaskIndex", 572, &I::MaskIndex),
    i32<I>("EntrySoundIndex", 576, &I::EntrySoundIndex),
    i32<I>("PictureFlags", 580, &I::PictureFlags),
    sstr<I>("ItemEffects", 584, 252, &I::ItemEffects),
    i32<I>("ItemEffectSpeed", 836, &I::ItemEffectSpeed),
}));

// The kind takes byte 12 alone; bytes 13..15 of the 16-byte record are covered by no field.
const auto kMaskFields =
    withHeader<MaskRecord>(std::to_array({u8<MaskRecord>("MaskKind", 12, &MaskRecord::MaskKind)}));

// Here the extension has a length byte at 12 and up to 7 characters at 13..19, unlike the
// zero-ended one of items and melodies, so the tables cannot share this entry.
const auto kEntrySoundFields = withHeader<EntrySoundRecord>(
    std::to_array({sstr<EntrySoundRecord>("Extension", 12, 8, &EntrySoundRecord::Extension)}));

// The table stops at byte 20 of 840; the other 820 bytes are skipped on reading and zero on
// writing.
const auto kMelodyFields = withHeader<MelodyRecord>(
    std::to_array({chars<MelodyRecord>("Extension", 12, 8, 5, &MelodyRecord::Extension)}));

// T must be the member type that belongs to the field's kind, as std::get throws
// std::bad_variant_access for any other alternative.
template <class R, class T>
T& memberOf(R& record, const Field<R>& field) {
  return record.*std::get<T R::*>(field.member);
}
template <class R, class T>
const T& memberOf(const R& record, const Field<R>& field) {
  return record.*std::get<T R::*>(field.member);
}

// Takes bytes up to the first zero or the limit, whichever comes first, so a text that fills its
// room needs no terminator. With limit 5, ".jpg" and a zero gives four characters, ".jpeg" all
// five.
std::string decodeText(std::span<const uint8_t> field, std::size_t limit) {
  auto end = std::find(field.begin(), field.begin() + std::min(limit, field.size()), uint8_t{0});
  return std::string(field.begin(), end);
}

// Checks everything before the first byte is copied, so a refused text leaves `out` untouched. It
// adds no terminator and clears nothing: a shorter text is ended by the zeros the caller has put
// there.
void encodeText(std::string_view name, const std::string& text, std::size_t room,
                std::span<uint8_t> out) {
  if (text.size() > room) {
    throw FieldError(std::string(name) + ": \"" + text + "\" is longer than the " +
                     std::to_string(room) + " characters the field holds");
  }
  // In a Chars field a zero would cut the text short when it is read back. The rule holds for
  // ShortString fields too, so ItemEffects cannot contain the code 0.
  if (text.find('\0') != std::string::npos) {
    throw FieldError(std::string(name) + ": a zero byte cannot be stored");
  }
  std::copy(text.begin(), text.end(), out.begin());
}

}  // namespace

// Assembles the value as unsigned, since a top byte of 0x80 or more must not be shifted into the
// sign bit of an int. FE FF FF FF gives 0xFFFFFFFE, which the cast turns into -2. The caller makes
// sure that four bytes exist at `offset`.
int32_t readI32(std::span<const uint8_t> bytes, int offset) {
  uint32_t value = uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
                   uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
  return static_cast<int32_t>(value);
}

// Shifts an unsigned copy, lowest byte first, so the result does not depend on the machine's byte
// order; -1 becomes four FF bytes.
void writeI32(std::span<uint8_t> bytes, int offset, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(v >> (8 * i));
}

template <class R>
R decodeRecord(std::span<const uint8_t> bytes, std::span<const Field<R>> fields) {
  // Members without a table entry keep their defaults: FileSize stays 0 and CaptionUtf8 stays
  // unset.
  R record{};
  for (const auto& field : fields) {
    // subspan does not check its range, so `bytes` must reach the end of the last field in the
    // table.
    auto at = bytes.subspan(field.offset, field.width);
    switch (field.kind) {
      case FieldKind::I32: memberOf<R, int32_t>(record, field) = readI32(bytes, field.offset); break;
      // Any nonzero byte reads as true and is written back as 1, so a stored 7 does not survive a
      // round trip.
      case FieldKind::Flag: memberOf<R, bool>(record, field) = at[0] != 0; break;
      case FieldKind::U8: memberOf<R, uint8_t>(record, field) = at[0]; break;
      case FieldKind::Chars:
        memberOf<R, std::string>(record, field) = decodeText(at, field.readLimit);
        break;
      case FieldKind::ShortString: {
        // A length byte beyond the field would reach into the next field; the
        // field's own room is all that is read.
        std::size_t length = std::min<std::size_t>(at[0], field.width - 1);
        // The text starts after the length byte. In an 8-byte field a length byte of 200 is cut to
        // 7; zero bytes inside the length are kept.
        memberOf<R, std::string>(record, field).assign(at.begin() + 1, at.begin() + 1 + length);
        break;
      }
    }
  }
  return record;
}

// Writes only the bytes its fields use, so `out` should arrive zeroed. When a field throws, the
// fields before it have already been written.
template <class R>
void encodeRecord(const R& record, std::span<const Field<R>> fields, std::span<uint8_t> out) {
  for (const auto& field : fields) {
    auto at = out.subspan(field.offset, field.width);
    switch (field.kind) {
      case FieldKind::I32: writeI32(out, field.offset, memberOf<R, int32_t>(record, field)); break;
      case FieldKind::Flag: at[0] = memberOf<R, bool>(record, field) ? 1 : 0; break;
      case FieldKind::U8: at[0] = memberOf<R, uint8_t>(record, field); break;
      case FieldKind::Chars:
        // The room is `readLimit`, not the width: characters beyond it would be stored but never
        // read back.
        encodeText(field.name, memberOf<R, std::string>(record, field), field.readLimit, at);
        break;
      case FieldKind::ShortString: {
        const auto& text = memberOf<R, std::string>(record, field);
        // The text goes in behind the length byte. Its size is checked here first, and with no
        // width above 252 it is at most 251, so the cast below loses nothing.
        encodeText(field.name, text, field.width - 1, at.subspan(1));
        at[0] = static_cast<uint8_t>(text.size());
        break;
      }
    }
  }
}

// These functions return views of the tables above, which live as long as the program; nothing is
// copied.
std::span<const Field<PackageDirectory>> directoryFields() { return kDirectoryFields; }
std::span<const Field<ItemRecord>> itemFields() { return kItemFields; }
std::span<const Field<MaskRecord>> maskFields() { return kMaskFields; }
std::span<const Field<EntrySoundRecord>> entrySoundFields() { return kEntrySoundFields; }
std::span<const Field<MelodyRecord>> melodyFields() { return kMelodyFields; }

namespace {
// Supplies the zeroed buffer that encodeRecord counts on for gaps and short texts. `size` must
// cover the last field of the table.
template <class R>
std::vector<uint8_t> encodeWith(const R& record, std::span<const Field<R>> fields, int size) {
  std::vector<uint8_t> out(size, 0);
  encodeRecord(record, fields, std::span(out));
  return out;
}
}  // namespace

// FileSize is still 0 in the result; positions counted from the package start are right only once
// the caller has set it.
PackageDirectory decodeDirectory(std::span<const uint8_t> bytes) {
  return decodeRecord(bytes, directoryFields());
}
// Gives the 220 directory bytes without the magic that follows them in the trailer. FileSize is
// not written, so bytes 4..7 are zero.
std::vector<uint8_t> encodeDirectory(const PackageDirectory& directory) {
  return encodeWith(directory, directoryFields(), kDirectorySize);
}

ItemRecord decodeItem(std::span<const uint8_t> bytes) { return decodeRecord(bytes, itemFields()); }
MaskRecord decodeMask(std::span<const uint8_t> bytes) { return decodeRecord(bytes, maskFields()); }
EntrySoundRecord decodeEntrySound(std::span<const uint8_t> bytes) {
  return decodeRecord(bytes, entrySoundFields());
}
MelodyRecord decodeMelody(std::span<const uint8_t> bytes) {
  return decodeRecord(bytes, melodyFields());
}

// CaptionUtf8 has no field in the table and is dropped here; only the Windows-1252 CaptionText is
// stored.
std::vector<uint8_t> encodeItem(const ItemRecord& r) {
  return encodeWith(r, itemFields(), kItemRecordSize);
}
std::vector<uint8_t> encodeMask(const MaskRecord& r) {
  return encodeWith(r, maskFields(), kMaskRecordSize);
}
std::vector<uint8_t> encodeEntrySound(const EntrySoundRecord& r) {
  return encodeWith(r, entrySoundFields(), kEntrySoundRecordSize);
}
std::vector<uint8_t> encodeMelody(const MelodyRecord& r) {
  return encodeWith(r, melodyFields(), kMelodyRecordSize);
}

// The template's body is in this file alone, so other files can link only to the instantiations
// listed here. A further record type that is decoded elsewhere needs its own line.
template PackageDirectory decodeRecord(std::span<const uint8_t>, std::span<const Field<PackageDirectory>>);
template ItemRecord decodeRecord(std::span<const uint8_t>, std::span<const Field<ItemRecord>>);
template MaskRecord decodeRecord(std::span<const uint8_t>, std::span<const Field<MaskRecord>>);
template EntrySoundRecord decodeRecord(std::span<const uint8_t>, std::span<const Field<EntrySoundRecord>>);
template MelodyRecord decodeRecord(std::span<const uint8_t>, std::span<const Field<MelodyRecord>>);

}  // namespace lumagrove
