#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/mixer.hpp"

namespace {
std::shared_ptr<plat::PcmSound> constant(float v, int samples) {
  auto p = std::make_shared<plat::PcmSound>();
  p->samples.assign(static_cast<size_t>(samples), v);
  return p;
}
}  // namespace

std::shared_ptr<plat::PcmSound> sine(float amplitude, double hz, int samples) {
  auto p = std::make_shared<plat::PcmSound>();
  for (int i = 0; i < samples; ++i)
    p->samples.push_back(amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / plat::Mixer::kRate)));
  return p;
}

constexpr int kTop = static_cast<int>(plat::Mixer::kCeiling * 32767.f + 0.5f);

TEST(Mixer, LoudSumsStayBelowFullScaleWithTheirSignAndShape) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::shared_ptr<plat::PcmSound>, double>> voices;  // sound, volume
    int sign;
  };
  const std::vector<Case> cases = {
      {"two loud voices", {{constant(0.8f, 4000), 1}, {constant(0.8f, 4000), 1.5}}, 1},
      {"one voice above 1", {{constant(-0.9f, 4000), 3}}, -1},
      {"a sine at twice full scale", {{sine(2, 441, 4000), 1}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::Mixer m;
    for (std::size_t i = 0; i < c.voices.size(); ++i) {
      m.add("v" + std::to_string(i), c.voices[i].first);
      m.play("v" + std::to_string(i), 0, 1, c.voices[i].second);
    }
    std::vector<std::int16_t> out(4000);
    m.mix(out.data(), 1000);  // in two calls: the limiter carries its gain across them
    m.mix(out.data() + 1000, 3000);
    int atTop = 0, loud = 0;
    for (auto s : out) {
      ASSERT_LE(std::abs(s), kTop);
      if (c.sign != 0) {
        EXPECT_EQ(s > 0 ? 1 : -1, c.sign);
      }
      atTop += std::abs(s) >= kTop - 30;
      loud += std::abs(s) > kTop / 2;
    }
    EXPECT_GT(loud, 1000) << "turned down, not silenced";
    // A clamp would square the sine off, leaving most samples at the top.
    if (c.sign == 0) {
      EXPECT_LT(atTop, 400);
    }
  }
}

TEST(Mixer, AfterALoudPassageTheGainComesBackAndQuietSoundsPassUntouched) {
  plat::Mixer m;
  m.add("loud", constant(1.6f, 441));
  m.add("quiet", constant(0.3f, 44100));
  std::vector<std::int16_t> out(44100);
  m.play("quiet", 0, 1, 1);
  m.mix(out.data(), 441);
  EXPECT_EQ(out[440], std::lrint(0.3f * 32767.f)) << "below the ceiling nothing changes";
  m.play("loud", 0, 1, 1);
  m.mix(out.data(), 441);
  EXPECT_LE(out[440], kTop);
  m.mix(out.data(), 44100 - 882);
  const int quiet = static_cast<int>(std::lrint(0.3f * 32767.f));
  EXPECT_LT(out[0], quiet * 0.7) << "just after the loud part the quiet one is still turned down";
  EXPECT_GT(out[441 * 3], out[0]) << "and comes back";
  EXPECT_NEAR(out[44100 - 883], quiet, 30) << "within the second";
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
