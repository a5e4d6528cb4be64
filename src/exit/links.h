// Opening the package's web addresses.
#pragma once

#include <string>

namespace lumagrove {

// True for the addresses the program opens: http, https and mailto.
bool isOpenableLink(const std::string& address);

// Whether `address` begins with a scheme ("https:", "mailto:"): a letter,
// then letters, digits, "+", "-" or ".", then ":" not followed by a digit
// ("example.org:8080" is a host and its port).
bool hasScheme(const std::string& address);

// "http://" in front of an address without a scheme; any other address as
// it stands. The Website button and the About window's link open addresses
// in this form.
std::string withDefaultScheme(const std::string& address);

// Opens an http, https or mailto address with the desktop's opener
// (xdg-open), run without a shell, and waits for it; anything else is not
// opened. Returns whether it was started.
bool OpenLink(const std::string& address);

// The same without waiting: for the links of the configuration panel, the
// About window and the exit banner, whose windows stay responsive.
bool OpenLinkNoWait(const std::string& address);

}  // namespace lumagrove
