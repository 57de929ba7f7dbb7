// The synthesised sounds: all twenty exist, stay in range, one-shots start and end silent,
// and the loops join up without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "assets/registry.hpp"
#include "assets/sound_bank.hpp"
#include "platform/headless/headless_platform.hpp"

namespace {

const std::set<std::string> kLoops = {"s_Main", "s_Menu", "s_Boss", "s_Beam"};

TEST(SoundAssets, EveryLibrarySoundIsRegisteredAndSane) {
  plat::HeadlessPlatform hp;
  assets::registerAllSounds(hp.sound);
  const char* names[] = {"s_Boom", "s_Pup", "s_Coin", "s_eShoot", "s_pHit", "s_rebound", "s_reboundP",
                         "s_powerUp", "s_powerDown", "s_Button", "s_Tension", "s_NoAdd", "s_RocketDisable",
                         "s_Rocket", "s_Gun", "s_Mother", "s_Beam", "s_Main", "s_Menu", "s_Boss"};
  for (const char* n : names) EXPECT_TRUE(hp.sound.has(n)) << n;

  auto all = assets::synthesiseEffectSounds();
  auto music = assets::synthesiseMusic();
  all.insert(all.end(), music.begin(), music.end());
  EXPECT_EQ(all.size(), 20u);
  for (const auto& [name, pcm] : all) {
    SCOPED_TRACE(name);
    const auto& s = pcm->samples;
    ASSERT_GT(s.size(), 1000u);
    EXPECT_EQ(pcm->sampleRate, 44100);
    double peak = 0, energy = 0, maxStep = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      ASSERT_TRUE(std::isfinite(s[i]));
      peak = std::max(peak, static_cast<double>(std::fabs(s[i])));
      energy += s[i] * s[i];
      if (i) maxStep = std::max(maxStep, static_cast<double>(std::fabs(s[i] - s[i - 1])));
    }
    EXPECT_LE(peak, 1.0);
    EXPECT_GT(peak, 0.3);
    EXPECT_GT(std::sqrt(energy / s.size()), 0.02);
    if (kLoops.count(name)) {
      // the step from the last sample back to the first is no bigger than any inside
      EXPECT_LE(std::fabs(s.front() - s.back()), maxStep);
    } else {
      EXPECT_LT(std::fabs(s.front()), 0.01);
      EXPECT_LT(std::fabs(s.back()), 0.01);
    }
  }
}

TEST(SoundAssets, LoopsAreLongEnoughForTheirStartPositions) {
  plat::HeadlessPlatform hp;
  assets::registerAllSounds(hp.sound);
  // The beam starts 300 ms in; the pick-up sound 150 ms; explosions 50 ms.
  EXPECT_GT(hp.sound.lengthMs("s_Beam"), 300);
  EXPECT_GT(hp.sound.lengthMs("s_Pup"), 400);
  EXPECT_GT(hp.sound.lengthMs("s_Boom"), 500);
  for (const char* track : {"s_Main", "s_Menu", "s_Boss"}) EXPECT_GT(hp.sound.lengthMs(track), 8000) << track;
}

}  // namespace
