// SPDX-License-Identifier: GPL-3.0-or-later
// lumasaver: the engine of a packaged screen saver.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/host_mode.h"
#include "app/read_data.h"
#include "app/ss_window.h"
#include "app/termination_signals.h"
#include "base/random.h"
#include "base/version.h"
#include "config/program_icon.h"
#include "platform/cursor_display.h"
#include "platform/display.h"
#include "platform/memory.h"
#include "platform/qt/plugin_folders.h"
#include "settings/file_registry_store.h"

using namespace lumagrove;

namespace {

// The modes with windows of their own; a preview and XScreenSaver's display
// mode draw into another program's window, which only X11 offers.
bool runsOnWayland(const StartOptions& options) {
  const HostMode mode = options.request.mode;
  return options.presentation || mode == HostMode::Show || mode == HostMode::Configuration;
}

// Without any display Qt cannot start: a damaged package is still reported,
// then the program says why it cannot go on.
int runWithoutDisplay(const CommandLine& line, const StartOptions& options) {
  if (!options.presentation && options.request.mode == HostMode::Password) {
    explainPasswordMode();
    return 0;
  }
  bool needsPackage = options.presentation || options.request.mode == HostMode::Show ||
                      options.request.mode == HostMode::Hack || options.request.mode == HostMode::Configuration;
  if (needsPackage) {
    ReadDataSteps noSteps;
    Package package;
    if (!ReadData(line.packageFile, options.request.mode == HostMode::Configuration, noSteps, package)) return 1;
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland && !runsOnWayland(options)) {
    std::fprintf(stderr, "lumasaver: no X server to show on (DISPLAY is %s): this mode draws into another "
                 "program's X11 window, on Wayland through XWayland\n", display ? display : "not set");
  } else if (wayland) {
    std::fprintf(stderr, "lumasaver: no display to show on: no Wayland compositor answers on %s through Qt's "
                 "Wayland platform (qt6-wayland), and no X server on DISPLAY (%s)\n", wayland,
                 display ? display : "not set");
  } else {
    std::fprintf(stderr, "lumasaver: no display to show on (DISPLAY is %s)\n", display ? display : "not set");
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  keepLargeBlocksInProcess();
  CommandLine line;
  StartOptions options;
  try {
    line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    options.packageFile = line.packageFile;
    options.request = parseHostRequest(line.hostArguments, std::getenv("XSCREENSAVER_WINDOW"));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lumasaver: %s\n%s", error.what(), kEngineUsage);
    return 2;
  }
  if (line.help) {
    std::fputs(kEngineUsage, stdout);
    return 0;
  }
  if (line.version) {
    std::printf("lumasaver %s\n", kVersion);
    return 0;
  }
  // Under XScreenSaver the show is a display mode of its, never a presentation.
  options.presentation = options.request.mode != HostMode::Hack &&
                         (line.presentation || isPresentationProgram(programFilePath()));
  try {
    if (SelectQtPlatform(runsOnWayland(options)) == QtPlatform::Unavailable) return runWithoutDisplay(line, options);
    // Before the temporary folder exists: its own clean-up on these signals
    // then stays out of the way of the orderly close.
    installTerminationSignals();
    KeepQtPluginsOutOfTheProgramFolder();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Screen Saver");
    QApplication::setWindowIcon(ProgramIcon());
    // From here on a signal is served by any event loop, the start-up's
    // message boxes included: it ends their loop, and so the start.
    TSSWindow* running = nullptr;
    bool signalled = false;
    onTerminationSignal([&] {
      signalled = true;
      if (running) {
        running->closeBySignal();
      } else {
        QCoreApplication::exit(1);
      }
    });
    Randomize();
    FileRegistryStore store(FileRegistryStore::defaultPath());
    TSSWindow window(options, store, qtCursorDisplay());
    if (window.terminateRequested()) return window.exitCode();
    if (signalled) return 0;
    running = &window;
    window.start();
    return QApplication::exec();
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "lumasaver: %s\n", error.what());
    return 1;
  }
}
