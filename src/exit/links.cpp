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

bool OpenLink(const std::string& address) {
  if (!isOpenableLink(address)) return false;
  return RunAndWait({"xdg-open", address}, "Screen Saver") != -1;
}

}  // namespace lumagrove
