// Survival waves: the generated enemy types and scripts of both levels, over many seeds, and
// the endless level's clearing of the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "enemies/enemy_fixture.hpp"
#include "support/game_harness.hpp"

namespace {

// Calls the two wave generators directly, without playing a level, and checks the type tables and
// spawn scripts they leave in the game root. Every seed gives a new draw, so random fields are
// held to ranges and the rest to exact values. State carries over between calls: genLevel_2 adds
// 0.9 to difMoney, rebuilds the endless tables and points mapData and enemyData at them, so the
// tests reset difMoney and reseed before counting raises. On level 2 that call also kills the
// enemies on the field, which the clearing tests at the end check with live spawns.
constexpr int kSeeds = 40;

class SurvivalGen : public ::testing::Test {
 protected:
  // Declared before g, whose initializer asks it for the game: members are built in declaration
  // order.
  GameHarness h;
  GameRoot& g = h.game();

  void SetUp() override {
    g.gameMode = modeSurvival;
    g.currentLevel = 1;  // level 1 leaves the field alone
    // The first genLevel_2 call takes this to 1.9 and draws with the raised value, so 1.9 is the
    // mildest endless script tested here.
    g.difMoney = 1;
  }

  // Raises difMoney `n` times through the generator, as n passes of the endless script do.
  void raise(int n) {
    for (int i = 0; i < n; ++i) g.genLevel_2();
  }

  // The stats row a generated ordinary type was built from: its gfx names it once.
  int statRowOf(const EnemyType& t) const {
    for (std::size_t r = 0; r < g.enemyStats.size(); ++r)
      if (g.enemyStats[r].enemyGfx == t.enemyGfx) return static_cast<int>(r);
    // Callers assert that the row is at least 0 before they index with it, since -1 cast to size_t
    // would be a huge index.
    return -1;
  }
};

TEST_F(SurvivalGen, BonusLevelHoldsHarmlessFirstTierTypesAndGroupsOfFour) {
  // Keyed by row / 3: each group fills three consecutive stats rows, one per tier, so row 7 is
  // group 2 at tier 1. It gathers over the whole seed loop, as a single seed need not draw every
  // group.
  std::map<int, int> groupsSeen;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    h.seed(static_cast<std::uint64_t>(seed));
    g.genLevel_1();
    g.genLevel_1();  // a second game replaces, never appends
    SCOPED_TRACE(seed);

    ASSERT_EQ(g.enemies_99_1.size(), 50u);
    for (const EnemyType& t : g.enemies_99_1) {
      const int row = statRowOf(t);
      ASSERT_GE(row, 0);
      EXPECT_EQ(row % 3, 0) << "bonus types use the first tier";
      ++groupsSeen[row / 3];
      EXPECT_EQ(t.pathSpeed, g.enemyStats[static_cast<std::size_t>(row)].pathSpeed);
      EXPECT_EQ(t.enemyHp, 100);
      EXPECT_EQ(t.volleys, 0);
      EXPECT_EQ(t.weaponSet, 0);
      EXPECT_EQ(t.reloadTicks, 60);
      EXPECT_EQ(t.firstDelay, 60);
      EXPECT_EQ(t.bulletType, 0);
      EXPECT_EQ(t.specialCode, 0);
      EXPECT_EQ(t.teleportIn, 0);
      EXPECT_EQ(t.offsetX, 0);
      EXPECT_EQ(t.offsetY, 0);
      EXPECT_GE(t.pathIndex, 0);
      EXPECT_LT(t.pathIndex, 130);
    }

    const auto& m = g.map_99_1;
    ASSERT_GE(m.size(), 60u);
    ASSERT_LE(m.size(), 240u);
    // Whole groups of four, 15 to 60 of them, which also keeps m[i + k] below inside the script.
    ASSERT_EQ(m.size() % 4, 0u);
    for (std::size_t i = 0; i < m.size(); i += 4) {
      const SpawnRow& lead = m[i];
      ASSERT_GE(lead.typeRow, 0);
      // A lead of pathSpeed 5 gets 3 on top of its draw, a delay of 5 to 34. Taking the 3 off
      // again leaves the bare draw, which can be checked without knowing the speed.
      ASSERT_LT(lead.typeRow, 50);
      // The lead's delay is 2..31 plus 8 less its speed; the three behind it follow closely.
      const int spare = lead.spawnDelay - (8 - g.enemies_99_1[static_cast<std::size_t>(lead.typeRow)].pathSpeed);
      EXPECT_GE(spare, 2);
      EXPECT_LE(spare, 31);
      for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(m[i + k].bossTrigger, 0);
        EXPECT_LT(m[i + k].typeRow, 50);
        if (k > 0) {
          EXPECT_EQ(m[i + k].spawnDelay, 2);
        }
      }
    }
  }
  // 40 seeds of 50 types give 2000 draws; asking for 15 groups leaves room for three that a
  // changed random sequence might miss.
  EXPECT_GE(groupsSeen.size(), 15u) << "groups are drawn from all eighteen";
}

