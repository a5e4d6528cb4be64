// SPDX-License-Identifier: GPL-3.0-or-later
// The render's sound mix: sounds placed at their start, cut where a player
// stops them, added up and clipped, taken in order.
#include "render/sound_mix.h"

#include <gtest/gtest.h>

#include <memory>

namespace lumagrove {
namespace {

std::shared_ptr<const StereoSamples> constant(float value, int frames) {
  return std::make_shared<const StereoSamples>(static_cast<std::size_t>(frames) * 2, value);
}

// The left channel of `samples`, one value per frame.
std::vector<float> left(const StereoSamples& samples) {
  std::vector<float> out;
  for (std::size_t i = 0; i < samples.size(); i += 2) out.push_back(samples[i]);
  return out;
}

TEST(SoundMixTest, SoundsAddUpAtTheirPlacesAndAreCutWhereStopped) {
  SoundMix mix;
  mix.place(constant(0.25f, 4), 2);
  const uint64_t second = mix.place(constant(0.5f, 10), 4);
  mix.cut(second, 7);
  EXPECT_EQ(left(mix.take(5)), (std::vector<float>{0, 0, 0.25f, 0.25f, 0.75f}));
  EXPECT_EQ(left(mix.take(9)), (std::vector<float>{0.75f, 0.5f, 0, 0}));
  EXPECT_EQ(mix.taken(), 9);
}

TEST(SoundMixTest, TheSumIsClippedAndACutBeforeTheStartSilencesTheSound) {
  SoundMix mix;
  mix.place(constant(0.75f, 3), 0);
  mix.place(constant(0.75f, 3), 0);
  const uint64_t never = mix.place(constant(0.5f, 3), 5);
  mix.cut(never, 2);
  EXPECT_EQ(left(mix.take(8)), (std::vector<float>{1, 1, 1, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace lumagrove
