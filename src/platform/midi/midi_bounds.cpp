// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/midi/midi_bounds.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace lumagrove {
namespace {

constexpr uint32_t kHeaderId = 0x4d546864;  // "MThd"
constexpr uint32_t kTrackId = 0x4d54726b;   // "MTrk"
constexpr uint8_t kMetaStatus = 0xff;
constexpr uint8_t kEndOfTrack = 0x2f;
constexpr uint8_t kSetTempo = 0x51;
constexpr double kDefaultTempo = 500'000;  // microseconds a quarter note until the file sets one

// Data bytes after the status of each channel message, from note-off (0x8n)
// to pitch bend (0xEn).
constexpr int kChannelDataBytes[] = {2, 2, 2, 2, 1, 1, 2};

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  std::size_t at() const { return at_; }
  uint8_t peek() const {
    need(1);
    return bytes_[at_];
  }
  uint8_t byte() {
    const uint8_t value = peek();
    ++at_;
    return value;
  }
  uint32_t bigEndian(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | byte();
    return value;
  }
  // A delta time or a length: seven bits a byte, four bytes at most.
  uint32_t variableLength() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t part = byte();
      value = value << 7 | (part & 0x7f);
      if (!(part & 0x80)) return value;
    }
    throw MidiStructureError("a variable-length number of more than four bytes");
  }
  // Data that must be present.
  void skipData(uint64_t count) {
    need(count);
    at_ += count;
  }
  // The rest of a chunk, which may claim more than the file holds.
  void skipTo(uint64_t end) { at_ = static_cast<std::size_t>(std::min<uint64_t>(end, bytes_.size())); }

 private:
  void need(uint64_t count) const {
    if (count > bytes_.size() - at_) throw MidiStructureError("the file ends inside an event or chunk");
  }

  std::span<const uint8_t> bytes_;
  std::size_t at_ = 0;
};

struct Header {
  uint32_t tracks = 0;
  uint32_t division = 0;  // ticks a quarter note
};

Header readHeader(ByteReader& in) {
  if (in.bigEndian(4) != kHeaderId) throw MidiStructureError("no MThd header");
  if (in.bigEndian(4) != 6) throw MidiStructureError("a header that is not six bytes long");
  if (in.bigEndian(2) > 2) throw MidiStructureError("a format other than 0, 1 or 2");
  Header header;
  header.tracks = in.bigEndian(2);
  header.division = in.bigEndian(2);
  if (header.division & 0x8000) throw MidiStructureError("SMPTE time, which the synthesizer does not play");
  if (header.division == 0) throw MidiStructureError("no ticks in a quarter note");
  return header;
}

struct TimedEvent {
  uint64_t tick = 0;
  bool setsTempo = false;
  uint32_t tempo = 0;  // when it sets one: microseconds a quarter note from this tick on
};

// The events of every track, counted up to a number.
class EventList {
 public:
  explicit EventList(int64_t countUpTo) : countUpTo_(countUpTo) {}
  void add(uint64_t tick) { events_.push_back({tick}); }
  void addTempo(uint64_t tick, uint32_t tempo) { events_.push_back({tick, true, tempo}); }
  bool full() const { return static_cast<int64_t>(events_.size()) > countUpTo_; }
  std::vector<TimedEvent>& events() { return events_; }

 private:
  int64_t countUpTo_;
  std::vector<TimedEvent> events_;
};

void readMetaEvent(ByteReader& in, uint64_t tick, EventList& out, bool& trackEnded) {
  const uint8_t type = in.byte();
  const uint32_t length = in.variableLength();
  if (type == kSetTempo && length == 3) {
    out.addTempo(tick, in.bigEndian(3));
    return;
  }
  in.skipData(length);
  out.add(tick);
  trackEnded = type == kEndOfTrack;
}

// One event after its delta time; the running status is the last status
// byte read, whatever its kind.
void readEvent(ByteReader& in, uint64_t tick, uint8_t& runningStatus, EventList& out, bool& trackEnded) {
  if (in.peek() & 0x80) runningStatus = in.byte();
  if (!(runningStatus & 0x80)) throw MidiStructureError("a data byte where an event should start");
  if (runningStatus == kMetaStatus) return readMetaEvent(in, tick, out, trackEnded);
  if (runningStatus == 0xf0 || runningStatus == 0xf7) {
    in.skipData(in.variableLength());
  } else if (runningStatus < 0xf0) {
    in.skipData(kChannelDataBytes[(runningStatus >> 4) - 8]);
  } else {
    throw MidiStructureError("a system message, which a file cannot hold");
  }
  out.add(tick);
}

