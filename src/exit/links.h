// Opening the package's web addresses.
#pragma once

#include <string>

namespace lumagrove {

// True for the addresses the program opens: http, https and mailto.
bool isOpenableLink(const std::string& address);

// Opens an http, https or mailto address with the desktop's opener
// (xdg-open), run without a shell, and waits for it; anything else is not
// opened. Returns whether it was started.
bool OpenLink(const std::string& address);

}  // namespace lumagrove
