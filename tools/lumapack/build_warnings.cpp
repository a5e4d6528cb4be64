// SPDX-License-Identifier: GPL-3.0-or-later
#include "build_warnings.h"

#include "package/link_rule.h"
#include "package/windows1252.h"
#include "package/item_kind.h"

namespace lumagrove::lumapack {
namespace {

struct LinkField {
  PackageString string;
  const char* name;  // in the manifest
};
constexpr LinkField kLinkFields[] = {{kWebsite, "website"},
                                     {kF1Link, "f1_link"},
                                     {kExitLink, "exit_link"},
                                     {kBannerLink, "banner_link"},
                                     {kExitBannerLink, "exit_banner_link"}};

}  // namespace

std::vector<std::string> BuildWarnings(const PackagePlan& plan) {
  std::vector<std::string> warnings;
  for (const LinkField& field : kLinkFields) {
    const std::string address = windows1252ToUtf8(plan.strings[field.string]);
    if (!address.empty() && !LinkToOpen(address)) {
      warnings.push_back(std::string(field.name) + " \"" + address +
                         "\" will never be opened: only http, https and mailto addresses are");
    }
  }
  for (std::size_t i = 0; i < plan.items.size(); ++i) {
    const ItemRecord& item = plan.items[i].first;
    const std::optional<FileKind> kind = FileKindOf(item.Extension);
    if (!kind || *kind == FileKind::Music) {
      warnings.push_back("items[" + std::to_string(i) + "] (" + item.Extension +
                         ") is no picture, animation, video or Flash movie a show plays: the show will skip it");
    }
    if (itemKindOf(item.Extension) == ItemKind::Video && item.ItemSeconds != 0) {
      warnings.push_back("items[" + std::to_string(i) + "].seconds is not used: a video item plays to the end of its clip");
    }
  }
  return warnings;
}

}  // namespace lumagrove::lumapack
