// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/link_rule.h"

#include <algorithm>
#include <cctype>

namespace lumagrove {

bool hasScheme(std::string_view address) {
  auto isSchemeChar = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
  if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0]))) return false;
  std::size_t colon = 1;
  while (colon < address.size() && isSchemeChar(static_cast<unsigned char>(address[colon]))) ++colon;
  if (colon >= address.size() || address[colon] != ':') return false;
  return colon + 1 >= address.size() || !std::isdigit(static_cast<unsigned char>(address[colon + 1]));
}

std::string withDefaultScheme(std::string_view address) {
  return hasScheme(address) ? std::string(address) : "http://" + std::string(address);
}

std::optional<std::string> LinkToOpen(std::string_view address) {
  if (address.empty()) return std::nullopt;
  const bool control = std::any_of(address.begin(), address.end(), [](char c) {
    // Without the cast, UTF-8 bytes could be negative and count as control characters.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;  // no line breaks, nothing a terminal acts on
  });
  if (control) return std::nullopt;
  std::string link = withDefaultScheme(address);
  // A colon is certain here, since withDefaultScheme has ensured a scheme. Only this copy is
  // lowered; link keeps its case.
  std::string scheme = link.substr(0, link.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https" && scheme != "mailto") return std::nullopt;
  return link;
}

}  // namespace lumagrove
