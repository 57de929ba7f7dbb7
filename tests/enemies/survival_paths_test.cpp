// The survival pools: every regular path and weapon set, shared.
#include <gtest/gtest.h>

#include "support/game_harness.hpp"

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
