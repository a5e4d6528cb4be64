// lumasaver: the engine of a packaged screen saver.
#include <cstdio>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/read_data.h"
#include "package/windows1252.h"

using namespace lumagrove;

namespace {

void printProgress(const CommandLine& line, const Package& package) {
  std::printf("lumasaver: read the package of %s: \"%s\", %zu items, %zu masks, %zu entry sounds, %zu melodies\n",
              line.packageFile.c_str(), windows1252ToUtf8(package.string(kTitle)).c_str(), package.items.size(),
              package.masks.size(), package.entrySounds.size(), package.melodies.size());
  std::printf("lumasaver: the show itself is not part of this build yet; nothing more to run\n");
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  try {
    line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const CommandLineError& error) {
    std::fprintf(stderr, "lumasaver: %s\nusage: lumasaver [--package FILE] [/s | /c | /p ID | /a]\n", error.what());
    return 2;
  }
  try {
    ReadDataSteps steps;
    auto package = ReadData(line.packageFile, false, steps);
    if (!package) return 1;
    printProgress(line, *package);
    return 0;
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "lumasaver: %s\n", error.what());
    return 1;
  }
}
