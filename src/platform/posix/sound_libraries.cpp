// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound_libraries.h"

#include <dlfcn.h>

#include <cstdlib>

namespace lumagrove {
namespace {

// ALSA's error handler: its messages go nowhere.
extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

}  // namespace

void QuietSoundLibraries() {
  ::setenv("PIPEWIRE_DEBUG", "0", 0);
  // ALSA comes with the players' libraries, when they are loaded at all.
  if (void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD)) {
    if (auto set = reinterpret_cast<int (*)(AlsaErrorHandler)>(::dlsym(alsa, "snd_lib_error_set_handler"))) {
      set(ignoreAlsaError);
    }
    ::dlclose(alsa);
  }
}

}  // namespace lumagrove
