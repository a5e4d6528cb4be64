// SPDX-License-Identifier: GPL-3.0-or-later
// The picture size of real clips, made by ffmpeg at test time, in the
// containers video items come in.
#include "platform/video_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files.h"
#include "platform/media_player.h"
#include "audio.h"

namespace lumagrove {
namespace {

using testing::TempDir;

void makeClip(const std::string& path, const std::string& size, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> command{"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=25",
                                   "-frames:v", "3"};
  command.insert(command.end(), extra.begin(), extra.end());
  command.push_back(path);
  ASSERT_EQ(testing::runProgram(command), 0) << path;
}

TEST(VideoProbeTest, ThePictureSizeOfEachContainer) {
  TempDir dir;
  struct Case {
    const char* file;
    const char* size;
    std::vector<std::string> extra;
    QSize expected;
  };
  const Case cases[] = {
      {"clip.mp4", "320x240", {}, {320, 240}},
      {"clip.webm", "320x240", {}, {320, 240}},
      {"clip.avi", "176x144", {}, {176, 144}},
      // MPEG program streams name no size in their headers: the frames are read.
      {"clip.mpg", "352x288", {}, {352, 288}},
      // Pixels four thirds as wide as high: the picture is shown wider.
      {"wide.mkv", "120x90", {"-vf", "setsar=4/3"}, {160, 90}},
      {"wide.mp4", "120x90", {"-vf", "setsar=4/3"}, {160, 90}},
      // Camcorders', DVDs' and phones' containers, Flash video and a bare MPEG video stream.
      {"clip.ts", "320x240", {}, {320, 240}},
      {"clip.vob", "352x288", {}, {352, 288}},
      {"clip.3gp", "176x144", {}, {176, 144}},
      {"clip.flv", "320x240", {}, {320, 240}},
      {"clip.m2v", "352x288", {}, {352, 288}},
  };
  for (const auto& c : cases) {
    const std::string path = (dir / c.file).string();
    makeClip(path, c.size, c.extra);
    EXPECT_EQ(ProbeVideoSize(path), c.expected) << c.file;
  }
}

TEST(VideoProbeTest, FilesWithoutAPictureAreRefused) {
  TempDir dir;
  testing::writeText(dir / "notes.mp4", "no video in here");
  ASSERT_EQ(testing::runProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=d=0.2", (dir / "tone.ogg").string()}), 0);
  for (const char* file : {"notes.mp4", "tone.ogg", "missing.mp4"}) {
    EXPECT_THROW(ProbeVideoSize((dir / file).string()), MediaError) << file;
  }
}

}  // namespace
}  // namespace lumagrove
