// SPDX-License-Identifier: GPL-3.0-or-later
// A shared library opened when one of its functions is first called rather
// than when the program starts. The media libraries (mpv, FluidSynth,
// FFmpeg) and the two hundred libraries they bring cost a start some 130 ms,
// which the configuration panel and the preview never use; libheif and its
// decoders serve only HEIF and AVIF pictures.
//
// lumasaver is linked against none of them (see src/platform/CMakeLists.txt):
// for each function it calls, a definition of the same name opens the
// library by its SONAME, finds the function and calls it (LUMAGROVE_FORWARD).
// Other programs link the libraries as usual.
#pragma once

#include <string>

namespace lumagrove {

class LazyLibrary {
 public:
  // Opens the library named `soname` now; a failure is kept for symbol().
  explicit LazyLibrary(const char* soname);
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // The address of the function `name`; throws MediaError when the library
  // could not be opened or does not hold it.
  void* symbol(const char* name) const;

 private:
  std::string soname_;
  void* handle_ = nullptr;
  std::string failure_;
};

// The media libraries, each opened at its first use.
LazyLibrary& mpvLibrary();
LazyLibrary& fluidsynthLibrary();
LazyLibrary& avformatLibrary();
LazyLibrary& avutilLibrary();
// libheif and its decoders, opened at the first HEIF or AVIF picture; not
// by openMediaLibraries(): a show without one never needs them.
LazyLibrary& heifLibrary();

// Opens them all now (in a program linked against them: nothing). A show does
// so on a thread of its own once its first picture is painted, so that
// neither that picture nor its events wait for it; the configuration panel
// and the preview never do. Each library is opened once, whichever thread
// asks first.
void openMediaLibraries();

}  // namespace lumagrove

// Defines the C function `name` taking `params` as one that calls the
// function of that name in the library `library()`, passing on
// `args`. The signature must be the one the library's header declares; the
// compiler refuses any other.
#define LUMAGROVE_FORWARD(library, result, name, params, args)                                           \
  extern "C" result name params {                                                                       \
    static const auto forwarded = reinterpret_cast<decltype(&name)>(library().symbol(#name));          \
    return forwarded args;                                                                              \
  }
