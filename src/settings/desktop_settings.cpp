#include "settings/desktop_settings.h"

namespace lumagrove {

bool ScreenSaveUsePassword(RegistryStore& store) {
  try {
    const auto key = store.openKey(kDesktopKey, false);
    if (!key || key->valueType("ScreenSaveUsePassword") != ValueType::Number) return false;
    return key->readNumber("ScreenSaveUsePassword") != 0;
  } catch (const RegistryError&) {
    return false;
  }
}

}  // namespace lumagrove
