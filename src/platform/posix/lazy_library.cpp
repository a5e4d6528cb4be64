// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lazy_library.h"

#include <dlfcn.h>

#include "platform/media_player.h"

namespace lumagrove {

// Opens a shared library once and hands out its functions by name; a failed open is only
// remembered here, and symbol() throws it as a MediaError.
LazyLibrary::LazyLibrary(const char* soname) : soname_(soname) {
  handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) failure_ = ::dlerror();
}

void* LazyLibrary::symbol(const char* name) const {
  if (!handle_) throw MediaError(soname_ + " cannot be opened: " + failure_);
  ::dlerror();
  void* address = ::dlsym(handle_, name);
  if (!address) throw MediaError(soname_ + " has no " + name);
  return address;
}

// Called for the opening alone, so the returned references are dropped.
void openMediaLibraries() {
  mpvLibrary();
  fluidsynthLibrary();
  avformatLibrary();
  avutilLibrary();
}

}  // namespace lumagrove
