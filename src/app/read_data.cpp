#include "app/read_data.h"

#include "package/byte_source.h"
#include "package/package_reader.h"
#include "package/text_table.h"
#include "package/windows1252.h"
#include "platform/messages.h"

namespace lumagrove {

void ReadPackageData(const ByteSource& file, bool configurationMode, ReadDataSteps& steps, Package& package,
                     std::string& title) {
  PackageReader reader(file, package);
  reader.readTrailer();
  if (configurationMode) steps.loadBannerImage(package);
  reader.readStrings();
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

bool ReadData(const std::string& programFile, bool configurationMode, ReadDataSteps& steps, Package& package) {
  FileSource file(programFile);
  std::string title = kDefaultApplicationTitle;
  try {
    ReadPackageData(file, configurationMode, steps, package, title);
    steps.applyPresentationExitRules(package);
    return true;
  } catch (const std::exception&) {
    steps.applyPresentationExitRules(package);
    steps.showCursor();
    showErrorMessage(title, kCorruptPackageMessage);
    return false;
  }
}

}  // namespace lumagrove
