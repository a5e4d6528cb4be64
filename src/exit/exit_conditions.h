// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a piece of input ends the show, by the user's exit conditions.
#pragma once

#include <QPoint>
#include <QRect>

namespace lumagrove {

struct ExitSettings {
  bool mouseMove = true;
  bool mouseButton = true;
  bool keyboard = true;
  bool esc = false;
};

enum class InputKind { PointerMotion, LeftButton, OtherButton, KeyPress, KeyRelease, Deactivation, Other };

struct Input {
  InputKind kind = InputKind::Other;
  QPoint pointer;     // the system's pointer position when the input came
  bool esc = false;   // the key is Esc
  bool f1 = false;    // the key is F1
};

// What the show does about one input.
struct ExitDecision {
  bool ends = false;             // FinishScreenSaver(true)
  bool nextItem = false;         // presentation mode: a left click outside the panel
  bool showPanel = false;        // presentation mode: the pointer moved
  bool showCursor = false;
  bool useF1Link = false;        // the F1 link replaces the exit link
};

// DeactivateScrSaver: the exit test for every input while the show runs.
class ExitTest {
 public:
  ExitTest(ExitSettings settings, bool presentation) : settings_(settings), presentation_(presentation) {}

  // Where the pointer was when the show window appeared.
  void recordPointer(QPoint position) { recorded_ = position; }
  QPoint recordedPointer() const { return recorded_; }
  // The presentation panel's bounds on the screen.
  void setPanel(QRect bounds) { panel_ = bounds; }

  ExitDecision DeactivateScrSaver(const Input& input, bool suspended, bool f1LinkSet);

 private:
  bool moved(QPoint position) const;

  ExitSettings settings_;
  bool presentation_;
  QPoint recorded_;
  QRect panel_;
};

}  // namespace lumagrove
