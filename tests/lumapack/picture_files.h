// SPDX-License-Identifier: GPL-3.0-or-later
// Real pictures for the builder's tests: a build decodes every picture it packs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace lumagrove::testing {

// A small picture of one colour (from `seed`), `width` x 8, in `format`, as
// Qt writes it ("jpg", "png", "tiff", "bmp", "webp").
std::vector<uint8_t> pictureBytes(const char* format, int seed, int width = 12);
// A GIF of one 1 x 1 frame (Qt writes none).
std::vector<uint8_t> tinyGif();
// The WebP, HEIC and AVIF pictures of the picture loader's tests
// (tests/slideshow/fixtures).
std::filesystem::path phonePicture(const char* name);

}  // namespace lumagrove::testing
