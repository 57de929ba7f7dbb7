// Which tables a level uses, and the survival pools.
#include <gtest/gtest.h>

#include "support/game_harness.hpp"

struct SelectCase {
  int mode, stage, level;
  int E, L;  // expected level tables; E 99 = survival
  int bossE;
};

class SetupEnemies : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SetupEnemies, RefersToTheLevelsTablesAndItsMiniBossSet) {
  const SelectCase& c = GetParam();
  GameHarness h;
  GameRoot& g = h.game();
  g.gameMode = c.mode;
  g.currentStage = c.stage;
  g.currentLevel = c.level;
  const int bossL = c.E == 99 ? 1 : c.L;
  g.boss_[c.bossE][bossL][miniBoss].bossHp = 4321;
  g.boss_[c.bossE][bossL][mainBoss].bossHp = 9999;
  g.currentSpawn = 7;
  g.spawnTime = 3;
  g.setupEnemies();
  if (c.E == 99) {
    EXPECT_TRUE(g.mapData.refersTo(c.L == 1 ? g.map_99_1 : g.map_99_2));
    EXPECT_TRUE(g.enemyData.refersTo(c.L == 1 ? g.enemies_99_1 : g.enemies_99_2));
    EXPECT_TRUE(g.paths.refersTo(c.L == 1 ? g.paths_99_1 : g.paths_99_2));
    EXPECT_TRUE(g.enemyWeapons.refersTo(c.L == 1 ? g.enemyWeapons_99_1 : g.enemyWeapons_99_2));
  } else {
    EXPECT_TRUE(g.mapData.refersTo(g.map_[c.E][c.L]));
    EXPECT_TRUE(g.enemyData.refersTo(g.enemies_[c.E][c.L]));
    EXPECT_TRUE(g.paths.refersTo(g.paths_[c.E][c.L]));
    EXPECT_TRUE(g.enemyWeapons.refersTo(g.enemyWeapons_[c.E][c.L]));
  }
  if (c.E == 99) {
    // Survival fights no boss: no set at all, and the boss health at rest.
    EXPECT_TRUE(g.boss.refersTo(TableRef<BossRow>::none()));
    EXPECT_TRUE(g.bossCols.empty());
    EXPECT_TRUE(g.bossPath.empty());
    EXPECT_TRUE(g.bossWeps.empty());
    EXPECT_TRUE(g.bossShots.empty());
    EXPECT_TRUE(g.bossParts.empty());
    EXPECT_TRUE(g.bossTurs.empty());
    EXPECT_EQ(g.bossHealth, kNoBossHp);
    EXPECT_EQ(g.bossHealthMax, kNoBossHp);
  } else {
    EXPECT_TRUE(g.boss.refersTo(g.boss_[c.bossE][bossL][miniBoss]));
    EXPECT_TRUE(g.bossCols.refersTo(g.bossCols_[c.bossE][bossL][miniBoss]));
    EXPECT_TRUE(g.bossPath.refersTo(g.bossPath_[c.bossE][bossL][miniBoss]));
    EXPECT_TRUE(g.bossWeps.refersTo(g.bossWeps_[c.bossE][bossL][miniBoss]));
    EXPECT_TRUE(g.bossShots.refersTo(g.bossShots_[c.bossE][bossL][miniBoss]));
    EXPECT_TRUE(g.bossParts.refersTo(g.bossParts_[c.bossE][bossL][miniBoss]));
    EXPECT_TRUE(g.bossTurs.refersTo(g.bossTurs_[c.bossE][bossL][miniBoss]));
    EXPECT_EQ(g.bossHealth, 4321);
    EXPECT_EQ(g.bossHealthMax, 4321);
  }
  // A selection, nothing more.
  EXPECT_EQ(g.currentSpawn, 7);
  EXPECT_EQ(g.spawnTime, 3);
}

