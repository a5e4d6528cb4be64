// The main window in its modes, on Qt's offscreen platform with two screens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include "app/ss_window.h"
#include "files.h"
#include "settings/file_registry_store.h"

namespace lumagrove {
namespace {

class NoCursor : public CursorDisplay {
 public:
  void showRequest() override { ++count; }
  void hideRequest() override { --count; }
  int count = 0;
};

class WindowTest : public ::testing::Test {
 protected:
  std::string package(bool disableTwoMonitors, bool standaloneAllowed = true) {
    PackagePlan plan;
    plan.strings[kTitle] = "Window Test";
    plan.directory.DefaultDisableTwoMonitors = disableTwoMonitors;
    plan.directory.StandaloneAllowed = standaloneAllowed;
    plan.directory.BackgroundColor = 0x00332211;
    return testing::writeProgramWithPackage(dir_ / "saver", plan).string();
  }
  StartOptions show(const std::string& file, bool presentation = false) {
    return StartOptions{file, HostRequest{HostMode::Show, std::nullopt}, presentation};
  }
  testing::TempDir dir_;
  FileRegistryStore store_{dir_ / "user.reg"};
  NoCursor cursor_;
};

TEST_F(WindowTest, ShowModeFillsThePrimaryScreenAndUsesTheSecond) {
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  TSSWindow window(show(package(false)), store_, cursor_);
  ASSERT_FALSE(window.terminateRequested());
  window.start();
  EXPECT_TRUE(window.saverActive());
  EXPECT_EQ(window.geometry(), QGuiApplication::primaryScreen()->geometry());
  ASSERT_NE(window.secondMonitorWindow(), nullptr);
  EXPECT_EQ(window.secondMonitorWindow()->geometry(), QRect(800, 0, 800, 600));
  EXPECT_TRUE(window.secondMonitorWindow()->isVisible());
  EXPECT_EQ(cursor_.count, -1);  // the host hid the cursor once
  window.close();
  EXPECT_EQ(cursor_.count, 1);  // the close shows it (SetCursorVisible), and the host gives back its hide
  EXPECT_FALSE(window.secondMonitorWindow()->isVisible());
}

TEST_F(WindowTest, DisableTwoMonitorsKeepsTheShowOnTheFirst) {
  TSSWindow window(show(package(true)), store_, cursor_);
  EXPECT_EQ(window.secondMonitorWindow(), nullptr);
}

TEST_F(WindowTest, PresentationEndsAtOnceWhenThePackageForbidsIt) {
  TSSWindow forbidden(show(package(false, false), true), store_, cursor_);
  EXPECT_TRUE(forbidden.terminateRequested());
  EXPECT_EQ(forbidden.exitCode(), 0);
  TSSWindow allowed(show(package(false, true), true), store_, cursor_);
  EXPECT_FALSE(allowed.terminateRequested());
  EXPECT_TRUE(allowed.presentationMode());
}

TEST_F(WindowTest, ACorruptPackageEndsWithStatusOneAndTheCursorShown) {
  testing::writeText(dir_ / "broken", std::string(500, 'x'));
  ::testing::internal::CaptureStderr();
  TSSWindow window(show((dir_ / "broken").string()), store_, cursor_);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(window.terminateRequested());
  EXPECT_EQ(window.exitCode(), 1);
  EXPECT_EQ(cursor_.count, 0);  // hidden by the host, shown again for the message
}

TEST_F(WindowTest, ABackgroundPictureThatCannotBeLoadedIsADamagedPackage) {
  PackagePlan plan;
  plan.strings[kTitle] = "Window Test";
  plan.directory.BackgroundExt = ".jpg";
  plan.background = StoredInput{std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'}};
  auto file = testing::writeProgramWithPackage(dir_ / "saver", plan).string();
  ::testing::internal::CaptureStderr();
  TSSWindow window(show(file), store_, cursor_);
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(window.terminateRequested());
  EXPECT_EQ(window.exitCode(), 1);
  EXPECT_NE(errors.find("Window Test: The screen saver can not run"), std::string::npos) << errors;
}

TEST_F(WindowTest, AStoreThatCannotBeParsedEndsTheStartAndIsKept) {
  const std::string broken = "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Software]\nnonsense\n";
  testing::writeText(dir_ / "user.reg", broken);
  ::testing::internal::CaptureStderr();
  TSSWindow window(show(package(false)), store_, cursor_);
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(window.terminateRequested());
  EXPECT_EQ(window.exitCode(), 1);
  EXPECT_NE(errors.find((dir_ / "user.reg").string() + ":3:"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Window Test: The screen saver can not run"), std::string::npos) << errors;
  EXPECT_EQ(testing::readText(dir_ / "user.reg"), broken);
}

TEST_F(WindowTest, PreviewModeReadsNoSettings) {
  testing::writeText(dir_ / "user.reg", "not a registry export");  // would fail any reading
  StartOptions options{package(false), HostRequest{HostMode::Preview, std::nullopt}, false};
  TSSWindow window(options, store_, cursor_);
  EXPECT_FALSE(window.terminateRequested());
  EXPECT_TRUE(window.previewMode());
  EXPECT_EQ(window.geometry().size(), kPreviewSize);
}

}  // namespace
}  // namespace lumagrove

int main(int argc, char** argv) {
  // Two screens side by side, as Qt's offscreen platform describes them.
  lumagrove::testing::TempDir config;
  std::string layout = (config / "screens.json").string();
  lumagrove::testing::writeText(
      layout,
      R"({"screens": [{"name": "left", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, )"
      R"("logicalBaseDpi": 96, "dpr": 1}, {"name": "right", "x": 800, "y": 0, "width": 800, "height": 600, )"
      R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + layout).c_str(), 1);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
