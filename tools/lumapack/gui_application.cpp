// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui_application.h"

#include <cstdlib>

namespace lumagrove::lumapack {

// Creates Qt's one application per process, for the caller to own.
std::unique_ptr<QGuiApplication> applicationIfNone() {
  if (QCoreApplication::instance()) return nullptr;
  // The 0 keeps a platform already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Static because Qt refers to argc and argv after this returns.
  static int argc = 1;
  static char name[] = "lumapack";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace lumagrove::lumapack
