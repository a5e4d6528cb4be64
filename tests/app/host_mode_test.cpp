#include "app/host_mode.h"

#include <gtest/gtest.h>

#include "app/cursor_switch.h"
#include "platform/run_and_wait.h"

namespace lumagrove {
namespace {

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
    std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(request.mode, c.mode) << shown;
    EXPECT_EQ(request.hostWindow, c.hostWindow) << shown;
  }
}

TEST(HostModeTest, PresentationWhenTheNameEndsInExe) {
  EXPECT_TRUE(isPresentationProgram("/home/me/Garden.exe"));
  EXPECT_TRUE(isPresentationProgram("/home/me/Garden.EXE"));
  EXPECT_TRUE(isPresentationProgram("Garden.eXe"));
  EXPECT_FALSE(isPresentationProgram("/home/me/Garden.scr"));
  EXPECT_FALSE(isPresentationProgram("/home/me/exe"));
  EXPECT_FALSE(isPresentationProgram("/home/me.exe/Garden"));
}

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
  EXPECT_EQ(RunAndWait({"sh", "-c", "echo \"$0\" > /dev/null; exit 4", "a;b && c"}, "Test"), 4);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunAndWait({"/nonexistent/program"}, "Test"), -1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Test: No such file or directory"), std::string::npos);
}

}  // namespace
}  // namespace lumagrove