// What the endless generator must produce after a number of raises from 1. The fields are limits
// or exact values that step up with difMoney, so one test body serves all the stages.
struct EndlessCase {
  int raises;
  // Compared exactly, so it has to be the sum of repeated 0.9 steps and not the rounded decimal:
  // three steps give 3.6999999999999997.
  double difMoney;
  int tier;              // of enemyStats for ordinary types
  int ordinaryVolleys;   // most volleys of an ordinary type
  // The values fit 50 - 3 * difMoney rounded up: 1.9 gives 44.3 and so row 45, 4.6 gives 36.2 and
  // so row 37.
  int firstBulletRow;    // ordinary rows from here on draw a bullet type
  int grade;
  int specialVolleys;
  // The whole part of difMoney: 1.9 repeats each group once, 4.6 four times.
  int repeats;
  int rowsPerRepeat;
};

const EndlessCase kEndless[] = {
    {1, 1.9, 0, 0, 45, 1, 1, 1, 1},
    {2, 2.8, 0, 1, 42, 1, 3, 2, 1},
    {3, 3.6999999999999997, 1, 2, 39, 2, 5, 3, 2},
    {4, 4.6, 2, 3, 37, 3, 5, 4, 3},
    {5, 5.5, 2, 5, 34, 3, 7, 5, 3},
    {10, 10.000000000000002, 2, 5, 20, 3, 7, 10, 3},
};

