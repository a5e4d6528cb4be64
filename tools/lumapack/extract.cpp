// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract.h"

#include <cstdio>

#include "package/stored_file.h"

namespace lumagrove::lumapack {
namespace {

// Copies the files stored in a package into a folder under fixed, descriptive names. extractAll
// makes the folder, then passes a base name, an extension and a location for each section present
// and each list record to a single Extractor. The Extractor reports and counts what it cannot
// write and carries on, so one bad entry does not stop the others, and its count becomes the
// return value.
std::string numbered(const char* kind, std::size_t index) {
  char name[64];
  // Numbers are one more than the index, so index 0 gives "item-001"; past 999 the number just
  // grows wider.
  std::snprintf(name, sizeof name, "%s-%03zu", kind, index + 1);
  return name;
}

const char* maskExtension(uint8_t kind) { return kind == 0 ? ".bmp" : kind == 1 ? ".png" : ".gif"; }

class Extractor {
 public:
  Extractor(const std::string& programFile, const std::filesystem::path& folder, std::ostream& errors)
      : programFile_(programFile), folder_(folder), errors_(errors) {}

  void extract(const std::string& base, const std::string& extension, const StoredFileLocation& where) {
    // The extension comes from the package and becomes part of the path, so one holding a slash
    // could lead out of the folder. It is refused before a path is built.
    if (!isSafeExtension(extension)) {
      errors_ << "lumapack: " << base << ": skipped, its extension \"" << extension
              << "\" is not a dot followed by letters and digits\n";
      ++skipped_;
      return;
    }
    auto target = folder_ / (base + extension);
    // A link at that name would lead the copy outside the folder: the link
    // goes, and the file is made anew in its place.
    std::error_code ignored;
    // symlink_status looks at the link itself, where status would follow it. With the error code
    // passed in, a name that does not exist yet raises no exception.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, ignored))) {
      std::filesystem::remove(target, ignored);
    }
    if (!extractStoredFile(programFile_, target.string(), where)) {
      errors_ << "lumapack: " << base << ": the stored bytes could not be copied out\n";
      ++skipped_;
    }
  }

  int skipped() const { return skipped_; }

 private:
  // These refer to the caller's objects, so an Extractor must not outlive them.
  const std::string& programFile_;
  const std::filesystem::path& folder_;
  std::ostream& errors_;
  int skipped_ = 0;
};

}  // namespace

int extractAll(const std::string& programFile, const Package& package, const std::filesystem::path& folder,
               std::ostream& errors) {
  std::filesystem::create_directories(folder);
  Extractor out(programFile, folder, errors);
  const auto& d = package.directory;
  // A section of size zero is absent: it gives neither a file nor a skip.
  if (d.FlashControlSize > 0) out.extract("flash-control", ".ocx", sectionFile(package, Section::FlashControl));
  if (d.PreviewImageSize > 0) out.extract("preview", ".bmp", sectionFile(package, Section::PreviewImage));
  if (d.BannerImageSize > 0) out.extract("config-banner", ".bmp", sectionFile(package, Section::BannerImage));
  if (d.ExitBannerStoredSize > 0) {
    out.extract("exit-banner", d.ExitBannerExt, sectionFile(package, Section::ExitBanner));
  }
  if (d.LogoStoredSize > 0) out.extract("logo", d.LogoExt, sectionFile(package, Section::Logo));
  if (d.BackgroundStoredSize > 0) out.extract("background", d.BackgroundExt, sectionFile(package, Section::Background));
  // Numbers follow the position in the package, so a skipped record leaves a gap: if the second
  // item fails, item-001 is followed by item-003.
  for (std::size_t i = 0; i < package.items.size(); ++i) {
    out.extract(numbered("item", i), package.items[i].Extension, storedFileOf(package, package.items[i]));
  }
  for (std::size_t i = 0; i < package.masks.size(); ++i) {
    out.extract(numbered("mask", i), maskExtension(package.masks[i].MaskKind), storedFileOf(package, package.masks[i]));
  }
  for (std::size_t i = 0; i < package.entrySounds.size(); ++i) {
    out.extract(numbered("entry-sound", i), package.entrySounds[i].Extension,
                storedFileOf(package, package.entrySounds[i]));
  }
  for (std::size_t i = 0; i < package.melodies.size(); ++i) {
    out.extract(numbered("melody", i), package.melodies[i].Extension, storedFileOf(package, package.melodies[i]));
  }
  return out.skipped();
}

}  // namespace lumagrove::lumapack
