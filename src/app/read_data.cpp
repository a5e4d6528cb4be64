// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/read_data.h"

#include "package/byte_source.h"
#include "platform/messages.h"

namespace lumagrove {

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
