// SPDX-License-Identifier: GPL-3.0-or-later
// What a run of the engine is, as its host asked for it, and what follows
// from that: the window's start, its input and its end ask these questions.
#pragma once

namespace lumagrove {

enum class RunKind {
  None,           // nothing started: the password mode, or a start that failed
  Show,           // the screen saver, full screen (/s)
  Presentation,   // the show with its panel; only Esc ends it
  Hack,           // inside XScreenSaver's window, which decides when the show ends
  Preview,        // the small picture inside a host's window (/p)
  Configuration,  // the settings panel (/c)
};

// Full screen and the user's: the window takes the input and the cursor,
// and ends with the exit link and the exit banner.
constexpr bool ownsTheScreen(RunKind kind) { return kind == RunKind::Show || kind == RunKind::Presentation; }
// Plays the package's items.
constexpr bool showsItems(RunKind kind) { return ownsTheScreen(kind) || kind == RunKind::Hack; }
// Lives inside another program's window.
constexpr bool embedded(RunKind kind) { return kind == RunKind::Hack || kind == RunKind::Preview; }

}  // namespace lumagrove
