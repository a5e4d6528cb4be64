// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a melody while the show runs: copying a 5 MB MP3 out of the
// package and handing it to the player, as the music does between items.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "package/byte_source.h"
#include "package/package_reader.h"
#include "package/package_writer.h"
#include "platform/media_player.h"
#include "sound/music.h"

using namespace lumagrove;

namespace {

std::filesystem::path folder() {
  static const std::filesystem::path path = [] {
    auto p = std::filesystem::temp_directory_path() / ("sound-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return path;
}

// A package whose one melody is a 5 MB MP3, stored compressed as lumapack does.
std::string makePackageWithMelody() {
  const auto mp3 = folder() / "long.mp3";
  const std::string make = "ffmpeg -v error -y -f lavfi -i sine=f=440:d=320 -b:a 128k " + mp3.string();
  if (std::system(make.c_str()) != 0) std::abort();
  PackagePlan plan;
  plan.strings[kTitle] = "Bench";
  MelodyRecord melody;
  melody.Extension = ".mp3";
  plan.melodies.emplace_back(melody, StoredInput{mp3, true});
  const auto engine = folder() / "engine", program = folder() / "saver";
  std::ofstream(engine) << "engine";
  buildProgram(engine, plan, program);
  return program.string();
}

const std::string& packageWithMelody() {
  static const std::string program = makePackageWithMelody();
  return program;
}

// What the main thread spends on a melody change, and how long until the
// melody plays.
void BM_LoadMelody(benchmark::State& state) {
  const std::string& program = packageWithMelody();
  FileSource source(program);
  Package package = readPackage(source, false);
  auto player = makeMediaPlayer("music");
  Music music(*player, package, program, PreparePlaylist(package.melodies, {}, false), {});
  double untilPlaying = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    music.LoadMelody(0);
    state.PauseTiming();
    music.waitForCopy();
    QCoreApplication::processEvents();
    untilPlaying += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    player->close();
    state.ResumeTiming();
  }
  state.counters["ms_until_playing"] = untilPlaying / state.iterations();
  state.counters["megabytes"] = std::filesystem::file_size(folder() / "long.mp3") / 1e6;
}
BENCHMARK(BM_LoadMelody)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("LUMAGROVE_AUDIO_OUTPUT", "null", 1);
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove_all(folder());
  return 0;
}
