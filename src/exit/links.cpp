// SPDX-License-Identifier: GPL-3.0-or-later
#include "exit/links.h"

#include "platform/run_and_wait.h"

namespace lumagrove {

// Starts xdg-open only when LinkToOpen yields a link; a result of -1 counts as not started, and
// other exit codes as opened.
bool OpenLink(const std::string& address) {
  const auto link = LinkToOpen(address);
  return link && RunAndWait({"xdg-open", *link}) != -1;
}

bool OpenLinkNoWait(const std::string& address) {
  const auto link = LinkToOpen(address);
  return link && RunDetached({"xdg-open", *link});
}

}  // namespace lumagrove
