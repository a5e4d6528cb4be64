// SPDX-License-Identifier: GPL-3.0-or-later
// lumapack-render's side of a build's picture check (picture_decoder.h):
// every picture decoded by the show's readers, a few at once.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "picture_decoder.h"

namespace lumagrove::lumapack {

// Why the show's readers refuse `picture` (without its path); empty when
// they read it. A JPEG is decoded at an eighth of its size: its every
// coefficient is still read, and a truncated or damaged one is refused as
// at full size.
std::string WhyUnreadable(const PictureFile& picture);

// Answers the request on `in` on `out`; returns the exit status.
int AnswerDecodeRequest(std::istream& in, std::ostream& out);

}  // namespace lumagrove::lumapack
