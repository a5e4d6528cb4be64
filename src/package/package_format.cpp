// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/package_format.h"

#include <array>

#include "package/windows1252.h"

namespace lumagrove {
namespace {

// Links each section number to the directory field holding its size and to that field's name, so
// callers can loop over sections. Rows must stay in the order of the Section enum, which starts at
// 1; both lookups subtract 1 and check no range.
struct SectionSizeField {
  int32_t PackageDirectory::*member;
  std::string_view name;
};

// Indexed by section number - 1.
constexpr std::array<SectionSizeField, kSectionCount> kSectionSizes{{
    {&PackageDirectory::FlashControlSize, "FlashControlSize"},
    {&PackageDirectory::PreviewImageSize, "PreviewImageSize"},
    {&PackageDirectory::BannerImageSize, "BannerImageSize"},
    {&PackageDirectory::ExitBannerStoredSize, "ExitBannerStoredSize"},
    {&PackageDirectory::LogoStoredSize, "LogoStoredSize"},
    {&PackageDirectory::ItemTableSize, "ItemTableSize"},
    {&PackageDirectory::MaskTableSize, "MaskTableSize"},
    {&PackageDirectory::EntrySoundTableSize, "EntrySoundTableSize"},
    {&PackageDirectory::BackgroundStoredSize, "BackgroundStoredSize"},
    {&PackageDirectory::MelodySectionSize, "MelodySectionSize"},
}};

}  // namespace

// Section::Logo is 5, so it picks row 4 and returns LogoStoredSize.
int32_t sectionSize(const PackageDirectory& directory, Section section) {
  return directory.*kSectionSizes[static_cast<int>(section) - 1].member;
}

std::string_view sectionSizeFieldName(Section section) {
  return kSectionSizes[static_cast<int>(section) - 1].name;
}

// The optional itself is tested, not its text: a UTF-8 caption that is present but empty still
// wins over the stored one.
std::string ItemRecord::captionText() const {
  return CaptionUtf8 ? *CaptionUtf8 : windows1252ToUtf8(CaptionText);
}

}  // namespace lumagrove
