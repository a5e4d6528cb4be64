// SPDX-License-Identifier: GPL-3.0-or-later
// The records of a package: the directory in the trailer, the four kinds of
// stored-file records and the string block. All integers are little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

namespace lumagrove {

inline constexpr std::string_view kMagic = "DEZEriroze";
inline constexpr int kDirectorySize = 220;
inline constexpr int kTrailerSize = kDirectorySize + 10;
inline constexpr int kItemRecordSize = 840;
inline constexpr int kMaskRecordSize = 16;
inline constexpr int kEntrySoundRecordSize = 20;
inline constexpr int kMelodyRecordSize = 840;
inline constexpr int kStringCount = 18;
inline constexpr int32_t kNoColor = 0x1FFFFFFF;

// The directory at file size - 230. In memory `FileSize` holds the size of the
// program file in place of the reserved field at offset 4.
struct PackageDirectory {
  int32_t PackageSize = 0;
  int64_t FileSize = 0;
  int32_t ItemCount = 0;
  int32_t MelodyCount = 0;
  int32_t MaskCount = 0;
  int32_t DefaultSeconds = 0;
  int32_t DefaultDisplayOrder = 0;
  int32_t ItemTableSize = 0;
  int32_t BackgroundStoredSize = 0;
  int32_t BackgroundUnpackedSize = 0;
  int32_t MaskTableSize = 0;
  int32_t PreviewImageSize = 0;
  int32_t MelodySectionSize = 0;
  int32_t Utf8TextsSize = 0;  // the UTF-8 texts before the trailer; 0: none
  int32_t BannerImageSize = 0;
  int32_t FlashControlSize = 0;
  int32_t ExitBannerStoredSize = 0;
  int32_t ExitBannerUnpackedSize = 0;
  int32_t LogoUnpackedSize = 0;
  int32_t LogoStoredSize = 0;
  int32_t EntrySoundTableSize = 0;
  int32_t EntrySoundCount = 0;
  int32_t BackgroundColor = 0;
  int32_t BackgroundColor2 = 0;
  int32_t GradientStyle = 1;
  int32_t BackgroundImageMode = 0;
  bool DesktopBackground = false;
  bool RandomColors = false;
  bool RandomGradient = false;
  bool RenewBackground = false;
  int32_t DefaultStretch = 0;
  bool DefaultLoop = false;
  bool DefaultMute = false;
  bool DefaultShuffleMelody = false;
  bool DefaultDesktopStart = false;
  bool IntroItem = false;
  bool MuteVideo = false;
  bool AllowCustomPlaylist = false;
  bool DefaultPlayOneRandom = false;
  bool DefaultExitMouseMove = false;
  bool DefaultExitMouseButton = false;
  bool DefaultExitKeyboard = false;
  bool DefaultExitESC = false;
  bool DefaultDisableTwoMonitors = false;
  bool HideGeneralTab = false;
  bool HidePositionTab = false;
  bool HideEffectsTab = false;
  bool HideSoundTab = false;
  bool HideBehaviorTab = false;
  int32_t DefaultEffectSpeed = 0;
  std::string BackgroundExt;
  std::string ExitBannerExt;
  std::string LogoExt;
  int32_t LogoPosition = 0;
  int32_t LogoOffsetX = 0;
  int32_t LogoOffsetY = 0;
  int32_t LogoTransparentColor = kNoColor;
  bool StandaloneAllowed = false;
};

// The first 12 bytes of every item, mask, entry-sound and melody record.
struct StoredFileHeader {
  int32_t DataOffset = 0;
  int32_t UnpackedSize = 0;
  int32_t StoredSize = 0;  // 0 = stored raw
};

struct ItemRecord : StoredFileHeader {
  std::string Extension;
  int32_t CaptionPosition = 0;
  int32_t CaptionColor = 0;
  int32_t CaptionOffsetX = 0;
  int32_t CaptionOffsetY = 0;
  int32_t CaptionBoxColor = 0;
  std::string CaptionFont;
  int32_t CaptionStyle = 0;
  int32_t CaptionSize = 0;
  std::string CaptionText;  // Windows-1252, as stored in the record
  int32_t CaptionTransparent = 0;
  int32_t CaptionMultiLine = 0;
  int32_t CaptionShadow = 0;
  int32_t ItemSeconds = 0;
  int32_t ItemStretch = -1;
  int32_t MaskIndex = -1;
  int32_t EntrySoundIndex = -1;
  int32_t PictureFlags = 0;
  std::string ItemEffects;  // effect numbers as byte codes, not text
  int32_t ItemEffectSpeed = -1;
  // Not in the record: the caption from the package's UTF-8 texts, when it
  // has them.
  std::optional<std::string> CaptionUtf8;

  // The caption as text (UTF-8): the UTF-8 one where there is one.
  std::string captionText() const;
};

struct MaskRecord : StoredFileHeader {
  uint8_t MaskKind = 0;  // 0 bmp, 1 png, any other value gif
};

struct EntrySoundRecord : StoredFileHeader {
  std::string Extension;
};

// Same layout as an item record; only the first 20 bytes mean anything.
// `DataOffset` counts from the start of the melody section.
struct MelodyRecord : StoredFileHeader {
  std::string Extension;
};

// Indices into the string block.
enum PackageString : int {
  kTitle = 0,
  kAboutText = 1,
  kWebsite = 2,
  kF1Link = 10,
  kExitLink = 11,
  kBannerLink = 12,
  kExitBannerLink = 13,
  kDefaultEffects = 16,
  kTextTable = 17,
};

// The ten sections in file order, numbered as their position (1..10).
enum class Section : int {
  FlashControl = 1,
  PreviewImage,
  BannerImage,
  ExitBanner,
  Logo,
  ItemTable,
  MaskTable,
  EntrySoundTable,
  Background,
  MelodySection,
};
inline constexpr int kSectionCount = 10;

// The size field of a section, in the directory.
int32_t sectionSize(const PackageDirectory& directory, Section section);
std::string_view sectionSizeFieldName(Section section);

}  // namespace lumagrove
