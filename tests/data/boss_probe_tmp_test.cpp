/*
 * Clicks into the boss rush on easy, plays 3000 ticks, then prints the boss's health, phase,
 * flight and weapon counters every 20 ticks, thirty times; it asserts nothing itself.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "support/game_harness.hpp"
TEST(BossProbeTmp, Run) {
  GameHarness h;
  h.tick(5); h.click("menu_Main.extras"); h.tick(3); h.click("menu_Extras.bosses"); h.tick(3);
  h.click("menu_Difficulty.easy"); h.tick(3); h.click("menu_Ship.ship1"); h.tick(40);
  h.press(250, 540); h.tick(5); h.move(250, 560); h.tick(3000); h.move(150,560);
  GameRoot& g = h.game();
  for (int i = 0; i < 30; ++i) {
    h.tick(20);
    // The position prints as -1 while no boss clip exists.
    std::printf("t hp=%d lvl=%d mode=%d ready=%d pos=%d move=%d dist=%d vl=%d x=%.0f y=%.0f wep=%d shot=%d st=%d e=%d l=%d paused=%d\n", g.bossHealth, g.bossLevel, g.bossMode, g.bossReady,
      g.bossPathPos, g.bossMoveTicks, g.bossDistance, g.bossV_l, g.theBoss ? g.theBoss->x : -1, g.theBoss ? g.theBoss->y : -1,
      g.bossCurWep, g.bossCurShot, g.bossShotTicks, g.currentStage, g.currentLevel, g.gamePaused);
  }
}
