// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/preview_image.h"

#include <cstdio>

#include "package/byte_source.h"
#include "package/package_reader.h"
#include "package/stored_file.h"
#include "package/temp_folder.h"

namespace lumagrove {

// Finds the preview bitmap through the package directory, extracts it to disk and has Qt decode
// it; a std::exception on the way ends as a null image.
QImage LoadPreviewImage(const std::string& programFile) {
  try {
    FileSource source(programFile);
    Package package;
    PackageReader reader(source, package);
    reader.readTrailer();
    if (reader.package().directory.PreviewImageSize <= 0) return {};
    std::string target = TempFolder() + "SSIMG.BMP";
    (void)extractStoredFile(StoredUse::Picture, programFile, target, sectionFile(reader.package(), Section::PreviewImage));
    QImage image(QString::fromStdString(target), "BMP");
    // QImage has loaded the pixels into memory by now, so the file can go before the image is
    // returned.
    std::remove(target.c_str());
    return image;
  } catch (const std::exception&) {
    return {};  // no package, or not readable: the preview stays black
  }
}

}  // namespace lumagrove
