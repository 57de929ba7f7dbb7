// The level script: timing, the trigger row, the end, and how an enemy enters the field.
#include <cmath>

#include "enemies/enemy_fixture.hpp"

namespace {

using SpawnScript = EnemyFieldTest;

// Delays add up from row to row: 3, 1, 2 fires on ticks 3, 4 and 6. Two rows with delay 0 still
// take ticks 1 and 2, because a call spawns at most one enemy.
TEST_F(SpawnScript, RowsFireOnTheirCountedTicksOnePerTick) {
  struct Case {
    std::vector<int> delays;
    std::vector<int> spawnTicks;  // tick (1-based) on which each row's enemy appears
  };
  const Case cases[] = {
      {{1, 1, 1, 1, 1}, {1, 2, 3, 4, 5}},
      {{3, 1, 2}, {3, 4, 6}},
      {{0, 0}, {1, 2}},  // a delay of 0 acts as 1
  };
  for (const auto& c : cases) {
    g.enemies.clear();
    script.clear();
    for (int d : c.delays) script.push_back({d, 0, 0});
    script.push_back({500, 0, 0});  // keeps the script from ending inside the test
    useTables();
    // The cursor and its timer outlive a change of tables, so both go back to zero before each
    // case.
    g.currentSpawn = 0;
    g.spawnTime = 0;
    std::vector<int> seen;
    for (int tick = 1; tick <= 10; ++tick) {
      const auto before = g.enemies.size();
      g.spawnEnemies();
      ASSERT_LE(g.enemies.size(), before + 1) << "two rows fired in one tick";
      if (g.enemies.size() > before) seen.push_back(tick);
    }
    EXPECT_EQ(seen, c.spawnTicks);
  }
}

// The third number of a row is its trigger. The row after it has a delay of 1 and would spawn on
// the third tick, so two enemies after five ticks show that the script is held.
TEST_F(SpawnScript, TriggerRowHoldsTheScriptAndAnyTriggerValueBringsTheMainBoss) {
  for (int trigger : {1, 2}) {
    g.enemies.clear();
    g.pauseSpawn = g.bossMode = false;
    // Set to true beforehand so that the check below proves the trigger row clears it, and not
    // merely that it was never set.
    g.endBoss = true;
    script = {{1, 0, 0}, {1, 0, trigger}, {1, 0, 0}};
    useTables();
    g.currentSpawn = g.spawnTime = 0;
    for (int t = 0; t < 5; ++t) g.spawnEnemies();
    EXPECT_EQ(g.enemies.size(), 2u) << "the trigger row spawns its own enemy, then the script holds";
    EXPECT_TRUE(g.pauseSpawn);
    EXPECT_TRUE(g.bossMode);
    EXPECT_FALSE(g.endBoss);
    EXPECT_EQ(g.spawnTime, 0);
    EXPECT_EQ(g.nextBossKind(), static_cast<int>(mainBoss));
  }
}

// The rows fire on ticks 1 and 3. The remaining calls must leave the cursor at 2, one past the
// last row, without reading a row that does not exist.
TEST_F(SpawnScript, EndOfScriptStartsTheMainBossAndStops) {
  script = {{1, 0, 0}, {2, 0, 0}};
  useTables();
  for (int t = 0; t < 10; ++t) g.spawnEnemies();
  EXPECT_EQ(g.enemies.size(), 2u);
  EXPECT_TRUE(g.bossMode);
  EXPECT_TRUE(g.endBoss);
  EXPECT_EQ(g.currentSpawn, 2);
}

// In survival the trigger value is ignored: the row spawns its enemy and the script runs on, where
// the other mode would hold it and turn on boss mode.
TEST_F(SpawnScript, SurvivalTriggerRowOnlySpawns) {
  g.gameMode = modeSurvival;
  g.currentLevel = 2;
  script = {{1, 0, 1}, {1, 0, 0}, {100, 0, 0}};
  useTables();
  g.spawnEnemies();
  EXPECT_FALSE(g.bossMode);
  EXPECT_FALSE(g.pauseSpawn);
  EXPECT_EQ(g.enemies.size(), 1u);
}

// Only calls with slowTimer at 10 advance the script. That happens at t = 4 and t = 10, so a delay
// of 2 runs out at t = 10.
TEST_F(SpawnScript, SlowMotionCountsOneTickInSix) {
  script = {{2, 0, 0}, {500, 0, 0}};
  useTables();
  g.addActive = true;
  g.addType = addSlowMo;
  g.slowFactor = 0.1;
  int fired = -1;
  for (int t = 0; t < 12 && fired < 0; ++t) {
    // spawnEnemies is called on its own here, so the test moves the timer itself, by 2 a tick and
    // wrapping at 12.
    g.slowTimer = (t % 6 + 1) * 2 % 12;  // 2, 4, 6, 8, 10, 0, ...
    g.spawnEnemies();
    if (!g.enemies.empty()) fired = t;
  }
  EXPECT_EQ(fired, 10) << "the second counted tick is the second slowTimer of 10";
}

// Entry by back-stepping, the teleport, slow-motion scaling and the step cap.
TEST_F(SpawnScript, EntryPointByType) {
  // An enemy starts before its path's first point: it steps backwards until y reaches -50, and the
  // steps are added to the first segment, which is counted in ticks. Length 100 at speed 5 is 20
  // ticks, and going from -20 to -50 takes 6 more.
  std::vector<PathPoint> inside{{410, -20, 180, 0, 1, 100}, {410, 80, 180, 0, 1, 100}, {410, 180, 180, 0, 1, 0}};
  // Velocity (0.29, 1.98) at speed 2: whole-unit truncation toward zero after every step.
  std::vector<PathPoint> slantRight{{40, 100, 90, 0.145, 0.99, 100}, {100, 200, 90, 1, 0, 10}, {110, 200, 90, 1, 0, 0}};
  // Truncation toward zero makes the walk uneven. From y = 100 each step of 1.98 drops two units,
  // 50 steps down to 0, then only one unit a step below zero, 50 more to -50: 100 steps in all. An
  // x of -10 becomes -10.29 and is cut back to -10, while 40 loses one unit a step until it sticks
  // at 0.
  std::vector<PathPoint> slantLeft{{-10, 100, 90, 0.145, 0.99, 100}, {100, 200, 90, 1, 0, 10}, {110, 200, 90, 1, 0, 0}};
  // With no direction the walk can't reach the edge, so the cap of 2000 steps ends it and they all
  // count in the segment length.
  std::vector<PathPoint> broken{{200, 200, 0, 0, 0, 100}, {200, 200, 0, 0, 0, 100}, {200, 200, 0, 0, 0, 0}};
  pathList = {Path(inside), Path(slantRight), Path(slantLeft), Path(broken)};
  struct Case {
    const char* what;
    int path, speed, teleport;
    bool slow;
    double x, y, segmentLength, velY;
  };
  // The slow case must step at full speed and scale afterwards, to 260 ticks at 0.5. A slowed step
  // of 0.5 from -20 would be truncated back to -20 and never get anywhere.
  const Case cases[] = {
      {"steps back six units of five", 0, 5, 0, false, 410, -50, 20 + 6, 5},
      {"teleports in place", 0, 5, 1, false, 410, -20, 20, 5},
      {"slow motion scales after the stepping", 0, 5, 0, true, 410, -50, (20 + 6) * 10, 0.5},
      {"a positive x drops a unit a step", 1, 2, 0, false, 0, -50, 50 + 100, 1.98},
      {"a negative x stays; the y ends the walk", 2, 2, 0, false, -10, -50, 50 + 100, 1.98},
      {"a zero direction gives up instead of hanging", 3, 5, 0, false, 200, 200, 20 + 2000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g.enemies.clear();
    g.fxSpawn.clear();
    types = {{3, 0, 0, 10, 10, c.path, c.speed, 0, 0, 100, 0, 0, c.teleport}};
    script = {{1, 0, 0}, {500, 0, 0}};
    useTables();
    g.currentSpawn = g.spawnTime = 0;
    g.addActive = c.slow;
    g.addType = c.slow ? addSlowMo : addShield;
    g.slowFactor = 0.1;
    // The row fires only on a counted tick, and there is a single call to spawnEnemies, so any
    // other value would leave the field empty.
    g.slowTimer = 10;  // a counted tick of slow motion
    g.spawnEnemies();
    ASSERT_EQ(g.enemies.size(), 1u);
    const Enemy& e = g.enemies[0];
    EXPECT_EQ(e.clip->x, c.x);
    EXPECT_EQ(e.clip->y, c.y);
    EXPECT_DOUBLE_EQ(e.segmentLength, c.segmentLength);
    EXPECT_NEAR(e.velY, c.velY, 1e-9);
    EXPECT_EQ(g.fxSpawn.size(), c.teleport ? 1u : 0u);
    EXPECT_EQ(e.clip->className, "enemy_3");
  }
}

// The tens digit of the code picks the body and the units digit its grade: 43 becomes sEnemy_4_3.
// The ability's health replaces the 150 of the table, except for codes 0 and 52, which keep it and
// hold the first, plain state. Code 45 keeps its 5 in the clip name but gets the health of grade
// 3.
TEST_F(SpawnScript, AbilityCodesGiveTheirBodyHealthAndState) {
  struct Case {
    int code;
    const char* clip;
    double health;
    std::size_t variant;
  };
  const Case cases[] = {
      {0, "enemy_7", 150, 0},       {43, "sEnemy_4_3", 3500, 4}, {13, "sEnemy_1_3", 800, 1},
      {22, "sEnemy_2_2", 2500, 2},  {31, "sEnemy_3_1", 2500, 3}, {62, "sEnemy_6_2", 2000, 5},
      {83, "sEnemy_8_3", 4000, 6},  {91, "sEnemy_9_1", 2000, 7}, {45, "sEnemy_4_5", 3500, 4},  // above 3: grade 3
      {52, "sEnemy_5_2", 150, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    g.enemies.clear();
    types = {{7, 0, 0, 10, 10, 0, 5, 0, 0, 150, 0, c.code, 0}};
    script = {{1, 0, 0}, {500, 0, 0}};
    useTables();
    g.currentSpawn = g.spawnTime = 0;
    g.spawnEnemies();
    ASSERT_EQ(g.enemies.size(), 1u);
    const Enemy& e = g.enemies[0];
    EXPECT_EQ(e.clip->className, c.clip);
    EXPECT_DOUBLE_EQ(e.health, c.health);
    // The expected numbers are positions in the variant, so reordering its alternatives breaks
    // this check even if behaviour stays the same.
    EXPECT_EQ(e.specialState.index(), c.variant);
    // lastHp has to start level with the health, so that the first comparison sees no damage.
    if (const auto* core = std::get_if<CoreState>(&e.specialState)) {
      EXPECT_DOUBLE_EQ(core->lastHp, c.health);
    }
    if (const auto* s = std::get_if<ShieldState>(&e.specialState)) {
      ASSERT_TRUE(s->shieldClip);
      // The shield is a child of the enemy's clip, so it moves with the body, and its guardHp is
      // separate from the enemy's health.
      EXPECT_TRUE(e.clip->contains(s->shieldClip));
      EXPECT_DOUBLE_EQ(s->guardHp, 800);
    }
  }
}

TEST_F(SpawnScript, ZeroVolleysNeverFireOnAnyDifficulty) {
  types = {{1, 0, 0, 10, 1, 0, 5, 0, 0, 100, 0, 0, 0}};
  script = {{1, 0, 0}, {500, 0, 0}};
  useTables();
  g.difAmt = -1;
  g.spawnEnemies();
  ASSERT_EQ(g.enemies.size(), 1u);
  // The count starts at -2, not at 0, so a negative count has to mean no volleys as well; a test
  // for exactly zero would let this enemy fire.
  EXPECT_EQ(g.enemies[0].volleysLeft, -2);
  for (int t = 0; t < 50; ++t) g.moveEnemies();
  EXPECT_TRUE(g.eShotSpawn.empty());
}

}  // namespace
