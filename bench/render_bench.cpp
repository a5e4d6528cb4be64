// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of `lumapack render` timed apart, on a package given:
//   render_bench show PACKAGE [--seconds S] [--size WxH]
//       the show drawn on the virtual clock, the frames and sound dropped
//       (the render without encoding);
//   render_bench record PACKAGE DIR [--seconds S] [--size WxH]
//       the same frames and sound written to DIR (untimed), for
//   render_bench encode DIR [--preset P]
//       the recorded frames and sound encoded (the encoding alone).
// Each timed mode prints "MODE: N frames, V s of video in W s: X x real time".
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/media_writer.h"
#include "render/background_writer.h"
#include "render/render_show.h"

using namespace lumagrove;

namespace {

struct Options {
  std::string mode, package, dir, preset = "veryfast";
  QSize size{1920, 1080};
  int fps = 30;
  std::optional<double> seconds;
};

Options parse(int argc, char** argv) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--seconds" && i + 1 < args.size()) {
      o.seconds = std::stod(args[++i]);
    } else if (args[i] == "--preset" && i + 1 < args.size()) {
      o.preset = args[++i];
    } else if (args[i] == "--size" && i + 1 < args.size()) {
      const std::string s = args[++i];
      o.size = QSize(std::stoi(s.substr(0, s.find('x'))), std::stoi(s.substr(s.find('x') + 1)));
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.empty()) {
    std::fprintf(stderr, "usage: render_bench show PACKAGE | record PACKAGE DIR | encode DIR [options]\n");
    std::exit(2);
  }
  o.mode = positional[0];
  if (o.mode == "encode" && positional.size() == 2) {
    o.dir = positional[1];
  } else if (o.mode == "show" && positional.size() == 2) {
    o.package = positional[1];
  } else if (o.mode == "record" && positional.size() == 3) {
    o.package = positional[1];
    o.dir = positional[2];
  } else {
    std::fprintf(stderr, "render_bench: wrong arguments for %s\n", o.mode.c_str());
    std::exit(2);
  }
  return o;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* mode, int64_t frames, int fps, double wall) {
  const double video = static_cast<double>(frames) / fps;
  std::printf("%s: %lld frames, %.2f s of video in %.2f s: %.2f x real time\n", mode, static_cast<long long>(frames),
              video, wall, video / wall);
}

// The recording: one line per call in DIR/frames.txt ("COUNT CHANGED"),
// the changed pictures one after another in DIR/frames.raw, the sound in
// DIR/sound.raw, the size and rate in DIR/size.txt.
int record(const Options& o, bool keep) {
  std::ofstream index, pictures, sound;
  if (keep) {
    index.open(o.dir + "/frames.txt");
    pictures.open(o.dir + "/frames.raw", std::ios::binary);
    sound.open(o.dir + "/sound.raw", std::ios::binary);
    std::ofstream(o.dir + "/size.txt") << o.size.width() << " " << o.size.height() << " " << o.fps << "\n";
  }
  RenderOutput output;
  output.pictures = [&](const QImage& picture, int64_t count, bool changed) {
    if (!keep) return;
    index << count << " " << (changed ? 1 : 0) << "\n";
    if (changed) pictures.write(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
  };
  output.sound = [&](const StereoSamples& samples) {
    if (keep) sound.write(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float));
  };
  RenderRequest request;
  request.packageFile = o.package;
  request.size = o.size;
  request.fps = o.fps;
  request.seconds = o.seconds;
  request.seed = 1;
  const auto start = std::chrono::steady_clock::now();
  RenderShow show(request, output);
  const RenderSummary summary = show.run({});
  if (!keep) report("render without encoding", summary.frames, o.fps, secondsSince(start));
  return 0;
}

int encode(const Options& o) {
  int width = 0, height = 0, fps = 0;
  std::ifstream(o.dir + "/size.txt") >> width >> height >> fps;
  std::ifstream index(o.dir + "/frames.txt");
  std::ifstream pictures(o.dir + "/frames.raw", std::ios::binary);
  std::ifstream soundFile(o.dir + "/sound.raw", std::ios::binary);
  WriterSettings settings{o.dir + "/encoded.mp4", VideoContainer::Mp4, QSize(width, height), fps, -1, o.preset, true};
  const auto start = std::chrono::steady_clock::now();
  MediaWriter writer(settings);
  int64_t frames = 0;
  {
    BackgroundWriter background(writer, BackgroundWriter::DepthFor(QSize(width, height)));
    QImage picture(width, height, QImage::Format_ARGB32);
    const int64_t samplesPerFrame = 2 * 48000 / fps;
    int64_t count = 0;
    int changed = 0;
    while (index >> count >> changed) {
      if (changed) {
        QImage next(width, height, QImage::Format_ARGB32);
        pictures.read(reinterpret_cast<char*>(next.bits()), next.sizeInBytes());
        picture = next;
      }
      background.pictures(picture, count, changed != 0);
      StereoSamples sound(static_cast<std::size_t>(count * samplesPerFrame));
      soundFile.read(reinterpret_cast<char*>(sound.data()), static_cast<std::streamsize>(sound.size() * sizeof(float)));
      sound.resize(static_cast<std::size_t>(soundFile.gcount()) / sizeof(float) / 2 * 2);
      if (!sound.empty()) background.sound(std::move(sound));
      frames += count;
    }
    background.finish();
  }
  report("encoding alone", frames, fps, secondsSince(start));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = parse(argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication application(argc, argv);
  if (o.mode == "show") return record(o, false);
  if (o.mode == "record") return record(o, true);
  return encode(o);
}
