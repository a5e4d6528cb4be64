// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the package's links with the desktop's opener (xdg-open), run
// without a shell, by the one rule of package/link_rule.h. A link that is
// not opened, or an opener that cannot be started, is passed over in
// silence: nothing is shown.
#pragma once

#include <string>

#include "package/link_rule.h"

namespace lumagrove {

// Opens the link `address` (text) and waits for the opener. Returns whether
// the opener was started.
bool OpenLink(const std::string& address);

// The same without waiting: for the links of the configuration panel, the
// About window and the exit banner, whose windows stay responsive.
bool OpenLinkNoWait(const std::string& address);

}  // namespace lumagrove
