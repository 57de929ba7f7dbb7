// The wingmen in real play: a loaded level, the main loop's ticks, the enemy pass around them.
#include <gtest/gtest.h>

#include <string>

#include "support/game_harness.hpp"

namespace {

// Level 1 of episode 1 with the given wingman, past the touch gate, the primary weapon held
// back so every kill is the wingman's.
void startLevel(GameHarness& h, int wing, int level) {
  GameRoot& g = h.game();
  g.gameMode = modeNormal;
  g.currentStage = 1;
  g.currentLevel = 1;
  g.cards[1][wing - 1] = level;
  g.slt2 = wing;
  g.loadGame();
  h.tick(20);
  h.press(g.player->x, g.player->y);
  h.tick(1);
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
