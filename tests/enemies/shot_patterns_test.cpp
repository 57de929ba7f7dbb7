// The generated shot-pattern table.
#include <gtest/gtest.h>

#include "support/game_harness.hpp"

namespace {
// Checks the generated pattern table by size, by hand-worked directions and by how arcs end. A
// direction has y pointing down, and its rotation is the flight angle plus 90.
struct Dir { double x, y; int rot; };
// The count varies fastest, then the width, then the start angle. Pattern 750 is (10 * 8 + 3) * 9
// + 3: start 60 degrees, width index 3, four bullets.
int index(int a, int w, int n) { return (a * 8 + w) * 9 + n; }
}  // namespace

TEST(ShotPatterns, HoldsEveryStartWidthAndCountInIndexOrder) {
  GameHarness h;
  const auto& shots = h.game().enemyShots;
  // 60 starts times 8 widths times 9 counts; asserted first so that the lookups below stay in
  // range.
  ASSERT_EQ(shots.size(), 4320u);
  const int counts[9] = {1, 2, 3, 4, 6, 12, 18, 36, 72};
  for (int a = 0; a < 60; ++a)
    for (int w = 0; w < 8; ++w)
      for (int n = 0; n < 9; ++n) ASSERT_EQ(shots[index(a, w, n)].size(), size_t(counts[n])) << a << " " << w << " " << n;
  // Every first bullet points at the start angle 6a.
  for (int a = 0; a < 60; ++a) EXPECT_EQ(shots[index(a, 3, 4)][0].bulletRot, 6 * a + 90);
}

TEST(ShotPatterns, MatchTheWorkedPatternsExactly) {
  GameHarness h;
  const auto& shots = h.game().enemyShots;
  const std::pair<int, std::vector<Dir>> worked[] = {
      {1143, {{0, 1, 180}}},
      {3303, {{-0.01, -1, 360}}},
      {66, {{1, 0, 90}, {0, 1, 180}, {-1, 0, 270}, {-0.01, -1, 360}}},
      {65, {{1, 0, 90}, {-0.5, 0.86, 210}, {-0.51, -0.87, 330}}},
      {1048, {{0.1, 0.99, 174}, {-0.16, 0.98, 189}, {-0.41, 0.91, 204}, {-0.63, 0.77, 219}, {-0.81, 0.58, 234},
              {-0.94, 0.35, 249}}},
      {750, {{0.5, 0.86, 150}, {0.25, 0.96, 165}, {0, 1, 180}, {-0.26, 0.96, 195}}},
  };
  for (const auto& [idx, dirs] : worked) {
    ASSERT_EQ(shots[idx].size(), dirs.size()) << "pattern " << idx;
    for (size_t k = 0; k < dirs.size(); ++k) {
      // Compared without tolerance. Components are rounded down to hundredths, not to the nearest:
      // 0.866 is stored as 0.86 and -0.866 as -0.87.
      EXPECT_EQ(shots[idx][k].dirX, dirs[k].x) << "pattern " << idx << " bullet " << k;
      EXPECT_EQ(shots[idx][k].dirY, dirs[k].y) << "pattern " << idx << " bullet " << k;
      EXPECT_EQ(shots[idx][k].bulletRot, dirs[k].rot) << "pattern " << idx << " bullet " << k;
    }
  }
}

// The step is the width divided by the bullet count, so the arc's far end gets no bullet. In a
// full ring that bullet would coincide with the first.
TEST(ShotPatterns, FansStopShortOfTheirArcOnlyRingsClose) {
  GameHarness h;
  const auto& shots = h.game().enemyShots;
  // Start 0, width 90, two bullets: 0 and 45 degrees, not 0 and 90.
  EXPECT_EQ(shots[index(0, 4, 1)][1].bulletRot, 45 + 90);
  // A 72-bullet ring from 354 degrees runs past 360 without wrapping the rotation.
  EXPECT_EQ(shots[index(59, 7, 8)].back().bulletRot, 354 + 355 + 90);
}