static std::string modeName(int mode) {
  switch (mode) {
    case modeNormal: return "Normal";
    case modeBosses: return "Bosses";
    case modeSurvival: return "Survival";
    case modeArcade: return "Arcade";
    case modeEndurance: return "Endurance";
    default: return "Mode" + std::to_string(mode);
  }
}

INSTANTIATE_TEST_SUITE_P(LevelSelect, SetupEnemies,
                         ::testing::Values(SelectCase{modeNormal, 1, 1, 1, 1, 1}, SelectCase{modeNormal, 2, 5, 2, 5, 2},
                                           SelectCase{modeArcade, 3, 3, 3, 3, 3},
                                           SelectCase{modeEndurance, 7, 2, 3, 2, 3},  // any other episode: 3
                                           SelectCase{modeBosses, 1, 4, 1, 4, 1},
                                           SelectCase{modeSurvival, 99, 1, 99, 1, 0},
                                           SelectCase{modeSurvival, 99, 2, 99, 2, 0}),
                         [](const auto& info) {
                           const SelectCase& c = info.param;
                           return modeName(c.mode) + "E" + std::to_string(c.stage) + "L" + std::to_string(c.level);
                         });

TEST(SetupEnemies, ALevelOutsideOneToFiveSelectsEmptyTablesAndKeepsTheBossHealth) {
  GameHarness h;
  GameRoot& g = h.game();
  g.gameMode = modeBosses;
  g.currentLevel = 6;
  g.bossHealth = -999;
  g.setupEnemies();
  EXPECT_TRUE(g.mapData.empty());
  EXPECT_TRUE(g.boss.refersTo(TableRef<BossRow>::none()));
  EXPECT_EQ(g.bossHealth, -999);
}

TEST(SurvivalPaths, PoolEveryLevelsPathsAndWeaponSetsInOrderSharingThem) {
  GameHarness h;
  GameRoot& g = h.game();
  // Stand-in tables: one point and one shot row per level, so the order is visible.
  static PathPoint points[16];
  static ShotRow shots[16];
  for (int e = 1; e <= 3; ++e)
    for (int l = 1; l <= 5; ++l) {
      const int k = (e - 1) * 5 + l;
      points[k].pointX = k;
      shots[k].shotPattern = k;
      g.paths_[e][l] = {Path(&points[k], 1)};
      g.enemyWeapons_[e][l] = {WeaponSet(&shots[k], 1), WeaponSet(&shots[k], 1)};
    }
  g.setSurvivalPaths();
  for (const auto* pool : {&g.paths_99_1, &g.paths_99_2}) {
    ASSERT_EQ(pool->size(), 15u);
    for (int k = 1; k <= 15; ++k) EXPECT_EQ((*pool)[k - 1].data(), &points[k]);  // shared, not copied
  }
  for (const auto* pool : {&g.enemyWeapons_99_1, &g.enemyWeapons_99_2}) {
    ASSERT_EQ(pool->size(), 30u);
    for (int k = 1; k <= 15; ++k) EXPECT_EQ((*pool)[2 * (k - 1)].data(), &shots[k]);
  }
  // Run again: the pools are rebuilt, not grown.
  g.setSurvivalPaths();
  EXPECT_EQ(g.paths_99_1.size(), 15u);
}

TEST(SurvivalPaths, WithTheBuiltInTablesEachPoolHoldsEveryRegularPathAndSet) {
  GameHarness h;
  const GameRoot& g = h.game();
  size_t paths = 0, sets = 0;
  for (int e = 1; e <= 3; ++e)
    for (int l = 1; l <= 5; ++l) {
      EXPECT_FALSE(g.map_[e][l].empty()) << "episode " << e << " level " << l;
      paths += g.paths_[e][l].size();
      sets += g.enemyWeapons_[e][l].size();
    }
  EXPECT_EQ(paths, 130u);
  EXPECT_EQ(sets, 81u);
  EXPECT_EQ(g.paths_99_1.size(), paths);
  EXPECT_EQ(g.enemyWeapons_99_2.size(), sets);
  EXPECT_TRUE(g.map_99_1.empty());
}
