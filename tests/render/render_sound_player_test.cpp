// SPDX-License-Identifier: GPL-3.0-or-later
// The render's sound player decodes a melody only as far as the render
// needs it: a long melody in a short render ends a second after the render
// does, in one that runs for its items it plays to its end.
#include <gtest/gtest.h>

#include <optional>

#include "audio.h"
#include "files.h"
#include "render/render_players.h"

namespace lumagrove {
namespace {

// When the melody's end is told, played from `startAt` in a render ending
// at `renderEnd`.
Micros endOfMelody(const std::string& file, Micros startAt, std::optional<Micros> renderEnd) {
  VirtualClock clock;
  SoundMix mix;
  RenderSoundPlayer player(clock, mix, renderEnd);
  std::optional<Micros> ended;
  player.OnNotify = [&](MediaPlayer&) { ended = clock.now(); };
  clock.schedule(startAt, [&] {
    player.setFileName(file);
    player.open();
    player.play();
  });
  while (!ended && clock.runNext(Micros{3600} * 1000000)) {
  }
  return ended.value_or(-1);
}

TEST(RenderSoundPlayerTest, AMelodyIsDecodedAsFarAsTheRenderNeedsIt) {
  testing::TempDir dir;
  const std::string file = (dir / "long.mid").string();
  testing::writeMidi(file, std::vector<int>(24, 60), 0.5);  // twelve seconds of notes
  struct Case {
    const char* name;
    Micros startAt;
    std::optional<Micros> renderEnd;
    double endSeconds;
  };
  const Case cases[] = {
      {"a render of two seconds", 0, 2'000'000, 3.0},
      {"started late in a render of five", 4'000'000, 5'000'000, 6.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(static_cast<double>(endOfMelody(file, c.startAt, c.renderEnd)) / 1e6, c.endSeconds, 0.01);
  }
  const double whole = static_cast<double>(endOfMelody(file, 0, std::nullopt)) / 1e6;
  EXPECT_GT(whole, 11.9);
  EXPECT_LT(whole, 12.0 + 3.1);
}

}  // namespace
}  // namespace lumagrove
