#include "app/read_data.h"

#include "package/byte_source.h"
#include "package/package_reader.h"
#include "package/text_table.h"
#include "package/windows1252.h"
#include "platform/messages.h"

namespace lumagrove {

std::optional<Package> ReadData(const std::string& programFile, bool configurationMode, ReadDataSteps& steps) {
  FileSource file(programFile);
  PackageReader reader(file);
  Package& package = reader.package();
  std::string title = kDefaultApplicationTitle;
  try {
    reader.readTrailer();
    if (configurationMode) steps.loadBannerImage(package);
    reader.readStrings();
    ParseTextTable(windows1252ToUtf8(package.string(kTextTable)), kTextTableHeading);
    steps.renameFormControls();
    title = windows1252ToUtf8(package.string(kTitle));
    steps.applySettings(package);
    if (!configurationMode) {
      steps.chooseBackground(package);
      reader.readItemMaskAndSoundRecords();
      steps.paintBackgroundAndLogo(package);
      reader.readMelodyRecords();
      steps.preparePlaylist(package);
    }
    steps.applyPresentationExitRules(package);
    return std::move(package);
  } catch (const std::exception&) {
    steps.applyPresentationExitRules(package);
    steps.showCursor();
    showErrorMessage(title, kCorruptPackageMessage);
    return std::nullopt;
  }
}

}  // namespace lumagrove