TEST_F(SurvivalGen, EndlessLevelHardensStepByStep) {
  for (const EndlessCase& c : kEndless) {
    for (int seed = 1; seed <= kSeeds / 2; ++seed) {
      SCOPED_TRACE(testing::Message() << "difMoney " << c.difMoney << " seed " << seed);
      // Reset for each seed because every generator call raises it further; without this the
      // second seed would start from the first one's result.
      g.difMoney = 1;
      h.seed(static_cast<std::uint64_t>(seed));
      raise(c.raises);
      ASSERT_EQ(g.difMoney, c.difMoney) << "summed in double precision";
      EXPECT_TRUE(g.mapData.refersTo(g.map_99_2));
      EXPECT_TRUE(g.enemyData.refersTo(g.enemies_99_2));

      const auto& types = g.enemies_99_2;
      ASSERT_EQ(types.size(), 60u);
      for (int i = 0; i < 50; ++i) {
        const EnemyType& t = types[static_cast<std::size_t>(i)];
        const int row = statRowOf(t);
        ASSERT_GE(row, 0);
        // The tier moves from 0 to 2 between 2.8 and 4.6 and stays there, as a group has just
        // three rows.
        EXPECT_EQ(row % 3, c.tier);
        const SurvivalEnemy& s = g.enemyStats[static_cast<std::size_t>(row)];
        EXPECT_EQ(t.enemyHp, s.enemyHp);
        EXPECT_EQ(t.pathSpeed, s.pathSpeed);
        EXPECT_EQ(t.specialCode, 0);
        EXPECT_EQ(t.firstDelay, 10);
        EXPECT_GE(t.reloadTicks, 30);
        EXPECT_LE(t.reloadTicks, 279);
        EXPECT_GE(t.volleys, 0);
        EXPECT_LE(t.volleys, c.ordinaryVolleys);
        EXPECT_LT(t.pathIndex, 130);
        EXPECT_LT(t.weaponSet, 81);
        if (i < c.firstBulletRow) {
          // Only the aimed overrides reach the early rows.
          const bool allowed = t.bulletType == 0 || (c.difMoney >= 3 && t.bulletType == 10) ||
                               (c.difMoney >= 4 && t.bulletType == 11);
          EXPECT_TRUE(allowed) << t.bulletType;
        } else {
          EXPECT_GE(t.bulletType, 1);
          EXPECT_LE(t.bulletType, 15);
        }
      }
      // At 1.9 the range is 125 to 224. At 2.8 the lower end is -55, so a negative draw becomes 10
      // while 0 to 44 stand. From 3.7 on the upper end is negative too, which leaves 10 as the one
      // value accepted.
      const int delayLo = static_cast<int>(std::floor(505 - 200 * c.difMoney));
      const int delayHi = static_cast<int>(std::floor(605 - 200 * c.difMoney));
      for (int i = 50; i < 60; ++i) {
        const EnemyType& t = types[static_cast<std::size_t>(i)];
        // A special code is the ability times ten plus the grade, so 63 is ability 6 at grade 3.
        EXPECT_NE(abilities::kindOf(t.specialCode / 10), nullptr) << t.specialCode;
        EXPECT_EQ(t.specialCode % 10, c.grade);
        EXPECT_EQ(t.enemyGfx, 0);
        EXPECT_EQ(t.pathSpeed, 3);
        EXPECT_EQ(t.enemyHp, 3000);
        EXPECT_LE(t.volleys, c.specialVolleys);
        EXPECT_GE(t.reloadTicks, 50);
        EXPECT_LE(t.reloadTicks, 299);
        EXPECT_GE(t.bulletType, 1);
        EXPECT_LE(t.bulletType, 15);
        if (delayLo >= 0) {
          EXPECT_GE(t.firstDelay, delayLo);
          EXPECT_LT(t.firstDelay, delayHi);
        } else {
          EXPECT_TRUE(t.firstDelay == 10 || (t.firstDelay >= 0 && t.firstDelay < delayHi)) << t.firstDelay;
        }
      }

      const auto& m = g.map_99_2;
      // Twelve groups, each repeated. At 3.7 that is 12 * 3 * 2 = 72 rows; with the two closing
      // rows and up to 12 extra ones the script holds 74 to 86.
      const int groupRows = 12 * c.repeats * c.rowsPerRepeat;
      const int extra = static_cast<int>(m.size()) - groupRows - 2;
      EXPECT_GE(extra, 0);
      EXPECT_LE(extra, 12);
      int closing = 0;
      for (const SpawnRow& r : m) {
        EXPECT_EQ(r.bossTrigger, 0);
        EXPECT_GE(r.typeRow, 0);
        EXPECT_LE(r.typeRow, 57) << "special rows 58 and 59 are never spawned";
        EXPECT_GE(r.spawnDelay, 1);
        // A delay of 90 marks the closing rows. No other row may wait longer than 17, so the two
        // kinds cannot be confused.
        if (r.spawnDelay == 90) {
          ++closing;
        } else {
          EXPECT_LE(r.spawnDelay, 17);
        }
        if (r.typeRow >= 50) {
          EXPECT_EQ(r.spawnDelay, 2);
        }
      }
      EXPECT_EQ(closing, 2);
      EXPECT_EQ(m.back().spawnDelay, 90);
      // The same speed correction as in the bonus script, but the draw is 2 to 11, so endless
      // groups follow each other faster.
      const int spare = m.front().spawnDelay - (8 - types[static_cast<std::size_t>(m.front().typeRow)].pathSpeed);
      EXPECT_GE(spare, 2);
      EXPECT_LE(spare, 11);
    }
  }
}

TEST_F(SurvivalGen, SpecialAbilitiesFavourTheFirstFourWhenFiveOrSevenIsDrawn) {
  std::array<int, 10> byAbility{};
  for (int seed = 1; seed <= 200; ++seed) {
    h.seed(static_cast<std::uint64_t>(seed));
    g.difMoney = 1;
    g.genLevel_2();
    for (int i = 50; i < 60; ++i) ++byAbility[static_cast<std::size_t>(g.enemies_99_2[static_cast<std::size_t>(i)].specialCode / 10)];
  }
  // 2000 draws: 1/6 each (about 333) for shield to core, 1/9 (about 222) for the rest.
  for (int a : {1, 2, 3, 4}) {
    // Nine equal draws give 1/9 each. Those of 5 and 7, 2/9 together, are shared among the first
    // four, which adds 1/18 and makes 1/6. The bounds leave roughly 40 to 50 either side of the
    // expected count.
    EXPECT_GT(byAbility[static_cast<std::size_t>(a)], 290) << a;
    EXPECT_LT(byAbility[static_cast<std::size_t>(a)], 380) << a;
  }
  for (int a : {6, 8, 9}) {
    EXPECT_GT(byAbility[static_cast<std::size_t>(a)], 175) << a;
    EXPECT_LT(byAbility[static_cast<std::size_t>(a)], 270) << a;
  }
  EXPECT_EQ(byAbility[0] + byAbility[5] + byAbility[7], 0);
}

