// SPDX-License-Identifier: GPL-3.0-or-later
// Telling the user something, with or without a display.
#pragma once

#include <string>

namespace lumagrove {

enum class MessageIcon { None, Warning, Error };

// A modal message box when a display is available, the same caption and
// text on stderr otherwise. Makes a QApplication for the box when there is none.
void showMessage(const std::string& caption, const std::string& text, MessageIcon icon);

inline void showErrorMessage(const std::string& caption, const std::string& text) {
  showMessage(caption, text, MessageIcon::Error);
}

}  // namespace lumagrove
