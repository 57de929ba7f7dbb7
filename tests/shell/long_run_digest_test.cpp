// A long scripted run through the real main loop, folded into one digest of the game state.
// Speed work must leave the digest exactly as it was: any change to what the game does, or
// to the order it does it in, shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/effects.hpp"
#include "support/game_harness.hpp"

namespace {

// The recorded digest. A change of behaviour that is meant (a rule fixed, art redrawn) changes
// it; print the new value with
//   build/dev/ld_tests --gtest_filter='LongRunDigest.*'
// (the failure message gives it) and record it here with a word on why it changed.
constexpr std::uint64_t kExpectedDigest = 0x91726CE47E25B61AULL;

class Digest {
 public:
  void add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h_ ^= (v >> (8 * i)) & 0xFF;
      h_ *= 0x100000001B3ULL;
    }
  }
  // Bit patterns: -0 and 0 differ, as do results that differ in their last bit.
  void add(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    add(u);
  }
  void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
  void add(bool v) { add(static_cast<std::uint64_t>(v)); }
  void add(const std::string& s) {
    add(static_cast<std::uint64_t>(s.size()));
    for (unsigned char c : s) {
      h_ ^= c;
      h_ *= 0x100000001B3ULL;
    }
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xCBF29CE484222325ULL;
};

// Everything a clip shows, and its subtree in stacking order.
void addClip(Digest& d, const plat::Clip& c) {
  d.add(c.className);
  d.add(c.name);
  d.add(c.x);
  d.add(c.y);
  d.add(c.rotation());
  d.add(c.scaleX);
  d.add(c.scaleY);
  d.add(c.alpha);
  d.add(c.visible);
  d.add(c.currentFrame());
  d.add(c.totalFrames());
  d.add(c.isPlaying());
  d.add(c.hasEnterFrame());
  d.add(static_cast<std::uint64_t>(c.tintRgb));
  d.add(c.tintAmount);
  if (c.isText) d.add(c.text);
  for (const auto& [k, v] : c.props) {
    d.add(k);
    d.add(v);
  }
  const auto& cmds = c.graphics().commands();
  d.add(static_cast<std::uint64_t>(cmds.size()));
  for (const auto& cmd : cmds) {
    d.add(static_cast<int>(cmd.op));
    for (double v : {cmd.a, cmd.b, cmd.c, cmd.d, cmd.e, cmd.alpha}) d.add(v);
    d.add(static_cast<std::uint64_t>(cmd.rgb));
  }
  d.add(c.numChildren());
  for (const auto& k : c.children()) addClip(d, *k);
}

template <class List>
void addClips(Digest& d, const List& list) {
  d.add(static_cast<std::uint64_t>(list.size()));
  for (const auto& e : list) {
    d.add(static_cast<bool>(e.clip));
    if (e.clip) {
      d.add(e.clip->x);
      d.add(e.clip->y);
    }
  }
}

void addState(Digest& d, GameHarness& h) {
  GameRoot& g = h.game();
  plat::HeadlessPlatform& hp = h.platform();
  addClip(d, *hp.stage.root());
  d.add(static_cast<std::uint64_t>(g.playerScore));
  for (int v : {g.scoreAdd, g.playerMoney, g.playerHealth, g.playerLives, g.hitDelay, g.playerTension,
                g.bossHealth, g.bossLevel, g.bossTicks, g.currentStage, g.currentLevel, g.currentSpawn,
                g.spawnTime, g.gameMode, g.sparkDelay})
    d.add(v);
  d.add(g.scoreMult);
  d.add(g.playerAdd);
  for (bool v : {g.gamePaused, g.gameLoaded, g.levelDone, g.bossMode, g.bossReady, g.playerDead, g.addActive})
    d.add(v);
  addClips(d, g.enemies);
  for (const auto& e : g.enemies) {
    d.add(e.health);
    d.add(e.velX);
    d.add(e.velY);
  }
  addClips(d, g.eBullets);
  for (const auto& b : g.eBullets) {
    d.add(b.velX);
    d.add(b.velY);
  }
  addClips(d, g.eRockets);
  addClips(d, g.pBullets);
  addClips(d, g.pRockets);
  addClips(d, g.fx);
  for (const auto& e : g.fx) d.add(e.fxAge);
  addClips(d, g.bonus);
  addClips(d, g.parts);
  addClips(d, g.turs);
  for (const auto& t : g.turs) d.add(t.health);
  d.add(static_cast<std::uint64_t>(g.delayBoom.size()));
  // The random source's state, read through a copy so the run itself draws nothing more.
  plat::Random copy = hp.random;
  d.add(copy.next());
  d.add(copy.next());
  const auto& calls = hp.sound.calls();
  d.add(hp.sound.played());
  if (!calls.empty()) d.add(calls.back().name);
  d.add(hp.now());
}

// Goes up and down between lo and hi in whole steps, `period` ticks a round trip.
int triangle(int t, int period, int lo, int hi) {
  const int half = period / 2;
  const int p = t % period;
  const int k = p < half ? p : period - p;
  return lo + (hi - lo) * k / half;
}

TEST(LongRunDigest, ArcadeRunThroughSeveralLevelsKeepsItsDigest) {
  // The art's own randomness shows in what it draws: start it where a fresh process would.
  assets::restartVisualNoise();
  GameHarness::Options opt;
  opt.seed = 20261227;
  GameHarness h(opt);
  GameRoot& g = h.game();
  // Arcade: the levels follow one another without the shop between them.
  for (const char* b : {"menu_Main.extras", "menu_Extras.noshop", "menu_Difficulty.medium", "menu_Ship.ship1",
                        "menu_Level.ep1But"})
    ASSERT_TRUE(h.click(b)) << b;
  h.tick(25);
  ASSERT_TRUE(g.player);
  h.press(g.player->x, g.player->y);

  Digest d;
  int levels = 0, bosses = 0;
  int lastLevel = g.currentLevel;
  bool bossSeen = false;
  constexpr int kTicks = 20000;
  for (int t = 0; t < kTicks; ++t) {
    // The finger sweeps the lower field; now and then it lifts and comes down again, which
    // starts a special when the bar is full.
    const double x = triangle(t, 331, 40, 460);
    const double y = triangle(t, 197, 430, 590);
    if (t % 400 == 399) {
      h.release(x, y);
    } else if (t % 400 == 0 && t > 0) {
      h.press(x, y);
    } else {
      h.move(x, y);
    }
    // The run is about the step's work, not about surviving it.
    g.playerHealth = g.playerHealthMax;
    h.tick(1);
    if (t % 10 == 0) addState(d, h);
    if (g.currentLevel != lastLevel) {
      lastLevel = g.currentLevel;
      ++levels;
    }
    if (g.bossMode && !bossSeen) ++bosses;
    bossSeen = g.bossMode;
  }
  addState(d, h);

  // The run must reach what the speed work touches: several levels, their bosses.
  EXPECT_GE(levels, 3);
  EXPECT_GE(bosses, 3);
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%016llX", static_cast<unsigned long long>(d.value()));
  EXPECT_EQ(d.value(), kExpectedDigest) << "long-run digest: " << hex;
}

}  // namespace
