// SPDX-License-Identifier: GPL-3.0-or-later
// The exit banner: its place, its clicks, and that it shows once.
#include "exit/exit_banner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "exit/links.h"
#include "files.h"
#include "opener.h"
#include "png_bytes.h"
#include "platform/qt/click_label.h"

namespace lumagrove {
namespace {

using testing::pngBytes;

// Builds program files with a package attached, reads them back and drives the exit banner over
// them with simulated mouse clicks. programWith has to come first in a test: it returns the path
// and leaves the parsed package in package_, and DisplayExitBanner takes both. The probe is queued
// next through whileShowing, because the display call returns only once the banner has closed.
// What a click opens is caught by the recording opener, so a test compares the addresses after the
// banner is gone.
class ExitBannerTest : public ::testing::Test {
 protected:
  // A program file whose package holds `banner` (when given) and `link`.
  std::string programWith(std::optional<std::vector<uint8_t>> banner, const std::string& link,
                          const std::string& ext = ".png") {
    PackagePlan plan;
    plan.strings[kTitle] = "Banner Test";
    plan.strings[kExitBannerLink] = link;
    // Without a banner both the extension and the picture stay at the plan's defaults, so the
    // package says nothing of one.
    if (banner) {
      plan.directory.ExitBannerExt = ext;
      plan.exitBanner = StoredInput{*banner};
    }
    // The name is the same on each call, so a later call in one test replaces the program, and
    // package_ with it.
    const auto path = testing::writeProgramWithPackage(dir_ / "saver", plan);
    package_ = readPackage(path.string());
    return path.string();
  }
  static Package readPackage(const std::string& path);

  // Runs `inside` with the banner while it shows; `closes` says whether
  // `inside` closes it, else the test does.
  void whileShowing(std::function<void(TExitWindow&)> inside) {
    // A zero timer fires only when an event loop runs, here the one that keeps the banner up. That
    // is why it is queued before the display call. `inside` is captured by copy because the
    // parameter is gone by then.
    QTimer::singleShot(0, [inside] {
      auto* window = dynamic_cast<TExitWindow*>(QApplication::activeModalWidget());
      // A failed assertion leaves this lambda only. The test goes on, so what `inside` should have
      // filled in keeps its starting value.
      ASSERT_NE(window, nullptr) << "no banner shows";
      inside(*window);
      // A banner left open would keep the display call from returning and hang the test.
      if (window->isVisible()) window->reject();
    });
  }
  std::vector<std::string> openedBy(std::size_t expected, const std::function<void()>& action) {
    return opener_.openedBy(action, expected, [](const std::string& address) { OpenLinkNoWait(address); });
  }

  testing::TempDir dir_;
  testing::RecordingOpener opener_;
  Package package_;
};

}  // namespace
}  // namespace lumagrove

#include "package/byte_source.h"
#include "package/package_reader.h"

