// A survival game from the extras menu: the bonus level plays its generated script to the end,
// the shop leads on to the endless level, and each pass of that script raises the difficulty.
#include <gtest/gtest.h>

#include "support/game_harness.hpp"

namespace {

class SurvivalPlay : public ::testing::Test {
 protected:
  GameHarness h;
  GameRoot& g = h.game();

  // Survival unlocks with an episode beaten on the hardest difficulty.
  void chooseSurvival() {
    g.statEp1 = 5;
    ASSERT_TRUE(h.click("menu_Main.extras"));
    ASSERT_TRUE(h.click("menu_Extras.back"));
    ASSERT_TRUE(h.click("menu_Main.extras"));
    ASSERT_TRUE(h.click("menu_Extras.survival"));
    ASSERT_TRUE(h.click("menu_Ship.ship1"));
    ASSERT_TRUE(g.player) << "the level was not loaded";
  }

  void openTouchGate() {
    h.tick(20);  // the tables are selected half a second after the load
    h.press(g.player->x, g.player->y);
    h.release(g.player->x, g.player->y);
  }

  // One tick of play with the one-hit ship kept alive.
  void step() {
    g.playerHealth = g.playerHealthMax;
    h.tick(1);
  }
};

TEST_F(SurvivalPlay, BonusLevelEndsWithItsScriptAndTheEndlessLevelHardensEachPass) {
  h.seed(11);
  chooseSurvival();
  EXPECT_EQ(g.gameMode, modeSurvival);
  EXPECT_EQ(g.currentLevel, 1);
  EXPECT_DOUBLE_EQ(g.difMoney, 1);
  const std::size_t bonusRows = g.map_99_1.size();
  ASSERT_GE(bonusRows, 60u);
  ASSERT_EQ(g.enemies_99_1.size(), 50u);

  openTouchGate();
  ASSERT_TRUE(g.mapData.refersTo(g.map_99_1));
  const int spawnedBefore = g.statEnemyCount;
  int ticks = 0;
  while (!g.levelDone && ticks < 6000) {
    step();
    ++ticks;
    EXPECT_TRUE(g.eBullets.empty()) << "bonus enemies never fire (tick " << ticks << ")";
    if (!g.eBullets.empty()) break;
  }
  ASSERT_TRUE(g.levelDone) << "the bonus level never ran out of rows";
  EXPECT_EQ(g.statEnemyCount - spawnedBefore, static_cast<int>(bonusRows));
  EXPECT_DOUBLE_EQ(g.difMoney, 1.9);
  EXPECT_TRUE(g.mapData.refersTo(g.map_99_2));
  EXPECT_FALSE(g.survivalMode);

  // Nothing more spawns on the way to the end screen, though the script now holds level 2's.
  // (The clean-up before the shop zeroes the level's count, so watch it per tick.)
  ticks = 0;
  while (!g.menu_Shop && ticks < 1000) {
    const int count = g.statEnemyCount;
    step();
    ++ticks;
    ASSERT_LE(g.statEnemyCount, count) << "an enemy spawned after the last row (tick " << ticks << ")";
  }
  ASSERT_TRUE(g.menu_Shop) << "the bonus level did not lead to the shop";
  EXPECT_EQ(g.currentLevel, 2);

  // A finger's press on the button: the pointer leaves the ship's place, so the gate waits.
  ASSERT_TRUE(h.tap("menu_Shop.next"));
  ASSERT_TRUE(g.player);
  openTouchGate();
  ASSERT_TRUE(g.mapData.refersTo(g.map_99_2));
  ASSERT_TRUE(g.enemyData.refersTo(g.enemies_99_2));

  // Three passes of the endless script, each one step harder and each spawning all its rows.
  double expected = 1.9;
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    const std::size_t rows = g.map_99_2.size();
    const int spawned = g.statEnemyCount;
    const double before = g.difMoney;
    ticks = 0;
    while (g.difMoney == before && ticks < 5000) {
      step();
      ++ticks;
    }
    expected += 0.9;
    ASSERT_DOUBLE_EQ(g.difMoney, expected) << "the endless script did not run out";
    EXPECT_EQ(g.statEnemyCount - spawned, static_cast<int>(rows));
    EXPECT_TRUE(g.survivalMode);
    EXPECT_EQ(g.currentSpawn, 0);
    EXPECT_FALSE(g.levelDone) << "the endless level never ends";
    EXPECT_FALSE(g.bossMode);
    EXPECT_EQ(g.hud->find("diag.inClip.inText")->text, "Survival: Difficulty Up");
    // The field is cleared when the harder script takes over.
    EXPECT_TRUE(g.enemies.empty());
  }
  EXPECT_GT(g.map_99_2.size(), 12u * 3) << "from 3.7 on each group spawns at least two rows per repeat";
}

}  // namespace
