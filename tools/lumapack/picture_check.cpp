// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_check.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "package/item_kind.h"
#include "picture_decoder.h"

namespace lumagrove::lumapack {
namespace {

namespace fs = std::filesystem;

// Has the pictures of a plan decoded before packing and acts on those that fail. picturesOf lists
// them with their manifest fields, DecodeInRenderProgram returns one reason for each in the same
// order, and an empty reason means readable. CheckPictures then either collects an item for
// removal or adds the picture to one common refusal. The plan changes only in leaveOut, after the
// refusals have been dealt with.
struct Picture {
  std::string field;                // in the manifest: "items[3].file"
  PictureFile file;
  std::optional<std::size_t> item;  // its index among the items, for an item
};

// Items the show decodes as pictures: stills, and a GIF's first frame.
bool decodedAsPicture(const std::string& extension) {
  // An extension of no known kind gives an empty optional, which equals neither value, so the file
  // is not checked.
  const std::optional<FileKind> kind = FileKindOf(extension);
  return kind == FileKind::Picture || kind == FileKind::Gif;
}

// The extension the show reads a mask by: its kind's, whatever its file's name.
std::string maskExtension(uint8_t kind) { return kind == 0 ? ".bmp" : kind == 1 ? ".png" : ".gif"; }

std::string indexed(const char* list, std::size_t index) { return std::string(list) + "[" + std::to_string(index) + "]"; }

std::vector<Picture> picturesOf(const PackagePlan& plan) {
  std::vector<Picture> pictures;
  const auto add = [&](std::string field, const StoredInput& input, const std::string& extension,
                       std::optional<std::size_t> item = std::nullopt) {
    // Content held in another form than a path is passed over, as the decoder is given file names.
    if (const auto* path = std::get_if<fs::path>(&input.content)) {
      pictures.push_back(Picture{std::move(field), PictureFile{*path, extension}, item});
    }
  };
  for (std::size_t i = 0; i < plan.items.size(); ++i) {
    const auto& [record, input] = plan.items[i];
    if (decodedAsPicture(record.Extension)) add(indexed("items", i) + ".file", input, record.Extension, i);
  }
  const PackageDirectory& d = plan.directory;
  if (plan.background) add("background.picture", *plan.background, d.BackgroundExt);
  if (plan.logo) add("logo.file", *plan.logo, d.LogoExt);
  if (plan.exitBanner) add("exit_banner", *plan.exitBanner, d.ExitBannerExt);
  for (std::size_t i = 0; i < plan.masks.size(); ++i) {
    add(indexed("masks", i) + ".file", plan.masks[i].second, maskExtension(plan.masks[i].first.MaskKind));
  }
  return pictures;
}

// A file named as the manifest names it: relative to its folder when inside it.
std::string nameOf(const fs::path& file, const fs::path& manifest) {
  // With the manifest "/a/show.toml", "/a/pics/x.jpg" becomes "pics/x.jpg", while "/b/x.jpg" would
  // start with ".." and keeps its full path.
  const fs::path relative = file.lexically_relative(manifest.parent_path());
  return relative.empty() || *relative.begin() == ".." ? file.string() : relative.string();
}

void leaveOut(PackagePlan& plan, std::vector<std::size_t> items, const fs::path& manifest) {
  // Sorting the reversed range puts the highest index first. Erasing 4 before 1 leaves index 1
  // valid; the other way round, 4 would name the wrong item.
  std::sort(items.rbegin(), items.rend());
  for (std::size_t item : items) plan.items.erase(plan.items.begin() + static_cast<std::ptrdiff_t>(item));
  // Only an emptiness caused by leaving items out is an error here.
  if (!items.empty() && plan.items.empty()) {
    throw std::runtime_error(manifest.parent_path().string() +
                             " holds no picture, animation, video or Flash movie that a show can read");
  }
}

}  // namespace

void CheckPictures(PackagePlan& plan, UnreadablePictures unreadable, const fs::path& manifest, std::ostream& errors) {
  const std::vector<Picture> pictures = picturesOf(plan);
  std::vector<PictureFile> files;
  for (const Picture& picture : pictures) files.push_back(picture.file);
  std::vector<std::string> reasons;
  try {
    // Only DecoderUnavailable is caught; other errors, such as a decoder that ended halfway, stop
    // the build.
    reasons = DecodeInRenderProgram(files);
  } catch (const DecoderUnavailable& error) {
    errors << "lumapack: warning: the pictures were not decoded to check them: " << error.what() << "\n";
    return;
  }
  std::vector<std::size_t> leftOut;
  std::string refused;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (reasons[i].empty()) continue;
    const Picture& picture = pictures[i];
    const std::string name = nameOf(picture.file.path, manifest);
    // Only items can be left out; a bad background, logo, banner or mask is refused in either
    // mode.
    if (unreadable == UnreadablePictures::LeaveOut && picture.item) {
      errors << "lumapack: skipped " << name << ": no picture the show can read (" << reasons[i] << ")\n";
      leftOut.push_back(*picture.item);
    } else {
      refused += "\n  " + picture.field + ": " + name + ": " + reasons[i];
    }
  }
  // Thrown after the loop, so that one run names all the refused pictures.
  if (!refused.empty()) {
    throw std::runtime_error(manifest.string() + ": the show cannot read these pictures:" + refused);
  }
  leaveOut(plan, std::move(leftOut), manifest);
}

}  // namespace lumagrove::lumapack
