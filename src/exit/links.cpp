#include "exit/links.h"

#include <cctype>

#include "platform/run_and_wait.h"

namespace lumagrove {

bool isOpenableLink(const std::string& address) {
  std::string lower;
  for (char c : address.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool scheme = lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("mailto:");
  for (char c : address) {
    if (static_cast<unsigned char>(c) < 0x20) return false;  // no control characters, no line breaks
  }
  return scheme;
}

bool hasScheme(const std::string& address) {
  auto isSchemeChar = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
  if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0]))) return false;
  std::size_t colon = 1;
  while (colon < address.size() && isSchemeChar(static_cast<unsigned char>(address[colon]))) ++colon;
  if (colon >= address.size() || address[colon] != ':') return false;
  return colon + 1 >= address.size() || !std::isdigit(static_cast<unsigned char>(address[colon + 1]));
}

std::string withDefaultScheme(const std::string& address) {
  return hasScheme(address) ? address : "http://" + address;
}

bool OpenLink(const std::string& address) {
  if (!isOpenableLink(address)) return false;
  return RunAndWait({"xdg-open", address}, "Screen Saver") != -1;
}

bool OpenLinkNoWait(const std::string& address) {
  if (!isOpenableLink(address)) return false;
  return RunDetached({"xdg-open", address});
}

}  // namespace lumagrove
