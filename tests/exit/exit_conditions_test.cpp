// SPDX-License-Identifier: GPL-3.0-or-later
#include "exit/exit_conditions.h"

#include <gtest/gtest.h>

#include "exit/links.h"

namespace lumagrove {
namespace {

// Feeds single inputs to an ExitTest and checks the decision it gives back for each. The object
// keeps the recorded pointer place and the panel's rectangle between calls, so the order of calls
// within a test matters. The constructor's second argument turns presentation mode on. The last
// two arguments of DeactivateScrSaver say whether the show is suspended and whether there is an F1
// link.
Input motion(int x, int y) { return {InputKind::PointerMotion, {x, y}}; }
// The position stays at its default, and Esc and F1 are flags beside the kind, so a plain key has
// both false.
Input key(InputKind kind, bool esc = false, bool f1 = false) { return {kind, {}, esc, f1}; }

TEST(ExitTestTest, MovingMoreThanFivePixelsOnAnAxisEnds) {
  ExitTest test({.mouseMove = true}, false);
  test.recordPointer({100, 100});
  // Both axes move by exactly 5, which is not yet enough. The straight distance is about 7, so
  // this also shows that each axis is measured by itself.
  EXPECT_FALSE(test.DeactivateScrSaver(motion(105, 105), false, false).ends);
  // The pointer is now 10 away from the last motion but 5 from the recorded place: a motion that
  // does not end the show leaves that place as it was.
  EXPECT_FALSE(test.DeactivateScrSaver(motion(95, 95), false, false).ends);
  EXPECT_TRUE(test.DeactivateScrSaver(motion(106, 100), false, false).ends);
  EXPECT_TRUE(test.DeactivateScrSaver(motion(100, 94), false, false).ends);
}

TEST(ExitTestTest, WithoutMouseMoveTheCursorShowsAndTheShowGoesOn) {
  ExitTest test({.mouseMove = false, .mouseButton = false, .keyboard = false, .esc = true}, false);
  test.recordPointer({0, 0});
  ExitDecision decision = test.DeactivateScrSaver(motion(50, 0), false, false);
  EXPECT_FALSE(decision.ends);
  EXPECT_TRUE(decision.showCursor);
}

TEST(ExitTestTest, KeysButtonsAndEsc) {
  struct Case {
    ExitSettings settings;
    Input input;
    bool ends;
  };
  // The flags stand in the order mouseMove, mouseButton, keyboard, esc.
  const ExitSettings keyboardOnly{false, false, true, false}, escOnly{false, false, false, true},
      buttonsOnly{false, true, false, false};
  // With the keyboard setting a release counts like a press, but with Esc alone only the press of
  // Esc does. Losing activation falls under the mouse button setting.
  const Case cases[] = {
      {keyboardOnly, key(InputKind::KeyPress), true},
      {keyboardOnly, key(InputKind::KeyRelease), true},  // a release ends it as well
      {escOnly, key(InputKind::KeyPress, true), true},
      {escOnly, key(InputKind::KeyPress), false},
      {escOnly, key(InputKind::KeyRelease, true), false},
      {buttonsOnly, {InputKind::OtherButton}, true},
      {buttonsOnly, {InputKind::LeftButton}, true},
      {buttonsOnly, {InputKind::Deactivation}, true},
      {buttonsOnly, key(InputKind::KeyPress), false},
      {keyboardOnly, {InputKind::OtherButton}, false},
      {keyboardOnly, {InputKind::Other}, false},
  };
  for (const auto& c : cases) {
    ExitTest test(c.settings, false);
    EXPECT_EQ(test.DeactivateScrSaver(c.input, false, false).ends, c.ends)
        << static_cast<int>(c.input.kind) << " esc " << c.input.esc;
  }
}

TEST(ExitTestTest, NothingCountsWhileSuspended) {
  ExitTest test({}, false);
  EXPECT_FALSE(test.DeactivateScrSaver(key(InputKind::KeyPress), true, false).ends);
}

// Both halves are needed: the F1 key and a link to open. The second call lacks the link, the third
// lacks the key.
TEST(ExitTestTest, F1OpensTheF1LinkWhenThereIsOne) {
  ExitTest test({.keyboard = true}, false);
  EXPECT_TRUE(test.DeactivateScrSaver(key(InputKind::KeyPress, false, true), false, true).useF1Link);
  EXPECT_FALSE(test.DeactivateScrSaver(key(InputKind::KeyPress, false, true), false, false).useF1Link);
  EXPECT_FALSE(test.DeactivateScrSaver(key(InputKind::KeyPress), false, true).useF1Link);
}

TEST(ExitTestTest, PresentationMode) {
  ExitTest test({false, false, false, true}, true);  // the forced exit settings
  test.recordPointer({10, 10});
  // The panel covers x 100 to 292 and y 500 to 540, so 150, 520 is on it and 10, 10 is not.
  test.setPanel(QRect(100, 500, 193, 41));
  ExitDecision moved = test.DeactivateScrSaver(motion(30, 10), false, false);
  EXPECT_TRUE(moved.showPanel && moved.showCursor && !moved.ends);
  // Only 3 pixels from 30, though 23 from the first place at 10. In this mode a motion that shows
  // the panel becomes the new reference.
  EXPECT_FALSE(test.DeactivateScrSaver(motion(33, 10), false, false).showPanel);  // measured from the new place
  Input outside{InputKind::LeftButton, {10, 10}};
  Input onPanel{InputKind::LeftButton, {150, 520}};
  EXPECT_TRUE(test.DeactivateScrSaver(outside, false, false).nextItem);
  // The same button on the panel does not move the show on, so using the panel does not also
  // change the item.
  EXPECT_FALSE(test.DeactivateScrSaver(onPanel, false, false).nextItem);
  EXPECT_FALSE(test.DeactivateScrSaver(outside, false, false).ends);
  EXPECT_FALSE(test.DeactivateScrSaver(key(InputKind::KeyPress), false, false).ends);
  EXPECT_TRUE(test.DeactivateScrSaver(key(InputKind::KeyPress, true), false, false).ends);
}

}  // namespace
}  // namespace lumagrove
