// SPDX-License-Identifier: GPL-3.0-or-later
// The picture size of real clips, made by ffmpeg at test time, in the
// containers video items come in.
#include "platform/video_probe.h"

#include <gtest/gtest.h>

#include "platform/video_reader.h"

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

// A phone's portrait clip: stored on its side with a rotation in its display
// matrix (kept when remuxed). Its size is the upright one, and the render's
// pictures turn as FFmpeg and the show's player (mpv) turn them: the tag
// "rotate=90" of this FFmpeg is a quarter turn counter-clockwise, so the left
// half (red) of the stored picture goes to the bottom at 90, to the right at
// 180 and to the top at 270.
TEST(VideoReaderTest, APhonesTurnedClipStandsUpright) {
  TempDir dir;
  const std::string stored = (dir / "stored.mp4").string();
  ASSERT_EQ(testing::runProgram({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=red:size=80x80:rate=25",
                                 "-f", "lavfi", "-i", "color=c=blue:size=80x80:rate=25", "-filter_complex",
                                 "hstack", "-frames:v", "2", "-pix_fmt", "yuv420p", stored}),
            0);
  struct Case {
    int degrees;
    QSize upright;
    QPoint red, blue;  // in the upright picture
  };
  const Case cases[] = {
      {0, {160, 80}, {40, 40}, {120, 40}},
      {90, {80, 160}, {40, 120}, {40, 40}},
      {180, {160, 80}, {120, 40}, {40, 40}},
      {270, {80, 160}, {40, 40}, {40, 120}},
  };
  for (const Case& c : cases) {
    const std::string turned = (dir / ("turned" + std::to_string(c.degrees) + ".mp4")).string();
    ASSERT_EQ(testing::runProgram({"ffmpeg", "-v", "error", "-y", "-i", stored, "-c", "copy", "-metadata:s:v:0",
                                   "rotate=" + std::to_string(c.degrees), turned}),
              0);
    EXPECT_EQ(ProbeVideoSize(turned), c.upright) << c.degrees;
    VideoReader reader(turned);
    for (const QSize size : {c.upright, c.upright / 2}) {
      QImage picture;
      int64_t timeUs = 0;
      ASSERT_TRUE(reader.next(size, picture, timeUs)) << c.degrees;
      ASSERT_EQ(picture.size(), size) << c.degrees;
      const int scale = c.upright.width() / size.width();
      EXPECT_GT(qRed(picture.pixel(c.red / scale)), 200) << c.degrees << " at " << size.width();
      EXPECT_GT(qBlue(picture.pixel(c.blue / scale)), 200) << c.degrees << " at " << size.width();
    }
  }
}

// A clip of pure red in each colour matrix and range, decoded for a render at
// its own size (libyuv) and scaled (the scaler): red comes out red, as the
// show's player shows it, whichever matrix the clip was made with.
TEST(VideoReaderTest, ColoursFollowTheClipsMatrixAndRange) {
  TempDir dir;
  struct Case {
    const char* file;
    const char* size;
    std::vector<std::string> tags;  // how the clip is encoded and tagged
  };
  const Case cases[] = {
      {"hd709.mp4", "1280x720", {"-vf", "scale=out_color_matrix=bt709", "-colorspace", "bt709"}},
      {"sd601.mp4", "320x240", {"-vf", "scale=out_color_matrix=bt601", "-colorspace", "smpte170m"}},
      {"hd_untagged.mp4", "1280x720", {"-vf", "scale=out_color_matrix=bt709"}},  // HD: taken for BT.709
      {"full709.mp4", "640x360",
       {"-vf", "scale=out_color_matrix=bt709:out_range=full", "-colorspace", "bt709", "-color_range", "pc"}},
  };
  for (const Case& c : cases) {
    const std::string path = (dir / c.file).string();
    std::vector<std::string> command{"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                     std::string("color=c=red:size=") + c.size + ":rate=25", "-frames:v", "2",
                                     "-pix_fmt", "yuv420p"};
    command.insert(command.end(), c.tags.begin(), c.tags.end());
    command.push_back(path);
    ASSERT_EQ(testing::runProgram(command), 0) << c.file;
    VideoReader reader(path);
    const QSize own = QSize(QString(c.size).section('x', 0, 0).toInt(), QString(c.size).section('x', 1, 1).toInt());
    for (const QSize size : {own, own / 2}) {
      QImage picture;
      int64_t timeUs = 0;
      ASSERT_TRUE(reader.next(size, picture, timeUs)) << c.file;
      const QRgb middle = picture.pixel(size.width() / 2, size.height() / 2);
      EXPECT_GE(qRed(middle), 245) << c.file << " at " << size.width() << ": " << std::hex << middle;
      EXPECT_LE(qGreen(middle), 10) << c.file << " at " << size.width() << ": " << std::hex << middle;
      EXPECT_LE(qBlue(middle), 10) << c.file << " at " << size.width() << ": " << std::hex << middle;
    }
  }
}

}  // namespace
}  // namespace lumagrove
