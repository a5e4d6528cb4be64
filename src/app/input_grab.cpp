// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/input_grab.h"

#include <QWidget>
#include <QWindow>

#include "platform/display.h"

namespace lumagrove {

InputGrab::InputGrab(QWidget& window) : window_(window) {
  retry_.setInterval(kRetryMs);
  QObject::connect(&retry_, &QTimer::timeout, [this] { tryOnce(); });
}

void InputGrab::take(bool pointer) {
  pointer_ = pointer && !ShowsOnWayland();
  keyboard_ = mouse_ = false;
  tries_ = 0;
  window_.grabKeyboard();  // Qt's own routing: keys go to this window
  if (ShowsOnWayland()) return;
  tryOnce();
}

void InputGrab::release() {
  retry_.stop();
  window_.releaseKeyboard();
  if (mouse_ || pointer_) window_.releaseMouse();
  keyboard_ = mouse_ = false;
}

// QWidget's grabs say nothing of their outcome: the window's own are asked
// again, which tell whether the X server granted them.
void InputGrab::tryOnce() {
  QWindow* handle = window_.windowHandle();
  if (handle && window_.isVisible()) {
    if (!keyboard_) keyboard_ = handle->setKeyboardGrabEnabled(true);
    if (pointer_ && !mouse_) {
      window_.grabMouse();
      mouse_ = handle->setMouseGrabEnabled(true);
    }
  }
  const bool held = keyboard_ && (mouse_ || !pointer_);
  if (held) {
    retry_.stop();
    return;
  }
  if (++tries_ * kRetryMs == kPatienceMs && !keyboard_ && onKeyboardHeldElsewhere) onKeyboardHeldElsewhere();
  if (!retry_.isActive()) retry_.start();
}

}  // namespace lumagrove
