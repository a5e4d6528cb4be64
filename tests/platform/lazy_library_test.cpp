// SPDX-License-Identifier: GPL-3.0-or-later
// The media libraries are opened at the first call of one of their
// functions, not when the program starts. Its own test program, so that no
// other test has opened them before.
#include "platform/lazy_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/media_player.h"
#include "platform/video_probe.h"
#include "slideshow/picture_loader.h"

namespace lumagrove {
namespace {

// Whether a file whose path contains `name` is mapped into this process.
bool mapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find(name) != std::string::npos;
}

TEST(LazyLibraryTest, EachMediaLibraryOpensAtTheFirstCallOfOneOfItsFunctions) {
  for (const char* library : {"/libmpv.so", "/libfluidsynth.so", "/libavformat.so", "/libavutil.so"}) {
    EXPECT_FALSE(mapped(library)) << library << " was opened at the start";
  }
  EXPECT_THROW(ProbeVideoSize("/nonexistent/clip.mp4"), MediaError);
  EXPECT_TRUE(mapped("/libavformat.so"));
  EXPECT_FALSE(mapped("/libmpv.so"));

  ::setenv("LUMAGROVE_AUDIO_OUTPUT", "null", 1);
  auto player = makeMediaPlayer("lazy");
  player->setFileName("/nonexistent/tune.ogg");
  EXPECT_THROW(player->open(), MediaError);
  EXPECT_TRUE(mapped("/libmpv.so"));
}

TEST(LazyLibraryTest, LibheifOpensAtTheFirstHeifPictureAndNotWithTheOthers) {
  EXPECT_FALSE(mapped("/libheif.so"));
  openMediaLibraries();
  EXPECT_FALSE(mapped("/libheif.so")) << "a show without HEIF pictures never needs it";
  const std::string heic = std::string(LUMAGROVE_PICTURE_FIXTURES) + "/upright.heic";
  EXPECT_EQ(LoadPicture(heic, ".heic").image.size(), QSize(24, 16));
  EXPECT_TRUE(mapped("/libheif.so"));
}

TEST(LazyLibraryTest, AShowOpensThemAllAtOnce) {
  openMediaLibraries();
  for (const char* library : {"/libmpv.so", "/libfluidsynth.so", "/libavformat.so", "/libavutil.so"}) {
    EXPECT_TRUE(mapped(library)) << library;
  }
}

TEST(LazyLibraryTest, ALibraryThatCannotBeOpenedFailsItsCallsWithItsName) {
  LazyLibrary missing("liblumagrove-missing.so.7");
  try {
    missing.symbol("lumagrove_nothing");
    FAIL() << "a function of a missing library was found";
  } catch (const MediaError& error) {
    EXPECT_NE(std::string(error.what()).find("liblumagrove-missing.so.7 cannot be opened"), std::string::npos)
        << error.what();
  }
  LazyLibrary c("libc.so.6");
  EXPECT_NE(c.symbol("strlen"), nullptr);
  EXPECT_THROW(c.symbol("lumagrove_nothing"), MediaError);
}

}  // namespace
}  // namespace lumagrove
