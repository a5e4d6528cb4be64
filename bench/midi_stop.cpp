// SPDX-License-Identifier: GPL-3.0-or-later
// How long the show waits when it stops a MIDI melody: the file is played
// through the show's media player (LUMAGROVE_AUDIO_OUTPUT chooses the
// device, or null for the player paced without one) and stopped after a
// different time each round; the time each close() took. A file the player
// refuses is timed from open() to the refusal.
// usage: midi_stop FILE [ROUNDS] [STEP_MS]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/media_player.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void serveFor(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The time of one close() after the melody has played `playMs`; negative
// when the file is refused.
double stopAfter(const std::string& file, int playMs) {
  auto player = lumagrove::makeMediaPlayer("music");
  player->setFileName(file);
  const auto opened = Clock::now();
  try {
    player->open();
  } catch (const lumagrove::MediaError& error) {
    std::printf("refused in %.1f ms: %s\n", millisecondsSince(opened), error.what());
    return -1;
  }
  player->play();
  serveFor(playMs);
  const auto stop = Clock::now();
  player->close();
  return millisecondsSince(stop);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: midi_stop FILE [ROUNDS] [STEP_MS]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
  const int step = argc > 3 ? std::atoi(argv[3]) : 37;
  std::vector<double> stops;
  for (int round = 0; round < rounds; ++round) {
    const double took = stopAfter(argv[1], round * step);
    if (took < 0) return 0;
    stops.push_back(took);
    if (std::getenv("MIDI_STOP_EACH")) std::fprintf(stderr, "after %d ms: %.1f ms\n", round * step, took);
  }
  const double first = stops.front();
  std::sort(stops.begin(), stops.end());
  std::printf("close() after 0..%d ms of play, %d rounds: at once %.1f ms, median %.1f ms, longest %.1f ms\n",
              (rounds - 1) * step, rounds, first, stops[stops.size() / 2], stops.back());
  return 0;
}
