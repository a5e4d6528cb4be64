// Telling the user something went wrong, with or without a display.
#pragma once

#include <string>

namespace lumagrove {

// A modal message box with an error icon when a display is available, the
// same caption and text on stderr otherwise. Needs no QApplication of the
// caller's: one is made for the box when there is none.
void showErrorMessage(const std::string& caption, const std::string& text);

}  // namespace lumagrove