TEST_F(SurvivalGen, AimedBulletsReplaceOrdinaryOnesAsTheDifficultyRises) {
  struct Case {
    int raises;
    bool tens, elevens;
  };
  for (const Case c : {Case{2, false, false}, Case{3, true, false}, Case{4, true, true}}) {
    int tens = 0, elevens = 0;
    for (int seed = 1; seed <= 20; ++seed) {
      h.seed(static_cast<std::uint64_t>(seed));
      g.difMoney = 1;
      raise(c.raises);
      for (int i = 0; i < 30; ++i) {  // rows that never draw a random bullet type at these steps
        tens += g.enemies_99_2[static_cast<std::size_t>(i)].bulletType == 10;
        elevens += g.enemies_99_2[static_cast<std::size_t>(i)].bulletType == 11;
      }
    }
    SCOPED_TRACE(c.raises);
    // 600 rows: about 120 aimed tens at 3.7; at 4.6 the later 0.3 override takes a share.
    EXPECT_EQ(tens > 60, c.tens) << tens;
    // Paired with the line above, this rejects a count from 1 to 60 in either case: an override
    // must be fully absent or clearly at work.
    EXPECT_EQ(tens == 0, !c.tens) << tens;
    EXPECT_EQ(elevens > 120, c.elevens) << elevens;
    EXPECT_EQ(elevens == 0, !c.elevens) << elevens;
  }
}

// The endless level's field is cleared with full payouts; the bonus level's is left flying.
using SurvivalClearing = EnemyFieldTest;

TEST_F(SurvivalClearing, EndlessLevelKillsEveryEnemyGuardsIncluded) {
  types = {
      {1, 0, 0, 10, 10, 0, 5, 0, 0, 100, 0, 0, 0},
      {0, 0, 0, 10, 10, 0, 3, 0, 0, 1000, 0, 11, 0},  // shield, guard up
      {0, 0, 0, 10, 10, 0, 3, 0, 0, 1000, 0, 63, 0},  // vortex, guard up
  };
  useTables();
  g.gameMode = modeSurvival;
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    clearField();
    g.currentLevel = level;
    g.difMoney = 1;
    // Needed again in each round, because genLevel_2 in the round before switched enemyData to its
    // own generated types.
    useTables();
    for (int row : {0, 1, 2}) g.spawnFromRow({1, row, 0});
    ASSERT_EQ(g.enemies.size(), 3u);
    const double score = g.scoreAdd;
    g.soundsList.clear();
    g.genLevel_2();
    EXPECT_DOUBLE_EQ(g.difMoney, 1.9);
    if (level == 1) {
      EXPECT_EQ(g.enemies.size(), 3u);
      EXPECT_DOUBLE_EQ(g.scoreAdd, score);
      for (const Enemy& e : g.enemies) EXPECT_GT(e.health, 0);
    } else {
      EXPECT_TRUE(g.enemies.empty());
      // A lower bound, since the check is that each of the three kills pays in full, guards up or
      // not.
      EXPECT_GE(g.scoreAdd - score, 3 * 3637.0);
      EXPECT_EQ(std::count(g.soundsList.begin(), g.soundsList.end(), "boom"), 3);
    }
  }
}

TEST_F(SurvivalClearing, LastRowOfTheEndlessScriptDiesAndTheHarderScriptStartsAtRowZero) {
  g.gameMode = modeSurvival;
  g.currentLevel = 2;
  g.difMoney = 1.9;
  // Two rows with delay 1, so each spawnEnemies call below brings in one row and the second call
  // reaches the end of the script.
  script = {{1, 0, 0}, {1, 0, 0}};
  useTables();
  g.currentSpawn = g.spawnTime = 0;
  g.spawnEnemies();
  ASSERT_EQ(g.enemies.size(), 1u);
  g.spawnEnemies();  // the last row: its enemy dies in the same tick
  EXPECT_TRUE(g.enemies.empty());
  // Running out of rows called the generator once, 1.9 to 2.8, and its level 2 clearing is what
  // removed both enemies above.
  EXPECT_DOUBLE_EQ(g.difMoney, 2.8);
  EXPECT_TRUE(g.survivalMode);
  EXPECT_EQ(g.currentSpawn, 0);
  EXPECT_EQ(g.spawnTime, 0);
  EXPECT_TRUE(g.mapData.refersTo(g.map_99_2));
  EXPECT_TRUE(g.enemyData.refersTo(g.enemies_99_2));
  auto line = g.hud->find("diag.inClip.inText");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text, "Survival: Difficulty Up");
}

}  // namespace
