/*
 * Runs generated sounds through the limiter alone and then through the whole mixer, and checks the
 * 16-bit samples that come out. The generators build float signals whose peaks are known in
 * advance, so the expected levels follow by arithmetic. Output trails input by kLate samples, and
 * both limit() and Speaker take that delay off, so index i means the same moment on both sides.
 * Each path is fed in several calls, because the gain and the delayed samples have to survive from
 * one call to the next.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include "platform/mixer.hpp"

namespace {

constexpr int kRate = plat::Mixer::kRate;
constexpr int kLate = plat::Limiter::kLookAhead;
// The ceiling as a 16-bit level. Adding 0.5 before the cast rounds to the nearest integer, since
// the cast alone would cut the fraction off.
constexpr int kTop = static_cast<int>(plat::Mixer::kCeiling * 32767.f + 0.5f);

// Rounds to nearest and does not clamp, so it suits only levels within full scale: 0.25 gives
// 8191.75, hence 8192.
std::int16_t pcm(float v) { return static_cast<std::int16_t>(std::lrint(v * 32767.f)); }

std::shared_ptr<plat::PcmSound> constant(float v, int samples) {
  auto p = std::make_shared<plat::PcmSound>();
  p->samples.assign(static_cast<size_t>(samples), v);
  return p;
}

std::vector<float> sines(const std::vector<std::pair<float, double>>& parts, int samples) {  // amplitude, Hz
  std::vector<float> s(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i)
    for (auto [amplitude, hz] : parts) s[i] += amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / kRate));
  return s;
}

std::shared_ptr<plat::PcmSound> sine(float amplitude, double hz, int samples) {
  auto p = std::make_shared<plat::PcmSound>();
  p->samples = sines({{amplitude, hz}}, samples);
  return p;
}

// Explosions going off 50 ms apart: noise and a low thump, each at full strength at once
// (nothing ahead of it to warn the limiter but its look-ahead) and dying over a fifth of a second.
std::vector<float> explosions(int count, int samples) {
  std::vector<float> s(static_cast<size_t>(samples));
  std::uint32_t noise = 12345;
  for (int e = 0; e < count; ++e)
    for (int i = e * kRate / 20; i < samples; ++i) {
      // Time since this explosion began. At 44.1 kHz, explosion e starts at sample e * 2205, and t
      // is 0 there, so the decay factor starts at exactly 1.
      const double t = static_cast<double>(i - e * kRate / 20) / kRate;
      noise = noise * 1664525u + 1013904223u;
      // The top 24 bits of the generator scaled to the range from -1 up to just under 1. With the
      // weights 0.6 and 0.4 a single explosion cannot exceed full scale; only overlapping ones
      // can.
      const double n = static_cast<double>(noise >> 8) / (1 << 23) - 1;
      s[i] += static_cast<float>(std::exp(-t / 0.2) * (0.6 * n + 0.4 * std::sin(2 * M_PI * 70 * t)));
    }
  return s;
}

// The limiter's output lined up with its input (it comes out kLate samples later), fed in
// blocks of uneven size so the state is carried across calls.
std::vector<std::int16_t> limit(std::vector<float> in) {
  const size_t n = in.size();
  // The added zeros push the last kLate real samples out of the limiter. Without them the end of
  // the signal would still be inside it when the loop stops.
  in.resize(n + kLate);
  std::vector<std::int16_t> out(in.size());
  plat::Limiter limiter;
  // Block sizes run 1, 3, 9, 27, 81, 243, 729, then 2187 % 1031 = 125, and so on. As 1031 is prime
  // and the start is not a multiple of it, the size never becomes 0, which would loop forever.
  for (size_t at = 0, block = 1; at < in.size(); at += block, block = block * 3 % 1031) {
    block = std::min(block, in.size() - at);
    limiter.process(in.data() + at, out.data() + at, static_cast<int>(block));
  }
  out.erase(out.begin(), out.begin() + kLate);
  return out;
}

struct Peak {
  int level = 0;    // the largest magnitude
  int longest = 0;  // the longest run of equal samples at it
};

Peak peakOf(const std::vector<std::int16_t>& s) {
  Peak p;
  for (auto v : s) p.level = std::max(p.level, std::abs(v));
  for (size_t i = 0, run = 0; i < s.size(); ++i) {
    // A run goes on only while the sample equals its neighbour, sign included, so at level 5 the
    // samples 5, 5, -5 give a longest run of 2, not 3.
    run = std::abs(s[i]) == p.level ? (i > 0 && s[i] == s[i - 1] ? run + 1 : 1) : 0;
    p.longest = std::max(p.longest, static_cast<int>(run));
  }
  return p;
}

}  // namespace

TEST(Limiter, LoudSumsComeOutAtTheCeilingWithRoundTopsAndAGainThatSlides) {
  struct Case {
    const char* name;
    std::vector<float> in;
  };
  const std::vector<Case> cases = {
      {"a sine at twice full scale", sines({{2, 441}}, kRate)},
      {"a pile of sines", sines({{0.5f, 220}, {0.45f, 330}, {0.4f, 554}, {0.35f, 880}, {0.3f, 1318}, {0.25f, 1760}}, kRate)},
      {"low sines", sines({{0.6f, 61}, {0.6f, 92}, {0.6f, 147}}, kRate)},
      {"an explosion pile", explosions(6, kRate)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto out = limit(c.in);
    const Peak p = peakOf(out);
    EXPECT_EQ(p.level, kTop) << "turned down to the ceiling, no further";
    // Two equal samples are allowed because a smooth crest can fall midway between two of them.
    EXPECT_LE(p.longest, 2) << "a squared top leaves runs at the peak";
    // Where the input is loud enough to read it from, the gain moves by small steps, never
    // jumps the way an instant attack does at a sudden explosion.
    double worst = 0, last = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      // Near a zero crossing, rounding to 16 bits swamps the quotient. Such samples put 0 in last,
      // so steps are measured only between direct neighbours that are both readable.
      const bool readable = std::fabs(c.in[i]) > 0.1f;
      const double gain = readable ? out[i] / (c.in[i] * 32767.0) : 0;
      if (readable && last > 0) worst = std::max(worst, std::fabs(gain - last));
      last = gain;
    }
    EXPECT_LT(worst, 0.02);
  }
}

TEST(Limiter, AStationaryLoudSineKeepsItsShape) {
  const auto in = sines({{2, 441}}, kRate / 2);
  const auto out = limit(in);
  // At 441 Hz a period is 100 samples, so a crest lands exactly on a sample and the input really
  // reaches 2. The settled gain is therefore the ceiling divided by 2.
  const double gain = kTop / (2 * 32767.0);
  // The first tenth of a second is skipped to let the gain settle. After that one constant factor
  // must explain every sample to within rounding.
  for (size_t i = kRate / 10; i < out.size(); ++i) ASSERT_NEAR(out[i], in[i] * 32767.0 * gain, 1.5) << i;
}

TEST(Limiter, TheGainIsDownBeforeALoudClickAndComesBackSmoothlyAfterIt) {
  constexpr int kClick = 1000;
  std::vector<float> in(3 * kRate, 0.25f);
  in[kClick] = 2;
  const auto out = limit(in);
  const int quiet = pcm(0.25f);
  EXPECT_EQ(out[kClick], kTop);
  for (int i = 0; i < kClick - kLate; ++i) ASSERT_EQ(out[i], quiet) << "untouched until the click is in view: " << i;
  // Stops short of the click, whose own sample is louder than the background even when turned
  // down.
  for (int i = kClick - kLate; i < kClick - 1; ++i) ASSERT_LE(out[i + 1], out[i]) << "slides down: " << i;
  EXPECT_NEAR(out[kClick - 1], quiet * kTop / (2 * 32767.0), quiet * 0.01) << "down in time";
  for (int i = kClick + 1; i < kClick + kRate; ++i) ASSERT_GE(out[i + 1], out[i]) << "comes back: " << i;
  EXPECT_LT(out[kClick + kRate / 100], quiet * 0.6) << "slowly";
  EXPECT_NEAR(out[kClick + kRate], quiet, quiet * 0.002);
  for (int i = kClick + 2 * kRate; i < 3 * kRate; ++i) ASSERT_EQ(out[i], quiet) << "all the way back: " << i;
}

TEST(Limiter, SoundUnderTheCeilingPassesUntouched) {
  struct Case {
    const char* name;
    std::vector<float> in;
  };
  const std::vector<Case> cases = {
      {"a sine just under the ceiling", sines({{plat::Mixer::kCeiling, 441}}, kRate / 4)},
      {"a quiet pile of sines", sines({{0.3f, 220}, {0.25f, 330}, {0.2f, 1318}}, kRate / 4)},
      {"one explosion, turned down", [] {
         // One explosion stays within 1, so scaling by 0.8 keeps its sudden start but bounds it at
         // 0.8.
         auto s = explosions(1, kRate / 4);
         for (float& v : s) v *= 0.8f;
         return s;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto out = limit(c.in);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], pcm(c.in[i])) << i;
  }
}

// What the mixer's callers get, lined up with what its voices play.
struct Speaker {
  plat::Mixer m;
  std::vector<std::int16_t> out;
  void run(int frames) {
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(frames));
    m.mix(out.data() + at, frames);
  }
  // Sample i can be read only once i + kLate + 1 frames have been run; before that, at() throws.
  // This is why the tests run kLate extra frames when they need the last samples.
  std::int16_t played(size_t i) const { return out.at(i + kLate); }
};

TEST(Mixer, LoudSumsStayBelowFullScaleWithTheirSignAndShape) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::shared_ptr<plat::PcmSound>, double>> voices;  // sound, volume
    // 1 or -1 is the sign every output sample must have, for constant voices. 0 marks waves that
    // cross zero, which get the squared-top check instead.
    int sign;
  };
  const std::vector<Case> cases = {
      {"two loud voices", {{constant(0.8f, 4000), 1}, {constant(0.8f, 4000), 1.5}}, 1},
      {"one voice above 1", {{constant(-0.9f, 4000), 3}}, -1},
      {"a sine at twice full scale", {{sine(2, 441, 4000), 1}}, 0},
      {"sines piled up", {{sine(0.7f, 220, 4000), 1}, {sine(0.7f, 330, 4000), 1}, {sine(0.7f, 495, 4000), 1}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Speaker s;
    for (std::size_t i = 0; i < c.voices.size(); ++i) {
      s.m.add("v" + std::to_string(i), c.voices[i].first);
      s.m.play("v" + std::to_string(i), 0, 1, c.voices[i].second);
    }
    s.run(1000);  // in two calls: the limiter carries its gain across them
    s.run(3000 + kLate);
    int loud = 0;
    std::vector<std::int16_t> heard;
    for (size_t i = 0; i < 4000; ++i) {
      const auto v = s.played(i);
      heard.push_back(v);
      ASSERT_LE(std::abs(v), kTop);
      if (c.sign != 0) {
        EXPECT_EQ(v > 0 ? 1 : -1, c.sign);
      }
      loud += std::abs(v) > kTop / 2;
    }
    EXPECT_GT(loud, 1000) << "turned down, not silenced";
    if (c.sign == 0) {
      EXPECT_LE(peakOf(heard).longest, 2) << "a clamp would square the waves off";
    }
  }
}

TEST(Mixer, AfterALoudPassageTheGainComesBackAndQuietSoundsPassUntouched) {
  Speaker s;
  s.m.add("loud", constant(1.6f, 441));
  s.m.add("quiet", constant(0.3f, 3 * kRate));
  const int quiet = pcm(0.3f);
  s.m.play("quiet", 0, 1, 1);
  s.run(441);
  // This is the last sample put out before the loud voice is added, so the limiter cannot have
  // seen it yet.
  EXPECT_EQ(s.played(440 - kLate), quiet) << "below the ceiling nothing changes";
  s.m.play("loud", 0, 1, 1);
  s.run(441);
  s.run(3 * kRate - 882);
  EXPECT_LE(s.played(800), kTop);
  // The loud voice plays over samples 441 to 881, making a sum of 1.9, so 882 is the first sample
  // with the quiet voice alone again.
  EXPECT_LT(s.played(882), quiet * 0.7) << "just after the loud part the quiet one is still turned down";
  EXPECT_GT(s.played(882 + 441 * 3), s.played(882)) << "and comes back";
  EXPECT_NEAR(s.played(882 + kRate), quiet, 30) << "within the second";
  EXPECT_EQ(s.played(3 * kRate - kLate - 1), quiet) << "and all the way";
}

TEST(Mixer, LoopsPositionsAndStop) {
  Speaker s;
  // 441 samples = 10 ms at 44.1 kHz.
  auto ramp = std::make_shared<plat::PcmSound>();
  // Each level is the index times 0.001, so an output value tells which sample was played. The top
  // is 0.44, low enough for the limiter to leave it alone.
  for (int i = 0; i < 441; ++i) ramp->samples.push_back(0.001f * i);
  s.m.add("ramp", ramp);
  auto ch = s.m.play("ramp", 5, 3, 1);  // from 5 ms, three rounds of 5 ms
  EXPECT_NEAR(ch->position(), 5, 0.03);
  s.run(300);  // 221 samples in round one, 79 into round two
  EXPECT_NEAR(ch->position(), 5 + 80 / 44.1, 0.05);
  EXPECT_TRUE(ch->playing());
  // A round is samples 220 to 440, 221 in all, so three rounds last 663 samples and end well
  // inside this run.
  s.run(441 * 2 + kLate);  // the rest runs out
  EXPECT_NEAR(s.played(0), 32767 * 0.001 * 220, 2);
  EXPECT_NEAR(s.played(220), 32767 * 0.001 * 440, 2);  // the last sample of round one
  EXPECT_NEAR(s.played(221), 32767 * 0.001 * 220, 2);  // round two starts again at 5 ms
  EXPECT_FALSE(ch->playing());
  EXPECT_EQ(s.m.activeChannels(), 0);
  EXPECT_EQ(s.played(441 * 2 - 1), 0);

  // A loop count of 0 still plays the sound, as the position after 100 frames shows.
  auto once = s.m.play("ramp", 0, 0, 1);
  s.run(100);
  once->stop();
  double at = once->position();
  EXPECT_NEAR(at, 100 / 44.1, 0.03);
  s.run(100 + kLate);
  EXPECT_EQ(once->position(), at);  // stopped: keeps its place, adds nothing
  // After the stop the limiter still gives out its kLate held samples. The last 100 frames lie
  // beyond those, and this looks 50 from the end.
  EXPECT_EQ(s.played(s.out.size() - kLate - 50), 0);

  // An unknown name yields a channel that is not playing instead of null, so a caller can use the
  // result without a check.
  auto none = s.m.play("missing", 0, 1, 1);
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(none->playing());
}
