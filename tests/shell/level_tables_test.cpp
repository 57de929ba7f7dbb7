// Which tables a level uses.
#include <gtest/gtest.h>

#include "support/game_harness.hpp"

// Checks which tables setupEnemies() selects for a mode, stage and level, with one SelectCase for
// each combination. A test plants values in the game, calls setupEnemies() once and asks the table
// references where they point; no level is loaded and no tick runs. Outside Survival, a level
// takes the tables of its episode and number together with its mini boss's set, while Survival has
// two sets of its own and no boss. The last test takes a level number that has no tables.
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
  // Survival has no boss set, so its rows give bossE 0 and the level becomes 1, just to form a
  // valid index. The health planted there must not be picked up.
  const int bossL = c.E == 99 ? 1 : c.L;
  // The two healths differ, so choosing the main boss's set by mistake would show 9999 where 4321
  // is expected.
  g.boss_[c.bossE][bossL][miniBoss].bossHp = 4321;
  g.boss_[c.bossE][bossL][mainBoss].bossHp = 9999;
  // Markers for the last two checks: a selection must not move the script's position or its timer.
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

// Gives the first word of a generated test name. GoogleTest takes letters, digits and underscores
// there, so an unlisted mode becomes Mode and its number.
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
                           // Names must be unique within the suite, so mode, stage and level all
                           // go in; the second row becomes NormalE2L5.
                           const SelectCase& c = info.param;
                           return modeName(c.mode) + "E" + std::to_string(c.stage) + "L" + std::to_string(c.level);
                         });

// Runs as a suite of its own, since the parameterised tests are listed under
// LevelSelect/SetupEnemies. Both this case and Survival end without a boss, but here the health is
// left alone, which the -999 shows, while Survival sets it to kNoBossHp.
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
