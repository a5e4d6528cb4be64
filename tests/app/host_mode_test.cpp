// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/host_mode.h"

#include <gtest/gtest.h>

#include "app/cursor_switch.h"
#include "platform/run_and_wait.h"

namespace lumagrove {
namespace {

// The letter counts in either case, and a missing or unknown one gives Configuration, as {} and
// "/x" do. A window is expected for Preview only: "/a 5678" leaves it empty. The number may be
// decimal or 0x hex; "abc" and 99999999999, which is above the 32-bit maximum 4294967295, give no
// window while the mode stays Preview.
TEST(HostModeTest, TheSecondCharacterOfTheFirstArgumentChoosesTheMode) {
  struct Case {
    std::vector<std::string> arguments;
    HostMode mode;
    std::optional<uint32_t> hostWindow;
  };
  const Case cases[] = {
      {{}, HostMode::Configuration, std::nullopt},
      {{"/c"}, HostMode::Configuration, std::nullopt},
      {{"/C"}, HostMode::Configuration, std::nullopt},
      {{"-c:1234"}, HostMode::Configuration, std::nullopt},
      {{"s"}, HostMode::Configuration, std::nullopt},  // the first character is always dropped
      {{"/x"}, HostMode::Configuration, std::nullopt},
      {{"/s"}, HostMode::Show, std::nullopt},
      {{"-S"}, HostMode::Show, std::nullopt},
      {{"/p", "1234"}, HostMode::Preview, 1234u},
      {{"/P", "0x2a00005"}, HostMode::Preview, 0x2a00005u},
      {{"/p", "abc"}, HostMode::Preview, std::nullopt},
      {{"/p"}, HostMode::Preview, std::nullopt},
      {{"/p", "99999999999"}, HostMode::Preview, std::nullopt},
      {{"/a", "5678"}, HostMode::Password, std::nullopt},
  };
  for (const auto& c : cases) {
    auto request = parseHostSwitch(c.arguments);
    // The empty row has no first argument to index, so it gets a label of its own.
    std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(request.mode, c.mode) << shown;
    EXPECT_EQ(request.hostWindow, c.hostWindow) << shown;
  }
}

// XScreenSaver's forms come before the host's switches; the environment's
// window only when no switch of ours was given.
TEST(HostModeTest, XScreenSaverNamesTheWindowToRunIn) {
  // Hex and decimal name the same window: 0x2A00005 is 44040197. A number given by switch wins
  // over the environment (77, not 0x5), and an empty environment string counts as none. The root
  // flag is expected only when no window is known, so "-root" with 0x5 has window 5 and root
  // false.
  struct Case {
    std::vector<std::string> arguments;
    const char* environment;
    HostMode mode;
    std::optional<uint32_t> window;
    bool root;
  } cases[] = {
      {{}, "0x2A00005", HostMode::Hack, 0x2A00005, false},
      {{}, "44040197", HostMode::Hack, 44040197, false},
      {{"-window-id", "0x400001"}, nullptr, HostMode::Hack, 0x400001, false},
      {{"--window-id", "77"}, "0x5", HostMode::Hack, 77, false},
      {{"-root"}, nullptr, HostMode::Hack, std::nullopt, true},
      {{"--root"}, nullptr, HostMode::Hack, std::nullopt, true},
      {{"-root"}, "0x5", HostMode::Hack, 5, false},  // the virtual root of XScreenSaver's hacks
      {{"/s"}, "0x5", HostMode::Show, std::nullopt, false},
      {{"/c"}, nullptr, HostMode::Configuration, std::nullopt, false},
      {{}, "", HostMode::Configuration, std::nullopt, false},
  };
  for (const auto& c : cases) {
    const HostRequest request = parseHostRequest(c.arguments, c.environment);
    // The environment may be null in a row, and a std::string must not be built from a null
    // pointer.
    const std::string name = c.arguments.empty() ? std::string(c.environment ? c.environment : "-") : c.arguments[0];
    EXPECT_EQ(request.mode, c.mode) << name;
    EXPECT_EQ(request.hostWindow, c.window) << name;
    EXPECT_EQ(request.rootWindow, c.root) << name;
  }
  // A window that cannot be read throws here, whether from a switch or the environment, while the
  // number after "/p" is merely dropped.
  for (const auto& bad : std::vector<std::pair<std::vector<std::string>, const char*>>{
           {{"-window-id"}, nullptr}, {{"-window-id", "window"}, nullptr}, {{}, "0xZZ"}}) {
    EXPECT_THROW(parseHostRequest(bad.first, bad.second), std::invalid_argument);
  }
}

// Only the end of the last path part decides: a file called just "exe" has no extension, and a
// folder "me.exe" does not count.
TEST(HostModeTest, PresentationWhenTheNameEndsInExe) {
  EXPECT_TRUE(isPresentationProgram("/home/me/Garden.exe"));
  EXPECT_TRUE(isPresentationProgram("/home/me/Garden.EXE"));
  EXPECT_TRUE(isPresentationProgram("Garden.eXe"));
  EXPECT_FALSE(isPresentationProgram("/home/me/Garden.scr"));
  EXPECT_FALSE(isPresentationProgram("/home/me/exe"));
  EXPECT_FALSE(isPresentationProgram("/home/me.exe/Garden"));
}

// Holds the balance of show and hide requests, so one request too many moves it off the expected
// value.
class CountingCursor : public CursorDisplay {
 public:
  void showRequest() override { ++count; }
  void hideRequest() override { --count; }
  int count = 0;
};

TEST(CursorSwitchTest, OneRequestPerChangeStartingHidden) {
  CountingCursor display;
  CursorSwitch cursor(display);
  cursor.SetCursorVisible(false);  // already hidden: nothing
  EXPECT_EQ(display.count, 0);
  cursor.SetCursorVisible(true);
  cursor.SetCursorVisible(true);  // twice visible: one show request
  EXPECT_EQ(display.count, 1);
  cursor.SetCursorVisible(false);
  EXPECT_EQ(display.count, 0);
}

TEST(RunAndWaitTest, ReturnsTheExitStatusOrMinusOne) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);  // the failure message goes to stderr
  EXPECT_EQ(RunAndWait({"true"}, "Test"), 0);
  EXPECT_EQ(RunAndWait({"sh", "-c", "exit 3"}, "Test"), 3);
  // After "sh -c script" the next argument becomes $0. It has to arrive as one piece: if the parts
  // were joined into a shell line unquoted, ";" and "&&" would start further commands and the
  // status would not be 4.
  EXPECT_EQ(RunAndWait({"sh", "-c", "echo \"$0\" > /dev/null; exit 4", "a;b && c"}, "Test"), 4);
  ::testing::internal::CaptureStderr();
  // -1 stands for a program that could not be started, and the system's reason is printed after
  // the given title.
  EXPECT_EQ(RunAndWait({"/nonexistent/program"}, "Test"), -1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Test: No such file or directory"), std::string::npos);
}

}  // namespace
}  // namespace lumagrove
