// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace lumagrove {
namespace {

// Each row is parsed on its own. The package option and its value are taken out wherever they
// stand and the rest keeps its order: "/p 1234 --package a.scr" leaves {"/p", "1234"}. Without the
// option the file is /proc/self/exe, on Linux the running program itself.
TEST(CommandLineTest, PackageOptionAnywhereAndHostSwitchesKeptInOrder) {
  struct Case {
    std::vector<std::string> arguments;
    std::string packageFile;
    std::vector<std::string> host;
  };
  const Case cases[] = {
      {{}, "/proc/self/exe", {}},
      {{"/s"}, "/proc/self/exe", {"/s"}},
      {{"--package", "a.scr", "/p", "1234"}, "a.scr", {"/p", "1234"}},
      {{"/p", "1234", "--package", "a.scr"}, "a.scr", {"/p", "1234"}},
      {{"--package=b.scr", "-c:99"}, "b.scr", {"-c:99"}},
  };
  for (const auto& c : cases) {
    auto line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.packageFile, c.packageFile);
    EXPECT_EQ(line.hostArguments, c.host);
  }
}

TEST(CommandLineTest, PresentationSwitchAnywhere) {
  EXPECT_FALSE(parseCommandLine({"/s"}).presentation);
  const auto line = parseCommandLine({"--package", "a.scr", "--presentation"});
  EXPECT_TRUE(line.presentation);
  EXPECT_TRUE(line.hostArguments.empty());
}

// A missing value and an empty one after "=" both throw, so neither ends up as the running
// program.
TEST(CommandLineTest, PackageOptionNeedsAFile) {
  EXPECT_THROW(parseCommandLine({"/s", "--package"}), CommandLineError);
  EXPECT_THROW(parseCommandLine({"--package="}), CommandLineError);
}

}  // namespace
}  // namespace lumagrove
