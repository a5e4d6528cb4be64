// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop setting that asks for a password, read from the store's own
// key in every form the file may hold it, and never switched off by damage.
#include "settings/desktop_settings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "files.h"
#include "settings/file_registry_store.h"

namespace lumagrove {
namespace {

constexpr const char* kHeader = "Windows Registry Editor Version 5.00\n\n";
constexpr const char* kDesktop = "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n";

TEST(DesktopSettingsTest, ScreenSaveUsePasswordAsksForANonzeroNumberAndWhenInDoubt) {
  struct Case {
    const char* name;
    std::string file;  // the whole store; empty: no file
    bool asks;
    bool saysWhy;
  } cases[] = {
      {"one", std::string(kHeader) + kDesktop + "\"ScreenSaveUsePassword\"=dword:00000001\n", true, false},
      {"any nonzero", std::string(kHeader) + kDesktop + "\"ScreenSaveUsePassword\"=dword:ffffffff\n", true, false},
      {"zero", std::string(kHeader) + kDesktop + "\"ScreenSaveUsePassword\"=dword:00000000\n", false, false},
      {"one as a string", std::string(kHeader) + kDesktop + "\"ScreenSaveUsePassword\"=\"1\"\n", true, false},
      {"zero as a string", std::string(kHeader) + kDesktop + "\"ScreenSaveUsePassword\"=\"0\"\n", false, false},
      {"a string that is no number", std::string(kHeader) + kDesktop + "\"ScreenSaveUsePassword\"=\"yes\"\n", true,
       true},
      {"bytes", std::string(kHeader) + kDesktop + "\"ScreenSaveUsePassword\"=hex:01,00\n", true, true},
      {"missing value", std::string(kHeader) + kDesktop + "\"Other\"=dword:00000001\n", false, false},
      {"no desktop key", std::string(kHeader) + "[HKEY_CURRENT_USER\\Software\\X]\n", false, false},
      {"no file", "", false, false},
      // Damage in another key does not switch the question off...
      {"damage elsewhere, before",
       std::string(kHeader) + "[HKEY_CURRENT_USER\\Software\\Lumagrove\\Other]\n\"Seconds\"=dword:xyz\n" + kDesktop +
           "\"ScreenSaveUsePassword\"=dword:00000001\n",
       true, false},
      {"damage elsewhere, after",
       std::string(kHeader) + kDesktop + "\"ScreenSaveUsePassword\"=dword:00000001\n" +
           "[HKEY_CURRENT_USER\\Software\\Lumagrove\\Other]\n\"Seconds\"=what\n[broken",
       true, false},
      {"damage elsewhere, not asked",
       std::string(kHeader) + kDesktop + "\"ScreenSaveUsePassword\"=dword:00000000\n[HKEY_CURRENT_USER\\X]\nnonsense\n",
       false, false},
      // ...and when the key itself cannot be read, it is asked for.
      {"damage in the desktop key", std::string(kHeader) + kDesktop + "\"ScreenSaveUsePassword\"=dword:zz\n", true, true},
      {"not a registry export", std::string("hello\n") + kDesktop + "\"ScreenSaveUsePassword\"=dword:00000000\n", true,
       true},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    if (!c.file.empty()) testing::writeText(dir / "user.reg", c.file);
    FileRegistryStore store((dir / "user.reg").string());
    std::ostringstream errors;
    EXPECT_EQ(ScreenSaveUsePassword(store, errors), c.asks) << c.name;
    EXPECT_EQ(!errors.str().empty(), c.saysWhy) << c.name << ": " << errors.str();
  }
}

}  // namespace
}  // namespace lumagrove