namespace lumagrove {
namespace {

// Fills the package with the trailer first and then the strings. The source and the package are
// declared before the reader that refers to them, so they outlive it.
Package ExitBannerTest::readPackage(const std::string& path) {
  FileSource source(path);
  Package package;
  PackageReader reader(source, package);
  reader.readTrailer();
  reader.readStrings();
  return package;
}

TEST_F(ExitBannerTest, TheWindowIsCentredWithHalvesTruncated) {
  struct Case {
    QRect screen;
    QSize window;
    QPoint place;
  };
  // Half the difference in size is added to the screen's corner: (1024 - 400) / 2 = 312 and (768 -
  // 300) / 2 = 234. The difference is halved as one number: (1024 - 401) / 2 gives 311, while
  // halving each width first would give 512 - 200 = 312. A screen that starts at x 800 shifts the
  // result to 800 + 200 = 1000.
  const Case cases[] = {
      {{0, 0, 1024, 768}, {400, 300}, {312, 234}},
      {{0, 0, 1024, 768}, {401, 301}, {311, 233}},
      {{0, 0, 800, 600}, {1000, 700}, {-100, -50}},
      {{0, 0, 800, 600}, {1001, 701}, {-100, -50}},  // -100.5 and -50.5 truncated towards zero
      {{800, 0, 800, 600}, {400, 300}, {1000, 150}},
  };
  for (const auto& c : cases) EXPECT_EQ(TExitWindow::centredIn(c.screen, c.window), c.place) << c.window.width();
}

TEST_F(ExitBannerTest, TheBannerShowsOnceInTheMiddleOfTheScreenAndClickingItOpensItsLink) {
  auto program = programWith(pngBytes({400, 300}, Qt::green), "https://example.org/offer");
  ExitBanner banner;
  std::vector<std::string> opened;
  whileShowing([&](TExitWindow& window) {
    // This place fits a screen of 1024 by 768 with its corner at 0, 0, so the test depends on the
    // platform it runs on having that size.
    EXPECT_EQ(window.geometry(), QRect(312, 234, 400, 300));
    EXPECT_EQ(window.windowTitle(), "Exit Banner");
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(banner.showing());
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixelColor(200, 150), QColor(Qt::green));
    opened = openedBy(1, [&] { QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(200, 150)); });
    EXPECT_FALSE(window.isVisible());  // the click closes it
  });
  banner.DisplayExitBanner(program, package_);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/offer"});
  EXPECT_FALSE(banner.showing());
  // Never twice in a run: the second call returns at once.
  bool shownAgain = false;
  // If the second call shows nothing, no event loop runs inside it, and the timer fires in
  // processEvents below and finds no modal window.
  QTimer::singleShot(0, [&] { shownAgain = QApplication::activeModalWidget() != nullptr; });
  banner.DisplayExitBanner(program, package_);
  QCoreApplication::processEvents();
  EXPECT_FALSE(shownAgain);
}

TEST_F(ExitBannerTest, TheCloseSymbolClosesWithoutOpeningAndWithoutALinkThePictureOnlyCloses) {
  for (const char* link : {"https://example.org/offer", ""}) {
    auto program = programWith(pngBytes({240, 120}, Qt::blue), link);
    // A banner object shows once, so each pass needs a new one.
    ExitBanner banner;
    // The starting value differs from the expected empty list, so a probe that never ran fails the
    // comparison at the end.
    std::vector<std::string> opened = {"not run"};
    whileShowing([&](TExitWindow& window) {
      ClickLabel* close = window.imgClose;
      // The symbol is 21 pixels square, 9 from the right edge and 8 from the top: in a picture 240
      // wide its left edge is at 210.
      EXPECT_EQ(close->geometry(), QRect(240 - 9 - 21, 8, 21, 21));
      EXPECT_EQ(close->toolTip(), "Close");
      EXPECT_EQ(close->cursor().shape(), Qt::PointingHandCursor);
      EXPECT_EQ(window.cursor().shape(), *link ? Qt::PointingHandCursor : Qt::ArrowCursor);
      if (*link) {
        opened = openedBy(0, [&] { QTest::mouseClick(close, Qt::LeftButton); });
      } else {
        // The point 20, 100 lies well outside the symbol, which covers x 210 to 230, so the
        // picture itself gets the click.
        opened = openedBy(0, [&] { QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(20, 100)); });
      }
      EXPECT_FALSE(window.isVisible());
    });
    banner.DisplayExitBanner(program, package_);
    EXPECT_EQ(opened, std::vector<std::string>{}) << link;
  }
}

TEST_F(ExitBannerTest, WithoutABannerOrWithOneThatCannotBeReadNothingShows) {
  struct Case {
    std::optional<std::vector<uint8_t>> banner;
    const char* ext;
  };
  const Case cases[] = {
      {std::nullopt, ".png"},
      {std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G'}, ".png"},
      {pngBytes({40, 30}, Qt::red), ".p/g"},  // an extension that may not name a file
  };
  for (const auto& c : cases) {
    auto program = programWith(c.banner, "https://example.org/", c.ext);
    ExitBanner banner;
    bool shown = false;
    // The timer closes whatever it finds, so a banner shown by mistake fails the test instead of
    // blocking it.
    QTimer::singleShot(0, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        shown = true;
        modal->close();
      }
    });
    banner.DisplayExitBanner(program, package_);
    // Runs the timer when the display call did not. Left pending, it would fire in a later event
    // loop, after `shown` has gone out of scope.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown) << c.ext;
  }
}

}  // namespace
}  // namespace lumagrove
