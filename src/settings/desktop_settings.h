// SPDX-License-Identifier: GPL-3.0-or-later
// The user's desktop settings that the show follows, in their own key of the
// settings store: [HKEY_CURRENT_USER\Control Panel\Desktop].
#pragma once

#include <ostream>

#include "settings/registry_store.h"

namespace lumagrove {

inline constexpr const char* kDesktopKey = "Control Panel\\Desktop";

// Whether a show started with /s asks for the user's password before it
// ends: "ScreenSaveUsePassword" is nonzero, as a number or a number written
// as a string. The Desktop key is read on its own, so that damage elsewhere
// in the store never switches the question off; when the key itself cannot
// be read, or the value is neither form, the password is asked for (and
// `errors` says why). No store, no key or no value: not asked.
bool ScreenSaveUsePassword(RegistryStore& store, std::ostream& errors);

}  // namespace lumagrove
