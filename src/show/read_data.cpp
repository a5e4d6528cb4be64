// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/read_data.h"

#include <cstdio>

#include "package/package_reader.h"
#include "package/text_table.h"

namespace lumagrove {

void ReadPackageData(const ByteSource& file, bool configurationMode, ReadDataSteps& steps, Package& package,
                     std::string& title) {
  PackageReader reader(file, package);
  reader.readTrailer();
  if (configurationMode) steps.loadBannerImage(package);
  reader.readStrings();
  if (!package.utf8TextsDamage.empty()) {
    std::fprintf(stderr, "lumasaver: the package's UTF-8 texts are damaged (%s): its Windows-1252 texts are shown\n",
                 package.utf8TextsDamage.c_str());
  }
  ParseTextTable(package.string(kTextTable).text(), kTextTableHeading);
  steps.renameFormControls();
  steps.applySettings(package);
  // The title becomes the caption only once the settings were read: a
  // failure there is still reported under the program's own name.
  title = package.string(kTitle).text();
  if (!configurationMode) {
    steps.chooseBackground(package);
    reader.readItemMaskAndSoundRecords();
    steps.paintBackgroundAndLogo(package);
    reader.readMelodyRecords();
    steps.preparePlaylist(package);
  }
}

}  // namespace lumagrove
