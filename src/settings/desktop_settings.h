// The user's desktop settings that the show follows, in their own key of the
// settings store: [HKEY_CURRENT_USER\Control Panel\Desktop].
#pragma once

#include "settings/registry_store.h"

namespace lumagrove {

inline constexpr const char* kDesktopKey = "Control Panel\\Desktop";

// "ScreenSaveUsePassword", a number: nonzero asks for the user's password
// before a show started with /s ends. Missing, of another type, or a store
// that cannot be read: no password.
bool ScreenSaveUsePassword(RegistryStore& store);

}  // namespace lumagrove
