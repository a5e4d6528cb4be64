// SPDX-License-Identifier: GPL-3.0-or-later
// One rule for every link a package names (the website, the About window's
// link, the panel's banner link, the exit banner's link, the exit link and
// the F1 link): an address without a scheme gets "http://" in front, one
// with a scheme stands as it is, and only http, https and mailto addresses
// without control characters are ever opened.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumagrove {

// Whether `address` begins with a scheme ("https:", "mailto:"): a letter,
// then letters, digits, "+", "-" or ".", then ":" not followed by a digit
// ("example.org:8080" is a host and its port).
bool hasScheme(std::string_view address);

// "http://" in front of an address without a scheme; any other address as
// it stands.
std::string withDefaultScheme(std::string_view address);

// The address to open for the link `address` (text, UTF-8), or none: for an
// empty address, and for one whose scheme is not http, https or mailto.
std::optional<std::string> LinkToOpen(std::string_view address);

}  // namespace lumagrove
