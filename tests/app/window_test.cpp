// SPDX-License-Identifier: GPL-3.0-or-later
// The main window in its modes, on Qt's offscreen platform with two screens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/ss_window.h"
#include "config/cfg_box.h"
#include "files.h"
#include "png_bytes.h"
#include "package/temp_folder.h"
#include "settings/file_registry_store.h"

namespace lumagrove {
namespace {

using testing::pngBytes;

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  // The old value is copied before setenv, because the pointer from getenv need not stay valid
  // after a change. A variable that was not set leaves old_ empty, and the destructor then removes
  // it rather than setting it to an empty string.
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object, as the string literals passed
  // here do.
  const char* name_;
  std::optional<std::string> old_;
};

// Counts show requests minus hide requests: 0 at the start, -1 after one hide. The tests read the
// balance to see that hides are given back.
class NoCursor : public CursorDisplay {
 public:
  void showRequest() override { ++count; }
  void hideRequest() override { --count; }
  int count = 0;
};

class WindowTest : public ::testing::Test {
 protected:
  // The file has the same path at each call, so a test that needs two packages builds the window
  // for the first before it asks for the second.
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
  StartOptions configure(const std::string& file) {
    return StartOptions{file, HostRequest{HostMode::Configuration, std::nullopt}, false};
  }
  testing::TempDir dir_;
  // Built from dir_ and therefore declared after it: members are constructed in this order and
  // destroyed in reverse, so the store goes before the folder.
  FileRegistryStore store_{dir_ / "user.reg"};
  NoCursor cursor_;
};

TEST_F(WindowTest, ShowModeFillsThePrimaryScreenAndUsesTheSecond) {
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  TSSWindow window(show(package(false)), store_, cursor_);
  ASSERT_FALSE(window.terminateRequested());
  window.start();
  EXPECT_EQ(window.runKind(), RunKind::Show);
  EXPECT_EQ(window.geometry(), QGuiApplication::primaryScreen()->geometry());
  ASSERT_NE(window.secondMonitorWindow(), nullptr);
  // The second screen of the layout that main writes: it starts at x = 800, where the first one
  // ends.
  EXPECT_EQ(window.secondMonitorWindow()->geometry(), QRect(800, 0, 800, 600));
  EXPECT_TRUE(window.secondMonitorWindow()->isVisible());
  EXPECT_EQ(cursor_.count, -1);  // the host hid the cursor once
  window.close();
  EXPECT_EQ(cursor_.count, 1);  // the close shows it (SetCursorVisible), and the host gives back its hide
  EXPECT_FALSE(window.secondMonitorWindow()->isVisible());
}

// The constructor already decides about the second window, so this can be checked without start().
TEST_F(WindowTest, DisableTwoMonitorsKeepsTheShowOnTheFirst) {
  TSSWindow window(show(package(true)), store_, cursor_);
  EXPECT_EQ(window.secondMonitorWindow(), nullptr);
}

// A forbidden presentation is an ordinary end with status 0, unlike the 1 of a damaged package.
// Both windows get a host request for Show; the presentation flag of the options is what makes the
// run kind Presentation.
TEST_F(WindowTest, PresentationEndsAtOnceWhenThePackageForbidsIt) {
  TSSWindow forbidden(show(package(false, false), true), store_, cursor_);
  EXPECT_TRUE(forbidden.terminateRequested());
  EXPECT_EQ(forbidden.exitCode(), 0);
  TSSWindow allowed(show(package(false, true), true), store_, cursor_);
  EXPECT_FALSE(allowed.terminateRequested());
  EXPECT_EQ(allowed.runKind(), RunKind::Presentation);
}

TEST_F(WindowTest, ACorruptPackageEndsWithStatusOneAndTheCursorShown) {
  testing::writeText(dir_ / "broken", std::string(500, 'x'));
  ::testing::internal::CaptureStderr();
  // The package is read in the constructor, so the failure is known before any start(). The
  // capture only keeps the message out of the test's output.
  TSSWindow window(show((dir_ / "broken").string()), store_, cursor_);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(window.terminateRequested());
  EXPECT_EQ(window.exitCode(), 1);
  EXPECT_EQ(cursor_.count, 0);  // hidden by the host, shown again for the message
}

// The title is read before the background fails, so the message stands under the package's own
// title and not under the default one.
TEST_F(WindowTest, ABackgroundPictureThatCannotBeLoadedIsADamagedPackage) {
  PackagePlan plan;
  plan.strings[kTitle] = "Window Test";
  plan.directory.BackgroundExt = ".jpg";
  // The bytes spell "not a JPEG", so no decoder finds a picture in them.
  plan.background = StoredInput{std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'}};
  auto file = testing::writeProgramWithPackage(dir_ / "saver", plan).string();
  ::testing::internal::CaptureStderr();
  TSSWindow window(show(file), store_, cursor_);
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(window.terminateRequested());
  EXPECT_EQ(window.exitCode(), 1);
  EXPECT_NE(errors.find("Window Test: The screen saver can not run"), std::string::npos) << errors;
}

// A store that cannot be parsed is a warning, not a failure: the show runs with the package's
// defaults. The message names the third line, "nonsense". The file is compared after start and
// close because rewriting it would destroy what the user could still repair.
TEST_F(WindowTest, AStoreThatCannotBeParsedLeavesTheShowOnTheDefaultsAndIsKept) {
  const std::string broken = "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Software]\nnonsense\n";
  testing::writeText(dir_ / "user.reg", broken);
  ::testing::internal::CaptureStderr();
  TSSWindow window(show(package(false)), store_, cursor_);
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(window.terminateRequested());
  EXPECT_EQ(window.windowTitle(), "Window Test");
  EXPECT_NE(errors.find((dir_ / "user.reg").string() + ":3:"), std::string::npos) << errors;
  EXPECT_NE(errors.find("running on the package's defaults"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("can not run"), std::string::npos) << errors;
  window.start();
  window.close();
  EXPECT_EQ(testing::readText(dir_ / "user.reg"), broken);
}

// The key line lacks its closing bracket and is the third line, after a blank one, hence ":3:".
// Closing the panel normally stores the settings, so the last comparison shows that a damaged
// store is exempt from that.
TEST_F(WindowTest, TheConfigurationPanelSaysTheStoreIsDamagedAndNeverWritesIt) {
  const std::string broken = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\nx\n";
  testing::writeText(dir_ / "user.reg", broken);
  ::testing::internal::CaptureStderr();
  TSSWindow window(configure(package(false)), store_, cursor_);
  ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(window.terminateRequested());
  auto* notice = window.findChild<QLabel*>("lblSettingsDamaged");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->text().contains(QString::fromStdString((dir_ / "user.reg").string() + ":3:"))) << notice->text().toStdString();
  window.start();
  window.close();
  EXPECT_EQ(testing::readText(dir_ / "user.reg"), broken);
}

// This store can be parsed, but "Seconds" holds a string, and here the window ends with status 1
// instead of going on with the defaults. The message carries the default name although the package
// has a title.
TEST_F(WindowTest, AValueOfTheWrongTypeIsReportedUnderTheProgramsOwnName) {
  // The last part of the key is the package's title, which is how the window comes to read this
  // value.
  store_.openKey("Software\\Lumagrove\\Window Test", true)->writeString("Seconds", "five");
  ::testing::internal::CaptureStderr();
  TSSWindow window(show(package(false)), store_, cursor_);
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(window.terminateRequested());
  EXPECT_EQ(window.exitCode(), 1);
  // The leading line break requires that something was printed on a line before this one.
  EXPECT_NE(errors.find("\nScreen Saver: The screen saver can not run"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("Window Test: The screen saver can not run"), std::string::npos) << errors;
}

TEST_F(WindowTest, ClosingThePanelStoresTheSettingsWithoutATemporaryFolder) {
  // The temporary folder belongs to the process, not to the window, so once another test has made
  // it, this one can no longer show that none is needed.
  if (!MadeTempFolder().empty()) GTEST_SKIP() << "an earlier test in this process made the temporary folder";
  // Points to a folder that does not exist, so making a temporary folder below it would fail.
  ScopedEnvironment tmpdir("TMPDIR", (dir_ / "missing").string());
  TSSWindow window(configure(package(false)), store_, cursor_);
  ASSERT_FALSE(window.terminateRequested());
  window.start();
  window.close();
  auto key = store_.openKey("Software\\Lumagrove\\Window Test", false);
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(key->valueExists("Seconds"));
  EXPECT_TRUE(MadeTempFolder().empty());
}

// Both the background picture and the item are valid, so the missing temporary folder is the only
// obstacle. It must not end the show.
TEST_F(WindowTest, AShowWithoutATemporaryFolderRunsOnItsBackground) {
  if (!MadeTempFolder().empty()) GTEST_SKIP() << "an earlier test in this process made the temporary folder";
  ScopedEnvironment tmpdir("TMPDIR", (dir_ / "missing").string());
  PackagePlan plan;
  plan.strings[kTitle] = "Window Test";
  plan.directory.BackgroundColor = 0x00332211;
  plan.directory.BackgroundColor2 = 0x00332211;  // a gradient of one colour
  plan.directory.BackgroundExt = ".png";
  plan.background = StoredInput{pngBytes(QSize(8, 8), Qt::red)};
  ItemRecord item;
  item.Extension = ".png";
  plan.items.emplace_back(item, StoredInput{pngBytes(QSize(8, 8), Qt::blue)});
  auto file = testing::writeProgramWithPackage(dir_ / "saver", plan).string();
  ::testing::internal::CaptureStderr();
  TSSWindow window(show(file), store_, cursor_);
  std::string errors = ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(window.terminateRequested()) << errors;
  window.start();
  // The background is painted without its picture; the item, which cannot be
  // copied out, is skipped.
  const QImage& background = window.loader().backgroundBitmap();
  ASSERT_FALSE(background.isNull());
  // The colour 0x00332211 has red in its lowest byte and blue in its third, so it is painted as
  // red 0x11, green 0x22, blue 0x33.
  EXPECT_EQ(background.pixel(background.width() / 2, background.height() / 2), qRgb(0x11, 0x22, 0x33));
  EXPECT_TRUE(window.isVisible());
  window.close();
}

// The store asks for the opposite of what a presentation uses: mouse movement and keyboard on, Esc
// off. The forced rules must show up in the package's directory in memory, while the user's file
// keeps its text.
TEST_F(WindowTest, PresentationForcesOnlyEscWithoutWritingTheStore) {
  auto key = store_.openKey("Software\\Lumagrove\\Window Test", true);
  key->writeNumber("ExitMouseMove", 1);
  key->writeNumber("ExitKeyboard", 1);
  key->writeNumber("ExitESC", 0);
  // Taken after the three writes, so the comparison at the end covers them too.
  const std::string before = testing::readText(dir_ / "user.reg");
  TSSWindow window(show(package(false), true), store_, cursor_);
  ASSERT_FALSE(window.terminateRequested());
  const auto& d = window.package().directory;
  EXPECT_FALSE(d.DefaultExitMouseMove || d.DefaultExitMouseButton || d.DefaultExitKeyboard);
  EXPECT_TRUE(d.DefaultExitESC);
  window.start();
  window.close();
  EXPECT_EQ(testing::readText(dir_ / "user.reg"), before);
}

// The pointer is at (100, 100) during construction and at (400, 300) when the show starts. The
// later place must be the recorded one, or the move in between could be taken for the user's.
TEST_F(WindowTest, ThePointerIsRecordedWhenTheWindowIsShown) {
  QCursor::setPos(100, 100);
  TSSWindow window(show(package(false)), store_, cursor_);
  ASSERT_NE(window.showController(), nullptr);
  QCursor::setPos(400, 300);  // the pointer moved while the first item was prepared
  window.start();
  // Lets the events of the showing be delivered before the recorded place is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(window.showController()->exitTest().recordedPointer(), QPoint(400, 300));
  window.close();
}

// The other three conditions are switched off, so the window can only have closed because the
// button condition covers the lost activation.
TEST_F(WindowTest, LosingTheActivationEndsTheShowWithOnlyTheButtonConditionOn) {
  auto key = store_.openKey("Software\\Lumagrove\\Window Test", true);
  for (const char* name : {"ExitMouseMove", "ExitKeyboard", "ExitESC"}) key->writeNumber(name, 0);
  key->writeNumber("ExitMouseButton", 1);
  TSSWindow window(show(package(true)), store_, cursor_);
  window.start();
  ASSERT_TRUE(window.isVisible());
  // An event on the stack is fine for sendEvent, which handles it before returning and does not
  // take ownership; postEvent would need one from the heap. The result can therefore be checked on
  // the next line.
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&window, &deactivate);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowTest, ThePanelFillsTheDialogAndEscStoresWhatItShows) {
  PackagePlan plan;
  plan.strings[kTitle] = "Window Test";
  plan.directory.HideSoundTab = true;
  plan.directory.DefaultMute = true;  // on the hidden tab: still stored
  auto file = testing::writeProgramWithPackage(dir_ / "saver", plan).string();
  TSSWindow window(configure(file), store_, cursor_);
  ASSERT_FALSE(window.terminateRequested());
  window.start();
  CfgBox* panel = window.cfgBox();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(window.size(), panel->size());
  EXPECT_EQ(window.windowTitle(), "Window Test");
  // The count is that of the pages left with the sound tab hidden.
  EXPECT_EQ(panel->control<QTabWidget>("PageControl")->count(), 4);
  EXPECT_FALSE(panel->control<QWidget>("gbDualMonitor")->isHidden());  // two screens here
  for (const char* name : {"rbSizeNone", "rbPosRandom"}) {
    QTest::mouseClick(panel->control<QWidget>(name), Qt::LeftButton, {}, QPoint(8, 8));
  }
  QTest::keyClick(panel->control<QWidget>("btnAbout"), Qt::Key_Escape);  // from any control
  EXPECT_FALSE(window.isVisible());
  auto key = store_.openKey("Software\\Lumagrove\\Window Test", false);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->readNumber("Stretch"), 3);
  EXPECT_EQ(key->readNumber("Mute"), 1);
  EXPECT_EQ(key->readNumber("UseCustomPlaylist"), 1);  // no melodies: the own playlist
}

class ExitBannerWindowTest : public WindowTest {
 protected:
  // The picture's size, 100 x 80, is what the banner window's size is compared with later.
  std::string packageWithBanner() {
    PackagePlan plan;
    plan.strings[kTitle] = "Window Test";
    plan.directory.ExitBannerExt = ".png";
    plan.exitBanner = StoredInput{pngBytes(QSize(100, 80), Qt::magenta)};
    return testing::writeProgramWithPackage(dir_ / "saver", plan).string();
  }
  // Whether a banner showed while `close` ran inside the application's loop,
  // as a close does in the program; `whileShown` runs while it shows.
  bool bannerShows(const std::function<void()>& close, const std::function<void(TExitWindow&)>& whileShown) {
    bool shown = false;
    // This runs once exec() is going. The inner timer must be set before close() is called,
    // because close() does not return while the modal banner is up; the banner's own event loop
    // then fires the timer.
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(0, [&] {
        auto* banner = dynamic_cast<TExitWindow*>(QApplication::activeModalWidget());
        shown = banner != nullptr;
        if (banner) whileShown(*banner);
        // Asked for again, because whileShown may already have closed the banner. Whatever is
        // still modal is closed here, or close() would never return and the test would hang.
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      });
      close();
      // Reached only when close() has returned, so the loop ends after the banner is gone.
      QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    // When no banner appeared, the inner timer may still be waiting as the loop ends. It has to
    // fire here, while the locals and arguments it holds by reference still exist.
    QCoreApplication::processEvents();
    return shown;
  }
};

// closeBySignal is called from inside the banner's own loop, while the window's close() is still
// waiting for it. A later DisplayExitBanner on the same window must then show nothing.
TEST_F(ExitBannerWindowTest, TheBannerFollowsTheShowOnceAndASignalClosesIt) {
  TSSWindow window(show(packageWithBanner()), store_, cursor_);
  window.start();
  bool closedAtOnce = false;
  EXPECT_TRUE(bannerShows([&] { window.close(); },
                          [&](TExitWindow& banner) {
                            EXPECT_TRUE(window.exitBanner().showing());
                            EXPECT_EQ(banner.size(), QSize(100, 80));
                            window.closeBySignal();  // the host stops us: the banner goes at once
                            // Read inside the callback, before the helper closes what is left;
                            // afterwards a hidden banner would prove nothing about the signal.
                            closedAtOnce = !banner.isVisible();
                          }));
  EXPECT_TRUE(closedAtOnce);
  EXPECT_FALSE(window.exitBanner().showing());
  EXPECT_FALSE(bannerShows([&] { window.DisplayExitBanner(); }, [](TExitWindow&) {}));  // once per run
}

// A signal suppresses the banner for a show and for the panel alike, while an ordinary close of
// the panel brings it up. Each case has its own window, as a banner comes only once per run.
TEST_F(ExitBannerWindowTest, TheBannerFollowsTheConfigurationPanelButNotASignal) {
  TSSWindow signalled(show(packageWithBanner()), store_, cursor_);
  signalled.start();
  EXPECT_FALSE(bannerShows([&] { signalled.closeBySignal(); }, [](TExitWindow&) {}));
  TSSWindow panel(configure(packageWithBanner()), store_, cursor_);
  panel.start();
  EXPECT_TRUE(bannerShows([&] { panel.close(); }, [](TExitWindow&) {}));
  TSSWindow signalledPanel(configure(packageWithBanner()), store_, cursor_);
  signalledPanel.start();
  EXPECT_FALSE(bannerShows([&] { signalledPanel.closeBySignal(); }, [](TExitWindow&) {}));
}

// The store's content cannot be parsed, so a reading would be noticed. With no host window given,
// the preview takes kPreviewSize.
TEST_F(WindowTest, PreviewModeReadsNoSettings) {
  testing::writeText(dir_ / "user.reg", "not a registry export");  // would fail any reading
  StartOptions options{package(false), HostRequest{HostMode::Preview, std::nullopt}, false};
  TSSWindow window(options, store_, cursor_);
  EXPECT_FALSE(window.terminateRequested());
  EXPECT_EQ(window.runKind(), RunKind::Preview);
  EXPECT_EQ(window.geometry().size(), kPreviewSize);
}

}  // namespace
}  // namespace lumagrove

// The tests need one QApplication for their whole run, hence a main of our own. Qt chooses its
// platform when the application is constructed, so the layout file and the variable that names it
// must be ready before that. The folder is declared first and so outlives the application.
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
