#include <gtest/gtest.h>
#include <vector>
#include "platform/mixer.hpp"

namespace {
std::shared_ptr<plat::PcmSound> constant(float v, int samples) {
  auto p = std::make_shared<plat::PcmSound>();
  p->samples.assign(static_cast<size_t>(samples), v);
  return p;
}
}  // namespace

TEST(Mixer, LoudSumsSaturateInsteadOfWrapping) {
  plat::Mixer m;
  m.add("a", constant(0.8f, 1000));
  m.add("neg", constant(-0.9f, 1000));
  m.play("a", 0, 1, 1);
  m.play("a", 0, 1, 1.5);  // volume above 1
  std::vector<std::int16_t> out(100);
  m.mix(out.data(), 100);
  for (auto s : out) EXPECT_EQ(s, 32767);

  plat::Mixer n;
  n.add("neg", constant(-0.9f, 1000));
  n.play("neg", 0, 1, 3);
  n.mix(out.data(), 100);
  for (auto s : out) EXPECT_EQ(s, -32767);
}

TEST(Mixer, LoopsPositionsAndStop) {
  plat::Mixer m;
  // 441 samples = 10 ms at 44.1 kHz.
  auto ramp = std::make_shared<plat::PcmSound>();
  for (int i = 0; i < 441; ++i) ramp->samples.push_back(0.001f * i);
  m.add("ramp", ramp);
  auto ch = m.play("ramp", 5, 3, 1);  // from 5 ms, three rounds of 5 ms
  EXPECT_NEAR(ch->position(), 5, 0.03);
  std::vector<std::int16_t> out(441 * 4);
  m.mix(out.data(), 300);  // 221 samples in round one, 79 into round two
  EXPECT_NEAR(ch->position(), 5 + 80 / 44.1, 0.05);
  EXPECT_NEAR(out[0], 32767 * 0.001 * 220, 2);
  EXPECT_NEAR(out[220], 32767 * 0.001 * 440, 2);  // the last sample of round one
  EXPECT_NEAR(out[221], 32767 * 0.001 * 220, 2);  // round two starts again at 5 ms
  EXPECT_TRUE(ch->playing());
  m.mix(out.data(), 441 * 2);  // the rest runs out
  EXPECT_FALSE(ch->playing());
  EXPECT_EQ(m.activeChannels(), 0);
  EXPECT_EQ(out[441 * 2 - 1], 0);

  auto once = m.play("ramp", 0, 0, 1);
  m.mix(out.data(), 100);
  once->stop();
  double at = once->position();
  EXPECT_NEAR(at, 100 / 44.1, 0.03);
  m.mix(out.data(), 100);
  EXPECT_EQ(once->position(), at);  // stopped: keeps its place, adds nothing
  EXPECT_EQ(out[50], 0);

  auto none = m.play("missing", 0, 1, 1);
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(none->playing());
}
