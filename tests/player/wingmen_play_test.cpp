// The wingmen in real play: a loaded level, the main loop's ticks, the enemy pass around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/level_start.hpp"

namespace {

// Level 1 of episode 1 with the given wingman, past the touch gate, the primary weapon held
// back so every kill is the wingman's.
void startLevel(GameHarness& h, int wing, int level) {
  h.game().cards[1][wing - 1] = level;
  h.game().slt2 = wing;
  startFirstLevel(h);
  h.move(250, 330);  // the ship heads up the field, into the waves
}

TEST(WingmenInPlay, EveryWingmanKillsThroughTheLevelScript) {
  for (int wing = wingmanLaser; wing <= wingmanTargeted; ++wing) {
    for (int level : {1, 5}) {
      GameHarness h;
      GameRoot& g = h.game();
      startLevel(h, wing, level);
      ASSERT_FALSE(g.gamePaused) << "the level did not start";
      ASSERT_EQ(g.wingType, wing);
      ASSERT_EQ(g.wingLevel, level);
      int most = 0;
      for (int t = 0; t < 900 && g.gameLoaded; ++t) {
        g.allowWeps = false;
        g.playerHealth = g.playerHealthMax;  // keep the ship alive for the whole run
        h.tick(1);
        most = std::max(most, g.wingClip->numChildren());
      }
      EXPECT_GT(g.statKillsLevel, 0) << "wingman " << wing << " level " << level;
      if (wing == wingmanElectric) {
        EXPECT_LE(most, 6) << "arcs remove themselves after they have drawn";
      }
    }
  }
}

// Leaving the level takes every wingman shot with it; the next level starts each cycle afresh.
TEST(WingmenInPlay, CleanUpLeavesNoShotBehind) {
  for (int wing : {wingmanRocket, wingmanShower, wingmanTargeted}) {
    GameHarness h;
    GameRoot& g = h.game();
    startLevel(h, wing, 3);
    for (int t = 0; t < 400 && g.pRockets.empty(); ++t) {
      g.allowWeps = false;
      h.tick(1);
    }
    ASSERT_FALSE(g.pRockets.empty()) << "wingman " << wing;
    const plat::ClipPtr shot = g.pRockets[0].clip;
    g.clearGame();
    EXPECT_TRUE(g.pRockets.empty());
    EXPECT_FALSE(shot->parent());
    EXPECT_EQ(g.wingTimer, 0);
  }
}

}  // namespace

namespace {

int rigHealth(const GameRoot& g) {
  long total = g.bossHealth;
  for (const BossPart& p : g.parts) total += std::max(0, p.health);
  for (const Turret& t : g.turs) total += std::max(0, t.health);
  return static_cast<int>(total);
}

// The level's mini boss, brought in by the game itself: every wingman wears it down once it
// has made its entrance.
TEST(WingmenInPlay, EveryWingmanFightsABoss) {
  for (int wing = wingmanLaser; wing <= wingmanTargeted; ++wing) {
    GameHarness h;
    GameRoot& g = h.game();
    startLevel(h, wing, 5);
    ASSERT_FALSE(g.gamePaused);
    takeOverField(g);
    g.bossMode = true;
    h.move(250, 420);
    int t = 0;
    for (; t < 1200 && !g.bossReady; ++t) {
      g.allowWeps = false;
      g.playerHealth = g.playerHealthMax;
      h.tick(1);
    }
    ASSERT_TRUE(g.bossReady) << "wingman " << wing;
    const int before = rigHealth(g);
    for (int k = 0; k < 300 && g.bossHealth > 0; ++k) {
      g.allowWeps = false;
      g.playerHealth = g.playerHealthMax;
      h.tick(1);
    }
    EXPECT_LT(rigHealth(g), before) << "wingman " << wing;
  }
}

}  // namespace
