// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/banner_image.h"

#include <cstdio>

#include "package/stored_file.h"
#include "package/temp_folder.h"

namespace lumagrove {

QImage LoadBannerImage(const std::string& programFile, const Package& package) {
  if (package.directory.BannerImageSize <= 0) return {};
  try {
    const std::string path = TempFolder() + "SSIMGkk.BMP";
    (void)extractStoredFile(StoredUse::Picture, programFile, path, sectionFile(package, Section::BannerImage));
    QImage banner(QString::fromStdString(path), "BMP");
    std::remove(path.c_str());
    return banner;
  } catch (const std::exception&) {
    return {};  // no temporary folder: an empty banner area
  }
}

}  // namespace lumagrove
