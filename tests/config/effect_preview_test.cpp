// SPDX-License-Identifier: GPL-3.0-or-later
// The effect preview: a click on a row plays that row's effect on the
// preview picture, frame by frame, between the two fixed pictures.
#include "config/effect_preview.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <thread>

#include "panel_fixture.h"
#include "platform/qt/show_image.h"
#include "transitions/offscreen_target.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

// Every picture effect `effect` shows on its way from `from` to `to`, as the
// engine draws it offscreen with the preview's step count.
std::vector<QImage> framesOf(int effect, const QImage& from, const QImage& to) {
  OffscreenTarget target(from);
  std::vector<QImage> frames;
  target.observeFrames([&](const QImage& image, const std::vector<RecordedCopy>&) { frames.push_back(image.copy()); });
  DoTransition(target, to, effect, 0, kPreviewSteps, true);
  return frames;
}

class EffectPreviewTest : public ::testing::Test, protected testing::PanelFixture {
 protected:
  void SetUp() override {
    open();
    box->activateWindow();
    QCoreApplication::processEvents();
    tabs()->setCurrentWidget(control("tsEffects"));
    list = control<QListWidget>("lbEffects");
    image = control<ShowImage>("ImgPreviewTrans");
  }
  void clickRow(int row) {
    list->scrollToItem(list->item(row));
    const QRect place = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(place.right() - 10, place.center().y()));
  }
  // Serves events until the preview has played and shows `last`; returns
  // every picture it showed on the way, each once.
  std::vector<QImage> watchUntil(const QImage& last) {
    std::vector<QImage> seen;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
      QCoreApplication::processEvents();
      const QImage& now = image->onScreen();
      if (seen.empty() || seen.back() != now) seen.push_back(now.copy());
      if (now == last && !box->preview().PreviewPending && !TransitionRunning()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return seen;
  }
  // The pictures between the first and the last.
  static std::vector<QImage> between(const std::vector<QImage>& seen) {
    return seen.size() < 2 ? std::vector<QImage>{} : std::vector<QImage>(seen.begin() + 1, seen.end() - 1);
  }
  static bool allAmong(const std::vector<QImage>& pictures, const std::vector<QImage>& frames) {
    return std::all_of(pictures.begin(), pictures.end(), [&](const QImage& picture) {
      return std::find(frames.begin(), frames.end(), picture) != frames.end();
    });
  }

  QListWidget* list = nullptr;
  ShowImage* image = nullptr;
};

TEST_F(EffectPreviewTest, TheTwoPicturesAreOfThePreviewsSizeAndClearlyDifferent) {
  const QImage first = previewPicture1(), second = previewPicture2();
  ASSERT_EQ(first.size(), kPreviewPictureSize);
  ASSERT_EQ(second.size(), kPreviewPictureSize);
  int same = 0;
  for (int y = 0; y < first.height(); ++y) {
    for (int x = 0; x < first.width(); ++x) same += first.pixel(x, y) == second.pixel(x, y);
  }
  EXPECT_LT(same, first.width() * first.height() / 50);
  EXPECT_EQ(image->onScreen(), second);  // shown until the first click
  EXPECT_EQ(image->size(), kPreviewPictureSize);
}

TEST_F(EffectPreviewTest, AClickPlaysTheClickedRowsEffectFrameByFrameAndTheNextGoesBack) {
  const QImage first = previewPicture1(), second = previewPicture2();
  clickRow(4);  // "Slide From Left"
  auto seen = watchUntil(first);
  ASSERT_EQ(seen.back(), first);
  EXPECT_GE(between(seen).size(), 3u);
  EXPECT_TRUE(allAmong(between(seen), framesOf(5, second, first)));
  EXPECT_FALSE(allAmong(between(seen), framesOf(6, second, first)));  // not "Slide From Right"

  clickRow(109);  // a zoom, back to the second picture
  seen = watchUntil(second);
  ASSERT_EQ(seen.back(), second);
  EXPECT_GE(between(seen).size(), 3u);
  EXPECT_TRUE(allAmong(between(seen), framesOf(110, first, second)));
}

TEST_F(EffectPreviewTest, ClicksInQuickSuccessionPreviewOnlyTheLastRow) {
  const QImage first = previewPicture1(), second = previewPicture2();
  clickRow(0);
  clickRow(1);
  clickRow(5);  // "Slide From Right"
  auto seen = watchUntil(first);
  EXPECT_TRUE(allAmong(between(seen), framesOf(6, second, first)));
  EXPECT_GE(between(seen).size(), 3u);
}

TEST_F(EffectPreviewTest, AClickStopsTheRunningPreviewAtItsPictureAndPlaysTheNewRow) {
  const QImage first = previewPicture1(), second = previewPicture2();
  clickRow(114);  // "Crossfade"
  QElapsedTimer waited;
  waited.start();
  while (!TransitionRunning() && waited.elapsed() < 5000) QCoreApplication::processEvents();
  ASSERT_TRUE(TransitionRunning());
  clickRow(4);
  // The crossfade stops and shows its whole picture; then Slide From Left
  // goes back to the second.
  auto seen = watchUntil(second);
  auto atFirst = std::find(seen.begin(), seen.end(), first);
  ASSERT_NE(atFirst, seen.end());
  std::vector<QImage> after(atFirst + 1, seen.end() - 1);
  EXPECT_GE(after.size(), 3u);
  EXPECT_TRUE(allAmong(after, framesOf(5, first, second)));
}

TEST_F(EffectPreviewTest, TheKeysChooseARowToPreviewButTheFocusAloneDoesNot) {
  const QImage first = previewPicture1(), second = previewPicture2();
  list->setFocus();
  list->setCurrentRow(6);
  QCoreApplication::processEvents();
  EXPECT_FALSE(box->preview().PreviewPending);
  QTest::keyClick(list, Qt::Key_Down);  // row 7, "Slide From Up"
  auto seen = watchUntil(first);
  EXPECT_GE(between(seen).size(), 3u);
  EXPECT_TRUE(allAmong(between(seen), framesOf(8, second, first)));
}

}  // namespace
}  // namespace lumagrove
