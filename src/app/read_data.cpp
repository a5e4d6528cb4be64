// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/read_data.h"

#include <filesystem>
#include <system_error>

#include "package/byte_source.h"
#include "package/package_reader.h"
#include "platform/messages.h"

namespace lumagrove {

// Runs the package reading at start-up and turns its exceptions into an error message and a false
// result.
std::string NoScreenSaverMessage(const std::string& programFile) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(programFile, error);  // not /proc/self/exe
  // If the path cannot be resolved, the name is shown as it was given.
  return (error ? programFile : real.string()) + " holds no screen saver: it is the engine screen savers are made of.\n"
         "Make one from a folder of pictures with: lumapack build --from FOLDER -o NAME.scr";
}

bool ReadData(const std::string& programFile, bool configurationMode, ReadDataSteps& steps, Package& package) {
  // Stays outside the try: inside it, the std::system_error of a failed open would be reported as
  // a corrupt package.
  FileSource file(programFile);
  std::string title = kDefaultApplicationTitle;
  try {
    ReadPackageData(file, configurationMode, steps, package, title);
    steps.applyPresentationExitRules(package);
    return true;
  } catch (const NoPackageError&) {
    steps.applyPresentationExitRules(package);
    // The cursor comes back before the message appears, so the user has a pointer to answer it
    // with.
    steps.showCursor();
    showErrorMessage(title, NoScreenSaverMessage(programFile));
    return false;
  } catch (const std::exception&) {
    steps.applyPresentationExitRules(package);
    steps.showCursor();
    showErrorMessage(title, kCorruptPackageMessage);
    return false;
  }
}

}  // namespace lumagrove
