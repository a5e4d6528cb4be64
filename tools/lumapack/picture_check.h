// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture of a build decoded before it is packed, by the show's own
// readers (picture_decoder.h): a picture they refuse (random bytes named
// .jpg, a file cut short) is never packed without a word.
#pragma once

#include <filesystem>
#include <ostream>

#include "package/package_writer.h"

namespace lumagrove::lumapack {

enum class UnreadablePictures {
  LeaveOut,  // a folder's: each unreadable item is named as skipped and left out
  Refuse,    // a manifest's: the build stops and names every unreadable picture
};

// Decodes the pictures of `plan`: its picture and GIF items, background,
// logo, exit banner and masks. An unreadable item is left out of `plan` or
// refused, as `unreadable` says; any other unreadable picture is refused
// (std::runtime_error naming `manifest`, each field and file and the
// reader's reason). When the decoder cannot be started at all, the build
// goes on and a warning on `errors` says that the pictures were not decoded.
void CheckPictures(PackagePlan& plan, UnreadablePictures unreadable, const std::filesystem::path& manifest,
                   std::ostream& errors);

}  // namespace lumagrove::lumapack
