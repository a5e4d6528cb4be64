// SPDX-License-Identifier: GPL-3.0-or-later
// What each MIDI file given asks of the synthesizer, against the bounds a
// melody must stay within: bytes, events, the most events at one tick and
// within one burst of play (all tracks merged).
// usage: midi_load FILE...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/midi/midi_bounds.h"

namespace {

void printBounds(const lumagrove::MidiBounds& bounds) {
  std::printf("%-44s %10ju %10lld %8s %8lld\n", "bounds", bounds.fileBytes, static_cast<long long>(bounds.events),
              "-", static_cast<long long>(bounds.eventsInOneBurst));
}

void printFile(const std::filesystem::path& path, const lumagrove::MidiBounds& bounds) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    const lumagrove::MidiLoad load = lumagrove::MeasureMidiLoad(bytes, bounds.events);
    const auto passed = lumagrove::MidiBoundPassed(load, bounds);
    std::printf("%-44s %10zu %10lld %8lld %8lld  %s\n", path.filename().c_str(), bytes.size(),
                static_cast<long long>(load.events), static_cast<long long>(load.mostAtOneTick),
                static_cast<long long>(load.mostInOneBurst), passed ? passed->c_str() : "within");
  } catch (const lumagrove::MidiStructureError& error) {
    std::printf("%-44s %10zu  not a melody: %s\n", path.filename().c_str(), bytes.size(), error.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("%-44s %10s %10s %8s %8s\n", "file", "bytes", "events", "at tick", "in burst");
  printBounds(lumagrove::kMidiBounds);
  for (int i = 1; i < argc; ++i) printFile(argv[i], lumagrove::kMidiBounds);
  return 0;
}
