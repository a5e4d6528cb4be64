// SPDX-License-Identifier: GPL-3.0-or-later
#include "exit/exit_conditions.h"

#include <cstdlib>

namespace lumagrove {

// Turns one input into a decision by the user's settings. Pointer motion is judged alone and
// returns early; other kinds go through the button and key tests. Motion is measured from
// recorded_, where 5 pixels on an axis are ignored and 6 count, so recordPointer must come before
// the first motion.
bool ExitTest::moved(QPoint position) const {
  return std::abs(position.x() - recorded_.x()) > 5 || std::abs(position.y() - recorded_.y()) > 5;
}

ExitDecision ExitTest::DeactivateScrSaver(const Input& input, bool suspended, bool f1LinkSet) {
  ExitDecision decision;
  if (suspended) return decision;
  if (input.kind == InputKind::PointerMotion) {
    bool hasMoved = moved(input.pointer);
    if (presentation_ && hasMoved) {
      // In presentation mode the reference point follows the pointer, so the next reaction takes a
      // further 6 pixels; otherwise small steps add up from the start.
      recorded_ = input.pointer;
      decision.showPanel = true;
      decision.showCursor = true;
    }
    if (hasMoved && !settings_.mouseMove) {
      decision.showCursor = true;
    } else {
      decision.ends = hasMoved;
    }
    return decision;
  }
  if (presentation_ && input.kind == InputKind::LeftButton && !panel_.contains(input.pointer)) {
    decision.nextItem = true;
  }
  bool key = input.kind == InputKind::KeyPress || input.kind == InputKind::KeyRelease;
  bool button = input.kind == InputKind::LeftButton || input.kind == InputKind::OtherButton ||
                input.kind == InputKind::Deactivation;
  if (key && settings_.keyboard) {
    decision.ends = true;
  } else if (!key && button && settings_.mouseButton) {
    decision.ends = true;
  } else if (input.kind == InputKind::KeyPress && input.esc && settings_.esc) {
    // Reached for keys only when the keyboard setting is off; Esc then counts on its press, not
    // its release.
    decision.ends = true;
  }
  if (decision.ends && input.kind == InputKind::KeyPress && input.f1 && f1LinkSet) decision.useF1Link = true;
  return decision;
}

}  // namespace lumagrove
