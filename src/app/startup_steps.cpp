// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup_steps.h"

#include <cstdio>

#include "base/random.h"
#include "package/windows1252.h"
#include "settings/settings.h"
#include "slideshow/colors.h"
#include "sound/custom_playlist.h"

namespace lumagrove {
// Fills in the run's title, colours and playlist from the package and the stored settings, keeping
// the results in members that the getters hand out. preparePlaylist reads the panel_ that
// applySettings passes to readSettings, so the settings have to come first. A RegistryError is
// printed and thrown on, while a damaged settings file is only reported and the run continues.
void StartupSteps::applySettings(Package& package) {
  try {
    settingsDamage_ = readSettings(store_, package, panel_, monitorCount_);
  } catch (const RegistryError& error) {
    std::fprintf(stderr, "lumasaver: %s\n", error.what());
    throw;
  }
  if (settingsDamage_) {
    std::fprintf(stderr, "lumasaver: %s\nlumasaver: the settings file is damaged: running on the package's defaults; "
                 "the file is left as it is\n", settingsDamage_->c_str());
  }
  title_ = package.string(kTitle).text();
}

void StartupSteps::chooseBackground(const Package& package) {
  background_ = ChooseBackgroundColors(package.directory);
  windowColor_ = ColorFromColorRef(background_.color);
}

void StartupSteps::preparePlaylist(const Package& package) {
  std::optional<std::vector<std::string>> custom;
  if (panel_.rbPlayMyOwn) custom = LoadCustomPlayListNoWindow(store_, package.string(kTitle).text());
  playlist_ = PreparePlaylist(package.melodies, std::move(custom), package.directory.DefaultPlayOneRandom);
}

void StartupSteps::applyPresentationExitRules(Package& package) {
  // The qualified name reaches the free function, which this member of the same name would
  // otherwise hide.
  if (presentation_) lumagrove::applyPresentationExitRules(package.directory);
}

}  // namespace lumagrove