void readTrack(ByteReader& in, EventList& out) {
  const uint32_t length = in.bigEndian(4);
  const uint64_t end = in.at() + uint64_t{length};
  uint64_t tick = 0;
  uint8_t runningStatus = 0;
  bool ended = false;
  while (!ended && in.at() < end && !out.full()) {
    tick += in.variableLength();
    readEvent(in, tick, runningStatus, out, ended);
  }
  // An event may run past the length the chunk claims: the next chunk
  // starts after it, as the synthesizer reads it.
  if (in.at() < end) in.skipTo(end);
}

// Chunks other than tracks are skipped; their names are letters.
void findTrack(ByteReader& in) {
  for (uint32_t id = in.bigEndian(4); id != kTrackId; id = in.bigEndian(4)) {
    for (int shift = 0; shift < 32; shift += 8) {
      if ((id >> shift) & 0x80) throw MidiStructureError("a chunk whose name is not text");
    }
    const uint32_t length = in.bigEndian(4);
    in.skipData(length);
  }
}

// When each event plays, in microseconds from the start: a change of tempo
// holds from its tick on, in every track.
std::vector<double> playTimes(const std::vector<TimedEvent>& sorted, uint32_t division) {
  std::vector<double> times;
  times.reserve(sorted.size());
  double microsPerTick = kDefaultTempo / division, segmentStart = 0;
  uint64_t segmentTick = 0;
  for (const TimedEvent& event : sorted) {
    const double time = segmentStart + static_cast<double>(event.tick - segmentTick) * microsPerTick;
    times.push_back(time);
    if (!event.setsTempo) continue;
    segmentStart = time;
    segmentTick = event.tick;
    microsPerTick = static_cast<double>(event.tempo) / division;
  }
  return times;
}

int64_t mostAtOneTick(const std::vector<TimedEvent>& sorted) {
  int64_t most = 0, run = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    run = i > 0 && sorted[i].tick == sorted[i - 1].tick ? run + 1 : 1;
    most = std::max(most, run);
  }
  return most;
}

int64_t mostInOneBurst(const std::vector<double>& times) {
  int64_t most = 0;
  std::size_t first = 0;
  for (std::size_t last = 0; last < times.size(); ++last) {
    while (times[last] - times[first] >= kMidiBurstMicros) ++first;
    most = std::max(most, static_cast<int64_t>(last - first + 1));
  }
  return most;
}

}  // namespace

std::span<const uint8_t> StandardMidiBytes(std::span<const uint8_t> file) {
  const auto tagAt = [&](std::size_t at, std::string_view tag) {
    return at + 4 <= file.size() && std::equal(tag.begin(), tag.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
  };
  if (!tagAt(0, "RIFF")) return file;
  if (!tagAt(8, "RMID")) throw MidiStructureError("a RIFF file that holds no MIDI melody");
  // Chunks after the form type: a tag, a little-endian size, the bytes and a
  // pad byte to an even size.
  for (std::size_t at = 12; at + 8 <= file.size();) {
    const uint64_t size = uint64_t{file[at + 4]} | uint64_t{file[at + 5]} << 8 | uint64_t{file[at + 6]} << 16 |
                          uint64_t{file[at + 7]} << 24;
    if (size > file.size() - at - 8) break;
    if (tagAt(at, "data")) return file.subspan(at + 8, static_cast<std::size_t>(size));
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
  }
  throw MidiStructureError("a RIFF MIDI file without its melody");
}

MidiLoad MeasureMidiLoad(std::span<const uint8_t> file, int64_t countUpTo) {
  ByteReader in(file);
  const Header header = readHeader(in);
  EventList list(countUpTo);
  for (uint32_t track = 0; track < header.tracks && !list.full(); ++track) {
    findTrack(in);
    readTrack(in, list);
  }
  std::vector<TimedEvent>& events = list.events();
  std::stable_sort(events.begin(), events.end(),
                   [](const TimedEvent& a, const TimedEvent& b) { return a.tick < b.tick; });
  MidiLoad load;
  load.events = static_cast<int64_t>(events.size());
  load.mostAtOneTick = mostAtOneTick(events);
  load.mostInOneBurst = mostInOneBurst(playTimes(events, header.division));
  return load;
}

std::optional<std::string> MidiBoundPassed(const MidiLoad& load, const MidiBounds& bounds) {
  struct Bound {
    const char* what;
    int64_t MidiLoad::*count;
    int64_t MidiBounds::*most;
  };
  static constexpr Bound kBoundsChecked[] = {
      {"events", &MidiLoad::events, &MidiBounds::events},
      {"events within a tenth of a second of play", &MidiLoad::mostInOneBurst, &MidiBounds::eventsInOneBurst},
  };
  for (const Bound& bound : kBoundsChecked) {
    if (load.*bound.count > bounds.*bound.most) {
      return "more than " + std::to_string(bounds.*bound.most) + " " + bound.what;
    }
  }
  return std::nullopt;
}

}  // namespace lumagrove
