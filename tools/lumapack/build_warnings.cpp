// SPDX-License-Identifier: GPL-3.0-or-later
#include "build_warnings.h"

#include <algorithm>
#include <string_view>
#include <variant>

#include "file_signatures.h"
#include "package/item_kind.h"
#include "package/link_rule.h"
#include "package/windows1252.h"

namespace lumagrove::lumapack {
namespace {

// Looks through a plan for settings that will build but not act as written, and returns one
// sentence for each: links first, then items, melodies and entry sounds. The plan is only read,
// and nothing found here stops the build. Items are judged by their extension, and videos and
// sounds also by their first bytes, which come from memory or from disk depending on how the plan
// holds the file.
struct LinkField {
  PackageString string;
  const char* name;  // in the manifest
};
constexpr LinkField kLinkFields[] = {{kWebsite, "website"},
                                     {kF1Link, "f1_link"},
                                     {kExitLink, "exit_link"},
                                     {kBannerLink, "banner_link"},
                                     {kExitBannerLink, "exit_banner_link"}};

// The first bytes of a stored file, as the builder will read it.
std::string startOf(const StoredInput& input) {
  // The copy is capped at the size of the data, so content shorter than kSignatureBytes gives a
  // shorter string instead of a read past its end.
  if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&input.content)) {
    return std::string(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(std::min(bytes->size(), kSignatureBytes)));
  }
  return FileStart(std::get<std::filesystem::path>(input.content));
}

// The index counts from 0, so the third melody is reported as melodies[2].
std::string unplayable(const char* list, std::size_t index, const char* consequence) {
  return std::string(list) + "[" + std::to_string(index) + "] is in no container the show's players take: " +
         consequence;
}

// Sounds the show's players would refuse: a melody that cannot play ends
// the playlist there, an entry sound stays silent.
template <class Record>
void warnOfUnplayable(const std::vector<std::pair<Record, StoredInput>>& files, const char* list,
                      const char* consequence, std::vector<std::string>& warnings) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!InPlayableContainer(startOf(files[i].second))) warnings.push_back(unplayable(list, i, consequence));
  }
}

}  // namespace

std::vector<std::string> BuildWarnings(const PackagePlan& plan) {
  std::vector<std::string> warnings;
  for (const LinkField& field : kLinkFields) {
    // A UTF-8 text takes precedence where the plan has one for this field; otherwise the
    // Windows-1252 string is converted, so the warning quotes UTF-8 either way.
    const auto& utf8 = plan.utf8Texts ? plan.utf8Texts->strings[field.string] : std::nullopt;
    const std::string address = utf8 ? *utf8 : windows1252ToUtf8(plan.strings[field.string]);
    // An empty address is a link that was not set, and gets no warning.
    if (!address.empty() && !LinkToOpen(address)) {
      warnings.push_back(std::string(field.name) + " \"" + address +
                         "\" will never be opened: only http, https and mailto addresses are");
    }
  }
  for (std::size_t i = 0; i < plan.items.size(); ++i) {
    const ItemRecord& item = plan.items[i].first;
    if (!item.ItemEffects.empty() && item.ItemEffectSpeed == -1) {
      warnings.push_back("items[" + std::to_string(i) + "].effects are not used without the item's own effect_speed: "
                         "the settings' effects and speed apply to it");
    }
    const std::optional<FileKind> kind = FileKindOf(item.Extension);
    // An unknown extension and a music file get the same warning. Neither is a video, so such an
    // item leaves the loop body at the next test and gets no second message.
    if (!kind || *kind == FileKind::Music) {
      warnings.push_back("items[" + std::to_string(i) + "] (" + item.Extension +
                         ") is no picture, animation, video or Flash movie a show plays: the show will skip it");
    }
    // The remaining checks are for videos only, so the content of other items is not read here.
    if (itemKindOf(item.Extension) != ItemKind::Video) continue;
    if (!InPlayableContainer(startOf(plan.items[i].second))) {
      warnings.push_back(unplayable("items", i, "the show will skip it"));
    }
    if (item.ItemSeconds != 0) {
      warnings.push_back("items[" + std::to_string(i) + "].seconds is not used: a video item plays to the end of its clip");
    }
  }
  warnOfUnplayable(plan.melodies, "melodies", "the playlist will end there", warnings);
  warnOfUnplayable(plan.entrySounds, "entry_sounds", "it will stay silent", warnings);
  return warnings;
}

}  // namespace lumagrove::lumapack
