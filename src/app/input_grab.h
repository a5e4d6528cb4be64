// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard, and the pointer when asked, held by the show's full-screen
// window, as a screen locker holds them: typed text and Alt+Tab never reach
// another program while the show runs.
#pragma once

#include <QTimer>
#include <functional>

class QWidget;

namespace lumagrove {

class InputGrab {
 public:
  // How often a grab the X server refused is asked for again.
  static constexpr int kRetryMs = 100;
  // How long without the keyboard before `onKeyboardHeldElsewhere` is told.
  static constexpr int kPatienceMs = 1000;

  explicit InputGrab(QWidget& window);

  // Asks for the keyboard (and the pointer with `pointer`) until the X
  // server grants them: a window manager maps a full-screen window some time
  // after it is shown, and another program may hold a grab for a while.
  // Wayland lets no window grab; the compositor gives the full-screen
  // window the keyboard.
  void take(bool pointer);
  void release();
  bool keyboardHeld() const { return keyboard_; }

  // Told once per take() when the keyboard is still held by another program
  // after kPatienceMs; the grab goes on being asked for.
  std::function<void()> onKeyboardHeldElsewhere;

 private:
  void tryOnce();

  QWidget& window_;
  QTimer retry_;
  bool pointer_ = false;
  bool keyboard_ = false;
  bool mouse_ = false;
  int tries_ = 0;
};

}  // namespace lumagrove
