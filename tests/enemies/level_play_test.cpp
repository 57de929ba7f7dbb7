// The first level with the built-in tables, played tick by tick on the headless platform.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/level_start.hpp"

namespace {

struct LevelWatch {
  int firstSpawnTick = -1;
  int departed = 0;      // enemies gone without a kill
  int kills = 0;
  int dropsQueued = 0;   // drop cursor moves
  int bulletTicks = 0;   // ticks with enemy bullets on the field
  int hits = 0;
  bool scraped = false;
};

class LevelPlay : public ::testing::Test {
 protected:
  GameHarness h;
  GameRoot& g = h.game();
  LevelWatch w;
  int tick = 0;

  void startLevel(int stage, int level) {
    g.gameDifficulty = 2;
    g.difRate = 1;
    g.difAmt = 0;
    g.difHp = 1;
    tapIntoLevel(h, stage, level);
  }

  // One tick with the ship kept alive and its guns silent, so every enemy that leaves the
  // field has flown its path out. The pointer chases the nearest enemy bullet.
  void step(int killEvery = 0) {
    g.playerHealth = g.playerHealthMax;
    g.weaponsOff = true;
    if (!g.eBullets.empty()) {
      const auto& b = *g.eBullets.front().clip;
      h.move(b.x, b.y + 50);
    }
    const int enemiesBefore = static_cast<int>(g.enemies.size());
    const int spawnedBefore = g.statEnemyCount;
    int forced = 0;
    if (killEvery > 0 && tick % killEvery == 0 && !g.enemies.empty()) {
      g.enemies.front().health = 0;
      forced = 1;
    }
    const int cursor = g.ranPow;
    const double scrape = g.statScrape;
    h.tick(1);
    ++tick;
    const int spawned = g.statEnemyCount - spawnedBefore;
    if (spawned > 0 && w.firstSpawnTick < 0) w.firstSpawnTick = tick;
    const int gone = enemiesBefore + spawned - static_cast<int>(g.enemies.size());
    w.kills += forced;
    w.departed += gone - forced;
    if (g.ranPow != cursor) ++w.dropsQueued;
    if (!g.eBullets.empty()) ++w.bulletTicks;
    if (g.hitDelay == 40) ++w.hits;
    if (g.statScrape > scrape) w.scraped = true;
  }
};

TEST_F(LevelPlay, FirstLevelSpawnsFliesFiresHoldsAndEnds) {
  startLevel(1, 1);
  ASSERT_TRUE(g.mapData.refersTo(g.map_[1][1]));
  const int rows = static_cast<int>(g.mapData.size());
  const int trigger = [&] {
    for (int r = 0; r < rows; ++r)
      if (g.mapData[static_cast<std::size_t>(r)].bossTrigger != 0) return r;
    return -1;
  }();
  ASSERT_GT(trigger, 0);

  while (!g.pauseSpawn && tick < 5000) step(97);
  EXPECT_FALSE(g.gamePaused);
  EXPECT_EQ(w.firstSpawnTick, g.mapData[0].spawnDelay);
  EXPECT_EQ(g.currentSpawn, trigger + 1) << "the cursor stands on the row after the trigger";
  EXPECT_EQ(g.statEnemyCount, trigger + 1);
  EXPECT_TRUE(g.bossMode);
  EXPECT_FALSE(g.endBoss);

  // The script stands still while the mini boss is on; the field empties by itself.
  for (int t = 0; t < 600; ++t) step();
  EXPECT_EQ(g.currentSpawn, trigger + 1) << "the cursor stands on the row after the trigger";
  EXPECT_EQ(g.statEnemyCount, trigger + 1);

  // The mini boss's death releases the script; it runs to its end and calls the main boss.
  g.pauseSpawn = false;
  g.bossMode = false;
  while (!(g.bossMode && g.endBoss) && tick < 12000) step(97);
  EXPECT_TRUE(g.endBoss);
  EXPECT_EQ(g.currentSpawn, rows);
  EXPECT_EQ(g.statEnemyCount, rows);
  for (int t = 0; t < 900 && !g.enemies.empty(); ++t) step();
  EXPECT_TRUE(g.enemies.empty());

  EXPECT_EQ(w.kills + w.departed, rows) << "every enemy either died or flew out";
  EXPECT_GT(w.departed, rows / 2);
  EXPECT_GT(w.kills, 10);
  EXPECT_GT(w.dropsQueued, 0);
  EXPECT_GT(w.bulletTicks, 100) << "the level's enemies fire";
  EXPECT_GT(w.hits, 0);
  EXPECT_TRUE(w.scraped);
}

TEST_F(LevelPlay, CleanUpKillsTheFieldWithTheFullPayout) {
  startLevel(1, 1);
  while (g.enemies.size() < 3 && tick < 2000) step();
  ASSERT_EQ(g.enemies.size(), 3u);
  for (auto& e : g.enemies) ASSERT_EQ(g.enemyData[static_cast<std::size_t>(e.typeRow)].specialCode, 0);
  const int cursor = g.ranPow;
  g.soundsList.clear();
  g.clearGame();
  EXPECT_TRUE(g.enemies.empty());
  EXPECT_EQ(g.ranPow, cursor + 3) << "each of them drew its drop";
  EXPECT_EQ(std::count(g.soundsList.begin(), g.soundsList.end(), "boom"), 3);
  EXPECT_EQ(g.enemyClip->numChildren(), 0);
}

}  // namespace
