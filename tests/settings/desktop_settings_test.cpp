// The desktop setting that asks for a password, read from the store's own
// key in every form the file may hold it.
#include "settings/desktop_settings.h"

#include <gtest/gtest.h>

#include "files.h"
#include "settings/file_registry_store.h"

namespace lumagrove {
namespace {

TEST(DesktopSettingsTest, ScreenSaveUsePasswordOnlyForANonzeroNumber) {
  struct Case {
    const char* name;
    std::string lines;  // of the desktop key
    bool asks;
  } cases[] = {
      {"one", "\"ScreenSaveUsePassword\"=dword:00000001\n", true},
      {"any nonzero", "\"ScreenSaveUsePassword\"=dword:ffffffff\n", true},
      {"zero", "\"ScreenSaveUsePassword\"=dword:00000000\n", false},
      {"a string", "\"ScreenSaveUsePassword\"=\"1\"\n", false},
      {"missing value", "\"Other\"=dword:00000001\n", false},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    testing::writeText(dir / "user.reg", "Windows Registry Editor Version 5.00\n\n"
                                         "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n" +
                                             c.lines);
    FileRegistryStore store((dir / "user.reg").string());
    EXPECT_EQ(ScreenSaveUsePassword(store), c.asks) << c.name;
  }
  testing::TempDir dir;
  FileRegistryStore none((dir / "user.reg").string());
  EXPECT_FALSE(ScreenSaveUsePassword(none)) << "no file";
  testing::writeText(dir / "damaged.reg", "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Control");
  FileRegistryStore damaged((dir / "damaged.reg").string());
  EXPECT_FALSE(ScreenSaveUsePassword(damaged)) << "a damaged file";
}

}  // namespace
}  // namespace lumagrove
