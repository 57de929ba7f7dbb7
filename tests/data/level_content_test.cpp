// The fifteen built-in levels: their shape per level, the rules the enemy side relies on, the
// game-wide figures they are tuned to and the rows made by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "data/levels.hpp"

namespace {

// One row holds what LevelShape expects of one level. ticksTo sums the spawn delays up to and
// including the trigger row, and ticksAfter sums the rest. minPoints and maxPoints bound the
// points of a path, minSetRows and maxSetRows bound the rows of a weapon set, and shotRows adds up
// the rows of all the level's sets.
struct LevelFigures {
  int episode, level;
  int rows, triggerRow, ticksTo, ticksAfter, types, withAbility, teleporting;
  int paths, minPoints, maxPoints, sets, minSetRows, maxSetRows, shotRows;
};

// The columns also have to add up to the totals in the LevelContent tests: 2822 script rows, 231
// types, 37 teleporting, 130 paths, 81 sets and 404 shot rows. A deliberate change to one level's
// tables therefore needs its row here and the matching total changed together.
const LevelFigures kFigures[] = {
    {1, 1, 195, 83, 1096, 1682, 15, 2, 1, 9, 3, 5, 4, 1, 21, 33},
    {1, 2, 200, 82, 1247, 946, 19, 3, 0, 15, 3, 9, 8, 1, 12, 28},
    {1, 3, 200, 72, 812, 1637, 12, 3, 6, 9, 3, 6, 6, 1, 17, 23},
    {1, 4, 243, 130, 1327, 1104, 18, 3, 0, 13, 3, 11, 6, 2, 17, 33},
    {1, 5, 166, 102, 767, 298, 16, 8, 0, 7, 3, 7, 8, 1, 12, 30},
    {2, 1, 181, 118, 1644, 892, 13, 4, 0, 9, 3, 10, 4, 1, 11, 17},
    {2, 2, 213, 150, 1310, 626, 17, 5, 9, 8, 3, 4, 5, 1, 10, 20},
    {2, 3, 179, 90, 1873, 1293, 15, 4, 3, 13, 5, 12, 7, 1, 12, 23},
    {2, 4, 205, 99, 1345, 860, 28, 16, 16, 8, 3, 8, 7, 1, 16, 29},
    {2, 5, 152, 45, 335, 1001, 10, 3, 0, 6, 3, 8, 4, 1, 7, 12},
    {3, 1, 162, 84, 1254, 1304, 10, 2, 0, 7, 4, 5, 4, 1, 7, 11},
    {3, 2, 191, 107, 1428, 763, 15, 6, 0, 7, 3, 7, 6, 1, 25, 47},
    {3, 3, 184, 123, 3000, 770, 19, 9, 2, 9, 3, 6, 6, 2, 31, 66},
    {3, 4, 164, 81, 870, 764, 17, 2, 0, 3, 3, 4, 2, 2, 4, 6},
    {3, 5, 187, 132, 620, 253, 7, 1, 0, 7, 3, 4, 4, 1, 19, 26},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of LevelFigures.
// Without it a failing case would print the struct as raw bytes.
void PrintTo(const LevelFigures& f, std::ostream* os) { *os << "level " << f.episode << "-" << f.level; }

// Levels come out episode by episode. The pointers are kept after the call, so levelTables has to
// return references to tables that outlive it.
std::vector<const data::LevelTables*> allLevels() {
  std::vector<const data::LevelTables*> out;
  for (int e = 1; e <= 3; ++e)
    for (int l = 1; l <= 5; ++l) out.push_back(&data::levelTables(e, l));
  return out;
}

constexpr double kPi = 3.14159265358979323846;

// The entry of a non-teleporting enemy: stepped back along its first velocity, each step
// truncated toward zero, until it stands outside -50 < x < 550, -50 < y < 550. Returns the
// steps taken, or -1 when it would never get out.
int entrySteps(const Path& path, const EnemyType& type) {
  // The point is truncated before the whole-number offset is added, so x and y hold whole numbers
  // from the start and each later step keeps them whole.
  double x = std::trunc(path[0].pointX) + type.offsetX;
  double y = std::trunc(path[0].pointY) + type.offsetY;
  const double vx = path[0].dirX * type.pathSpeed, vy = path[0].dirY * type.pathSpeed;
  int steps = 0;
  // The limits themselves count as outside: an enemy at exactly y -50 has already left and takes
  // no further step.
  while (x > -50 && x < 550 && y > -50 && y < 550) {
    const double nx = std::trunc(x - vx), ny = std::trunc(y - vy);
    // Truncation can swallow a step under one unit: at x 0 with vx 0.5, -0.5 goes back to 0. If
    // neither axis moves, each later step would repeat this one, so the walk can never end.
    if (nx == x && ny == y) return -1;
    x = nx;
    y = ny;
    // A backstop only. Each step that passes the check above moves at least one axis by a whole
    // unit, always the same way, so a box 600 wide and high is left after about 1200 steps at
    // most.
    if (++steps > 5000) return -1;
  }
  return steps;
}

// Each TEST_P below runs once for each row of kFigures, and t() looks up the tables of the level
// that row names.
class LevelShape : public ::testing::TestWithParam<LevelFigures> {
 protected:
  const data::LevelTables& t() const { return data::levelTables(GetParam().episode, GetParam().level); }
};

TEST_P(LevelShape, ScriptHasItsRowsTriggerAndPace) {
  const auto& f = GetParam();
  const auto& map = t().map;
  // This has to stop the test, not just report, because the loops below index the map by f.rows
  // and f.triggerRow.
  ASSERT_EQ(static_cast<int>(map.size()), f.rows);
  std::vector<int> triggers;
  for (size_t i = 0; i < map.size(); ++i)
    if (map[i].bossTrigger != 0) triggers.push_back(static_cast<int>(i));
  // Comparing the whole list catches a missing, misplaced or second trigger in one check. Any
  // nonzero value counts as a trigger here; the next check pins it to 1.
  ASSERT_EQ(triggers, std::vector<int>{f.triggerRow}) << "one trigger row, at its place";
  EXPECT_EQ(map[f.triggerRow].bossTrigger, 1) << "the trigger loads the main boss next";
  EXPECT_LT(f.triggerRow, f.rows - 1) << "the trigger row is never the last";
  int to = 0, after = 0;
  // The trigger row's own delay belongs to the first sum. In level 1-1, rows 0 to 83 give 1096 and
  // rows 84 to 194 give 1682.
  for (int i = 0; i < f.rows; ++i) (i <= f.triggerRow ? to : after) += map[i].spawnDelay;
  EXPECT_EQ(to, f.ticksTo);
  EXPECT_EQ(after, f.ticksAfter);
}

TEST_P(LevelShape, TypesHaveTheirCountsAndAreAllSpawned) {
  const auto& f = GetParam();
  const auto& types = t().enemies;
  ASSERT_EQ(static_cast<int>(types.size()), f.types);
  int ability = 0, teleport = 0;
  for (const auto& ty : types) {
    ability += ty.specialCode != 0;
    teleport += ty.teleportIn == 1;
  }
  EXPECT_EQ(ability, f.withAbility);
  EXPECT_EQ(teleport, f.teleporting);
  std::set<int> spawned;
  for (const auto& row : t().map) spawned.insert(row.typeRow);
  // This finds types that no script row uses. The opposite error, a row naming a type that does
  // not exist, is caught in EveryReferenceIsValid.
  for (int i = 0; i < f.types; ++i) EXPECT_TRUE(spawned.count(i)) << "type " << i << " never spawns";
}

TEST_P(LevelShape, PathsAndWeaponSetsHaveTheirCounts) {
  const auto& f = GetParam();
  ASSERT_EQ(static_cast<int>(t().paths.size()), f.paths);
  // 99 is only a start value above the sizes expected here, the longest path having 12 points. The
  // count check before it ensures that there is at least one path to lower it.
  size_t lo = 99, hi = 0;
  for (const auto& p : t().paths) lo = std::min(lo, p.size()), hi = std::max(hi, p.size());
  EXPECT_EQ(static_cast<int>(lo), f.minPoints);
  EXPECT_EQ(static_cast<int>(hi), f.maxPoints);
  ASSERT_EQ(static_cast<int>(t().enemyWeapons.size()), f.sets);
  // The same scan for weapon sets, plus their sum: level 1-1 has 4 sets of 1 to 21 rows, 33 rows
  // together.
  size_t slo = 99, shi = 0, rows = 0;
  for (const auto& s : t().enemyWeapons) {
    slo = std::min(slo, s.size());
    shi = std::max(shi, s.size());
    rows += s.size();
  }
  EXPECT_EQ(static_cast<int>(slo), f.minSetRows);
  EXPECT_EQ(static_cast<int>(shi), f.maxSetRows);
  EXPECT_EQ(static_cast<int>(rows), f.shotRows);
}

// Everything a row points at exists in the same level, so no index runs off a table and no
// enemy's entry hangs.
TEST_P(LevelShape, EveryReferenceIsValid) {
  const auto& L = t();
  for (size_t i = 0; i < L.map.size(); ++i) {
    const auto& row = L.map[i];
    EXPECT_GE(row.spawnDelay, 1) << "row " << i;
    ASSERT_GE(row.typeRow, 0) << "row " << i;
    ASSERT_LT(row.typeRow, static_cast<int>(L.enemies.size())) << "row " << i;
  }
  for (size_t i = 0; i < L.enemies.size(); ++i) {
    const auto& ty = L.enemies[i];
    SCOPED_TRACE("type " + std::to_string(i));
    // The index checks are ASSERTs because the entry check further down reads
    // L.paths[ty.pathIndex]; going on after a bad index would read past the table.
    ASSERT_GE(ty.pathIndex, 0);
    ASSERT_LT(ty.pathIndex, static_cast<int>(L.paths.size()));
    ASSERT_GE(ty.weaponSet, 0);
    ASSERT_LT(ty.weaponSet, static_cast<int>(L.enemyWeapons.size()));
    ASSERT_GE(ty.bulletType, 0);
    // Bullet types index one table shared by all levels, unlike paths and weapon sets, which
    // belong to the level.
    ASSERT_LT(ty.bulletType, static_cast<int>(data::specialBullets().size()));
    // A speed of zero would leave an enemy that starts inside the box there for good, and
    // AbilityEnemiesHaltInsideTheField divides by it.
    EXPECT_NE(ty.pathSpeed, 0);
    // Teleporting types are left out because they do not take the walk that entrySteps models.
    if (ty.teleportIn == 0) {
      EXPECT_GE(entrySteps(L.paths[ty.pathIndex], ty), 0) << "entry never ends";
    }
  }
  for (size_t s = 0; s < L.enemyWeapons.size(); ++s)
    for (const auto& row : L.enemyWeapons[s]) {
      // The lower bound also protects PathAndWeaponFiguresOverAllLevels, which uses shotPattern %
      // 9 as an array index; a negative pattern could give a negative index.
      EXPECT_GE(row.shotPattern, 0) << "set " << s;
      EXPECT_LT(row.shotPattern, 4320) << "set " << s;
      EXPECT_GE(row.bulletGfx, 0) << "set " << s;
      EXPECT_LE(row.bulletGfx, 29) << "set " << s;
      EXPECT_GE(row.shotDelay, 0) << "set " << s;
    }
}

TEST_P(LevelShape, TypesKeepTheirForms) {
  // The tens digit is the ability and the units digit its grade, as TypeFiguresOverAllLevels
  // splits them. Not every pairing is allowed: 11 and 13 are listed but 12 is not, so a new
  // pairing must be added here.
  static const std::set<int> kCodes = {11, 13, 21, 31, 32, 33, 41, 42, 43, 61, 63, 81, 82, 91, 92, 93};
  for (size_t i = 0; i < t().enemies.size(); ++i) {
    const auto& ty = t().enemies[i];
    SCOPED_TRACE("type " + std::to_string(i));
    EXPECT_TRUE(ty.teleportIn == 0 || ty.teleportIn == 1);
    EXPECT_NE(ty.bulletType, 13) << "bouncing bullets are for bosses and turrets";
    EXPECT_GE(ty.volleys, 0);
    EXPECT_LE(ty.volleys, 5);
    EXPECT_GE(ty.reloadTicks, 2);
    EXPECT_LE(ty.reloadTicks, 20);
    EXPECT_GE(ty.firstDelay, 10);
    EXPECT_LE(ty.firstDelay, 200);
    EXPECT_GE(ty.offsetX, -240);
    EXPECT_LE(ty.offsetX, 210);
    EXPECT_GE(ty.offsetY, -90);
    EXPECT_LE(ty.offsetY, 300);
    // Types come in two forms. With an ability, graphic, hit points and speed are fixed at 0, 1000
    // and 3; without one, each has a range that excludes the fixed graphic and hit points, so a
    // half-converted row fails.
    if (ty.specialCode != 0) {
      EXPECT_TRUE(kCodes.count(ty.specialCode)) << ty.specialCode;
      EXPECT_EQ(ty.enemyGfx, 0);
      EXPECT_EQ(ty.enemyHp, 1000);
      EXPECT_EQ(ty.pathSpeed, 3);
      EXPECT_GE(t().paths[ty.pathIndex].size(), 3u) << "an ability enemy halts after segment 0";
    } else {
      EXPECT_GE(ty.enemyGfx, 1);
      EXPECT_LE(ty.enemyGfx, 54);
      EXPECT_GE(ty.enemyHp, 50);
      EXPECT_LE(ty.enemyHp, 400);
      EXPECT_GE(ty.pathSpeed, 2);
      EXPECT_LE(ty.pathSpeed, 9);
    }
  }
}

// An ability enemy halts where its first leg ends; it must halt where the player can see and
// reach it.
TEST_P(LevelShape, AbilityEnemiesHaltInsideTheField) {
  for (size_t i = 0; i < t().enemies.size(); ++i) {
    const auto& ty = t().enemies[i];
    if (ty.specialCode == 0) continue;
    const Path& path = t().paths[ty.pathIndex];
    // A teleporting enemy starts at its first point, so it has no steps to walk back. For the
    // others -1 must stop the test here, before it enters the tick count.
    const int steps = ty.teleportIn ? 0 : entrySteps(path, ty);
    ASSERT_GE(steps, 0) << "type " << i;
    double x = std::trunc(path[0].pointX) + ty.offsetX, y = std::trunc(path[0].pointY) + ty.offsetY;
    const double vx = path[0].dirX * ty.pathSpeed, vy = path[0].dirY * ty.pathSpeed;
    // entrySteps returns only a count, so the walk is repeated to find where the enemy starts.
    // Both must truncate in the same way or the halt position would be off.
    for (int s = 0; s < steps; ++s) x = std::trunc(x - vx), y = std::trunc(y - vy);
    // The ticks cover the leg, rounded up, plus the steps taken back and one more. With no offset,
    // a leg of 250 from y -30 straight down at speed 3 takes 7 steps back to -51, then 84 + 7 + 1
    // = 92 ticks forward to y 225, just past the corner at 220.
    const int ticks = static_cast<int>(std::ceil(path[0].segLength / ty.pathSpeed)) + steps + 1;
    x += vx * ticks;
    y += vy * ticks;
    EXPECT_TRUE(x > 0 && x < 500 && y > 0 && y < 600) << "type " << i << " halts at " << x << ", " << y;
  }
}

// Each corner's columns describe the leg to the next corner; the last point is never read.
TEST_P(LevelShape, PathColumnsDescribeTheirLegs) {
  for (size_t p = 0; p < t().paths.size(); ++p) {
    const auto& path = t().paths[p];
    SCOPED_TRACE("path " + std::to_string(p));
    EXPECT_GE(path.size(), 3u);
    EXPECT_LE(path.size(), 12u);
    for (size_t k = 0; k < path.size(); ++k) {
      const auto& pt = path[k];
      EXPECT_GE(pt.pointX, -110);
      EXPECT_LE(pt.pointX, 610);
      EXPECT_GE(pt.pointY, -40);
      EXPECT_LE(pt.pointY, 630);
      EXPECT_GE(pt.pointRot, -270);
      EXPECT_LE(pt.pointRot, 270);
      EXPECT_GE(pt.segLength, 20);
      EXPECT_LE(pt.segLength, 683);
      // Directions are stored rounded, so their length is only close to 1: (0.419, 0.909) gives
      // about 1.0009. The last point is held to this and to the ranges above as well, although no
      // leg follows it.
      EXPECT_NEAR(std::hypot(pt.dirX, pt.dirY), 1.0, 0.005) << "point " << k;
      if (k + 1 == path.size()) continue;
      const double dx = path[k + 1].pointX - pt.pointX, dy = path[k + 1].pointY - pt.pointY;
      const double len = std::hypot(dx, dy);
      EXPECT_NEAR(pt.dirX, dx / len, 0.02) << "point " << k;
      EXPECT_NEAR(pt.dirY, dy / len, 0.02) << "point " << k;
      EXPECT_NEAR(pt.segLength, len, 1.0) << "point " << k;
      // Rotation 0 points up the screen, where y falls, while atan2 gives 0 for a move to the
      // right; adding 90 joins the two. A leg straight down gives 90 + 90 = 180.
      const double rot = std::atan2(dy, dx) * 180 / kPi + 90;
      // The same heading can be stored a full turn apart, so the difference is folded into -180 to
      // 180. For the direction (-0.419, 0.909) the formula gives about 204.7, and the stored -155
      // differs from it by only 0.3 after folding.
      const double turn = std::remainder(pt.pointRot - rot, 360.0);
      // Half a degree is the most that rounding to a whole degree can cost; the tiny extra absorbs
      // floating-point error at exactly that limit.
      EXPECT_LE(std::abs(turn), 0.5 + 1e-9) << "point " << k << " rot " << pt.pointRot;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelShape, ::testing::ValuesIn(kFigures),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores in these names and
                           // needs them unique, so the dash that PrintTo uses would not do: level
                           // 2-3 becomes E2L3.
                           return "E" + std::to_string(info.param.episode) + "L" +
                                  std::to_string(info.param.level);
                         });

TEST(LevelContent, OutsideTheFifteenLevelsThrows) {
  // Each argument is tried just outside its own range. Level 1-6 matters most: if levels were
  // numbered straight through, it would land on 2-1 instead of failing.
  for (auto [e, l] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 6}, {99, 1}})
    EXPECT_THROW(data::levelTables(e, l), std::out_of_range) << e << "-" << l;
}

// The most common values of a count, best first.
template <class T>
std::vector<std::pair<T, int>> byCount(const std::map<T, int>& m) {
  // The map hands over its keys in rising order and the stable sort keeps that order among equal
  // counts, so ties put the smaller value first and the ranking is repeatable.
  std::vector<std::pair<T, int>> v(m.begin(), m.end());
  std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.second > b.second; });
  return v;
}

TEST(LevelContent, ScriptFiguresOverAllLevels) {
  std::map<int, int> delays;
  int rows = 0, sixtyStarts = 0, maxDelay = 0;
  for (const auto* L : allLevels()) {
    rows += static_cast<int>(L->map.size());
    // Fourteen levels open with a delay of 60; level 2-5 is the exception with 10, checked by
    // itself below.
    sixtyStarts += L->map[0].spawnDelay == 60;
    for (const auto& r : L->map) ++delays[r.spawnDelay], maxDelay = std::max(maxDelay, r.spawnDelay);
  }
  EXPECT_EQ(rows, 2822);
  EXPECT_EQ(sixtyStarts, 14);
  EXPECT_EQ(data::levelTables(2, 5).map[0].spawnDelay, 10);
  EXPECT_EQ(maxDelay, 120);
  const std::pair<int, int> common[] = {{1, 1010}, {10, 633}, {5, 282}, {20, 207},
                                        {60, 199}, {30, 110}, {15, 86}};
  const auto ranked = byCount(delays);
  for (size_t i = 0; i < std::size(common); ++i) {
    EXPECT_EQ(ranked[i].first, common[i].first) << "place " << i;
    EXPECT_EQ(ranked[i].second, common[i].second) << "delay " << common[i].first;
  }
  // The next delay in rank must be strictly rarer, or the seventh place would rest on a tie. There
  // is an eighth entry as long as the 120 expected above is present, since it is not in the list.
  EXPECT_LT(ranked[std::size(common)].second, 86);
}

TEST(LevelContent, TypeFiguresOverAllLevels) {
  int types = 0, teleport = 0, reload10 = 0, lowVolleys = 0, ordinary = 0, plainBullets = 0;
  int abilityNoVolley = 0, reflect = 0, reflectNoVolley = 0;
  std::map<int, int> byAbility, byGrade, hp, firstDelay, bulletTypes;
  for (const auto* L : allLevels())
    for (const auto& t : L->enemies) {
      ++types;
      teleport += t.teleportIn;
      reload10 += t.reloadTicks == 10;
      lowVolleys += t.volleys <= 1;
      ++bulletTypes[t.bulletType];
      // Ability types are kept out of the hit point, first delay and plain bullet figures. Their
      // fixed 1000 hit points would otherwise replace 400 as the highest. A code such as 91 counts
      // as ability 9, grade 1.
      if (t.specialCode) {
        ++byAbility[t.specialCode / 10];
        ++byGrade[t.specialCode % 10];
        abilityNoVolley += t.volleys == 0;
        if (t.specialCode / 10 == 3) ++reflect, reflectNoVolley += t.volleys == 0;
      } else {
        ++ordinary;
        plainBullets += t.bulletType == 0;
        ++hp[t.enemyHp];
        ++firstDelay[t.firstDelay];
      }
    }
  EXPECT_EQ(types, 231);
  EXPECT_EQ(ordinary, 160);
  EXPECT_EQ(teleport, 37);
  // Both maps must add up to 71, the 231 types less the 160 ordinary ones, because each ability
  // type is counted once in each.
  EXPECT_EQ(byAbility, (std::map<int, int>{{1, 3}, {2, 4}, {3, 29}, {4, 6}, {6, 2}, {8, 10}, {9, 17}}));
  EXPECT_EQ(byGrade, (std::map<int, int>{{1, 45}, {2, 17}, {3, 9}}));
  EXPECT_EQ(abilityNoVolley, 45);
  EXPECT_EQ(reflect, 29);
  EXPECT_EQ(reflectNoVolley, 28);
  EXPECT_EQ(reload10, 192);
  EXPECT_EQ(lowVolleys, 207);
  EXPECT_EQ(plainBullets, 86);
  const auto hpRank = byCount(hp);
  // A set is compared because only the two leading values matter, not which of them comes first.
  EXPECT_EQ((std::set<int>{hpRank[0].first, hpRank[1].first}), (std::set<int>{100, 300}));
  EXPECT_EQ(hp.begin()->first, 50);
  EXPECT_EQ(hp.rbegin()->first, 400);
  const auto fdRank = byCount(firstDelay);
  EXPECT_EQ((std::set<int>{fdRank[0].first, fdRank[1].first}), (std::set<int>{10, 80}));
  std::set<int> used;
  for (auto& [b, n] : bulletTypes) used.insert(b);
  std::set<int> expected;
  // Each bullet type from 0 to 16 is used by some enemy, except 13, which TypesKeepTheirForms
  // forbids.
  for (int b = 0; b <= 16; ++b)
    if (b != 13) expected.insert(b);
  EXPECT_EQ(used, expected);
}

// The ends of every column's range are reached somewhere, so the tables span what the game
// was balanced for.
TEST(LevelContent, ColumnRangesAreReached) {
  // A std::map is sorted by key, so its first and last entries are the smallest and largest value
  // seen. Both helpers need a map that is not empty.
  auto lo = [](auto& m) { return m.begin()->first; };
  auto hi = [](auto& m) { return m.rbegin()->first; };
  std::map<int, int> gfx, set, vol, reload, first, pathIdx, speed, ox, oy;
  std::map<double, int> px, py, rot, seg;
  std::map<int, int> delay, pattern, shotSpeed;
  for (const auto* L : allLevels()) {
    for (const auto& t : L->enemies) {
      // Ability types have graphic 0, which would pull the lowest graphic below the 1 expected of
      // ordinary types.
      if (!t.specialCode) ++gfx[t.enemyGfx], ++speed[t.pathSpeed];
      ++set[t.weaponSet], ++vol[t.volleys], ++reload[t.reloadTicks], ++first[t.firstDelay];
      ++pathIdx[t.pathIndex], ++ox[t.offsetX], ++oy[t.offsetY];
    }
    for (const auto& p : L->paths)
      for (const auto& pt : p) ++px[pt.pointX], ++py[pt.pointY], ++rot[pt.pointRot], ++seg[pt.segLength];
    for (const auto& s : L->enemyWeapons)
      for (const auto& r : s) ++delay[r.shotDelay], ++pattern[r.shotPattern], ++shotSpeed[r.shotSpeed];
  }
  EXPECT_EQ(std::pair(lo(gfx), hi(gfx)), std::pair(1, 54));
  EXPECT_EQ(std::pair(lo(set), hi(set)), std::pair(0, 7));
  EXPECT_EQ(std::pair(lo(vol), hi(vol)), std::pair(0, 5));
  EXPECT_EQ(std::pair(lo(reload), hi(reload)), std::pair(2, 20));
  EXPECT_EQ(std::pair(lo(first), hi(first)), std::pair(10, 200));
  // The highest path index in use is 12 although level 1-2 has 15 paths, so its paths 13 and 14
  // are among the seven unused ones counted in PathAndWeaponFiguresOverAllLevels.
  EXPECT_EQ(std::pair(lo(pathIdx), hi(pathIdx)), std::pair(0, 12));
  EXPECT_EQ(std::pair(lo(speed), hi(speed)), std::pair(2, 9));
  EXPECT_EQ(std::pair(lo(ox), hi(ox)), std::pair(-240, 210));
  EXPECT_EQ(std::pair(lo(oy), hi(oy)), std::pair(-90, 300));
  EXPECT_EQ(std::pair(lo(px), hi(px)), std::pair(-110.0, 610.0));
  EXPECT_EQ(std::pair(lo(py), hi(py)), std::pair(-40.0, 630.0));
  EXPECT_EQ(std::pair(lo(rot), hi(rot)), std::pair(-270.0, 270.0));
  EXPECT_EQ(std::pair(lo(seg), hi(seg)), std::pair(20.0, 683.0));
  EXPECT_EQ(std::pair(lo(delay), hi(delay)), std::pair(0, 20));
  EXPECT_EQ(std::pair(lo(pattern), hi(pattern)), std::pair(20, 4316));
  EXPECT_EQ(std::pair(lo(shotSpeed), hi(shotSpeed)), std::pair(1, 5));
}

// True when b is a flipped left to right about x 250, point by point and without tolerance: x 10
// becomes 490, and rotation 155 becomes -155. A straight path down the middle is not its own
// mirror, since its rotation 180 does not equal -180.
bool mirrors(const Path& a, const Path& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    const auto &p = a[k], &q = b[k];
    if (q.pointX != 500 - p.pointX || q.pointY != p.pointY || q.dirX != -p.dirX ||
        q.dirY != p.dirY || q.pointRot != -p.pointRot || q.segLength != p.segLength)
      return false;
  }
  return true;
}

TEST(LevelContent, PathAndWeaponFiguresOverAllLevels) {
  int paths = 0, points = 0, pairs = 0, inside = 0, unusedPaths = 0, sets = 0, unusedSets = 0;
  int shotRows = 0;
  std::map<int, int> delays, speeds, bullets;
  // The remainder of a shot pattern by 9 picks its bullet count: 68 % 9 = 5 gives 12 bullets and
  // 1143 % 9 = 0 gives 1. The last two entries, 36 and 72, are used by no row, so they are absent
  // from the expected map at the end.
  const int kBullets[] = {1, 2, 3, 4, 6, 12, 18, 36, 72};
  for (const auto* L : allLevels()) {
    std::set<int> usedPaths, usedSets;
    // The indices in use are gathered from the level's enemies first, so the loops below can count
    // the paths and sets that none of them names.
    for (const auto& t : L->enemies) usedPaths.insert(t.pathIndex), usedSets.insert(t.weaponSet);
    for (size_t i = 0; i < L->paths.size(); ++i) {
      const auto& p = L->paths[i];
      ++paths;
      points += static_cast<int>(p.size());
      // This tests the bare first point against the box used by entrySteps, before any enemy's
      // offset is added.
      inside += p[0].pointX > -50 && p[0].pointX < 550 && p[0].pointY > -50 && p[0].pointY < 550;
      unusedPaths += !usedPaths.count(static_cast<int>(i));
      // Only neighbours are compared, so a mirrored pair counts only when its two paths stand next
      // to each other in the table.
      if (i + 1 < L->paths.size()) pairs += mirrors(p, L->paths[i + 1]);
    }
    for (size_t s = 0; s < L->enemyWeapons.size(); ++s) {
      ++sets;
      unusedSets += !usedSets.count(static_cast<int>(s));
      for (const auto& r : L->enemyWeapons[s]) {
        ++shotRows;
        ++delays[r.shotDelay];
        ++speeds[r.shotSpeed];
        ++bullets[kBullets[r.shotPattern % 9]];
      }
    }
  }
  EXPECT_EQ(paths, 130);
  EXPECT_EQ(points, 691);
  EXPECT_EQ(pairs, 44);
  EXPECT_EQ(inside, 107);
  EXPECT_EQ(unusedPaths, 7);
  EXPECT_EQ(sets, 81);
  EXPECT_EQ(unusedSets, 3);
  EXPECT_EQ(shotRows, 404);
  const std::pair<int, int> common[] = {{8, 100}, {5, 71}, {6, 47}, {0, 36}, {2, 33}};
  const auto ranked = byCount(delays);
  for (size_t i = 0; i < std::size(common); ++i) {
    EXPECT_EQ(ranked[i].first, common[i].first) << "place " << i;
    EXPECT_EQ(ranked[i].second, common[i].second) << "delay " << common[i].first;
  }
  EXPECT_LT(ranked[std::size(common)].second, 33);
  EXPECT_EQ(speeds[3], 227);
  EXPECT_EQ(speeds[4], 90);
  EXPECT_EQ(bullets, (std::map<int, int>{{1, 115}, {2, 106}, {3, 81}, {6, 39}, {12, 33}, {4, 29}, {18, 1}}));
}

// Rows the tables hold exactly as the game's designers wrote them.
TEST(LevelContent, OpeningOfTheFirstLevel) {
  const auto& L = data::levelTables(1, 1);
  // The columns are spawn delay, type row and boss trigger.
  const int head[][3] = {{60, 0, 0}, {30, 1, 0}, {30, 0, 0}, {30, 1, 0}, {30, 2, 0},
                         {40, 0, 0}, {5, 1, 0},  {5, 2, 0},  {5, 3, 0}};
  for (size_t i = 0; i < std::size(head); ++i) {
    EXPECT_EQ(L.map[i].spawnDelay, head[i][0]) << "row " << i;
    EXPECT_EQ(L.map[i].typeRow, head[i][1]) << "row " << i;
    EXPECT_EQ(L.map[i].bossTrigger, head[i][2]) << "row " << i;
  }
  EXPECT_EQ(L.map[83].spawnDelay, 90);
  EXPECT_EQ(L.map[83].typeRow, 10);
  EXPECT_EQ(L.map[83].bossTrigger, 1);
  const auto& m25 = data::levelTables(2, 5).map;
  EXPECT_EQ((std::vector<int>{m25[0].spawnDelay, m25[1].spawnDelay, m25[2].spawnDelay}),
            (std::vector<int>{10, 1, 1}));
}

// The cols overloads flatten a row so that one comparison covers all its columns. The literals in
// the tests follow this order, so a column added or moved here must be moved in them too.
std::vector<int> cols(const EnemyType& t) {
  return {t.enemyGfx, t.weaponSet, t.volleys, t.reloadTicks, t.firstDelay, t.pathIndex, t.pathSpeed,
          t.offsetX, t.offsetY, t.enemyHp, t.bulletType, t.specialCode, t.teleportIn};
}

TEST(LevelContent, GivenEnemyTypes) {
  struct Case { int e, l, row; std::vector<int> want; };
  // The first two rows are a mirrored pair that differ only in path, 1 against 2, and in x offset,
  // 90 against -90. The third has an ability and the fourth teleports.
  const Case cases[] = {
      {1, 1, 0, {10, 0, 0, 10, 80, 1, 5, 90, 0, 100, 0, 0, 0}},
      {1, 1, 1, {10, 0, 0, 10, 80, 2, 5, -90, 0, 100, 0, 0, 0}},
      {3, 4, 0, {0, 1, 1, 16, 10, 1, 3, 0, 0, 1000, 4, 91, 0}},
      {2, 2, 0, {46, 1, 1, 16, 21, 1, 6, 0, 0, 100, 1, 0, 1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cols(data::levelTables(c.e, c.l).enemies[c.row]), c.want) << c.e << "-" << c.l << " row " << c.row;
}

std::vector<double> cols(const PathPoint& p) {
  return {p.pointX, p.pointY, p.pointRot, p.dirX, p.dirY, p.segLength};
}

TEST(LevelContent, GivenPaths) {
  const auto& P = data::levelTables(1, 1).paths;
  ASSERT_EQ(P[0].size(), 3u);
  EXPECT_EQ(cols(P[0][0]), (std::vector<double>{250, -30, 180, 0, 1, 250}));
  EXPECT_EQ(cols(P[0][1]), (std::vector<double>{250, 220, 180, 0, 1, 400}));
  EXPECT_EQ(cols(P[0][2]), (std::vector<double>{250, 620, 0, 0, -1, 650}));
  EXPECT_EQ(cols(P[1][0]), (std::vector<double>{10, -10, 155, 0.419, 0.909, 143}));
  EXPECT_EQ(cols(P[2][0]), (std::vector<double>{490, -10, -155, -0.419, 0.909, 143}));
  EXPECT_TRUE(mirrors(P[1], P[2]));
  // Only the speed is set, so the expected result depends on both offsets defaulting to 0.
  EnemyType straightDown;
  straightDown.pathSpeed = 5;
  // The steps go -35, -40, -45, -50, and -50 itself is already outside.
  EXPECT_EQ(entrySteps(P[0], straightDown), 4) << "from y -30 back to y -50";
}

std::vector<int> cols(const ShotRow& r) {
  return {r.shotDelay, r.shotPattern, r.bulletGfx, r.sideOffset, r.fwdOffset, r.shotSpeed};
}

TEST(LevelContent, GivenWeaponSets) {
  const auto& w35 = data::levelTables(3, 5).enemyWeapons[0];
  ASSERT_EQ(w35.size(), 3u);
  EXPECT_EQ(cols(w35[0]), (std::vector<int>{8, 1143, 23, 8, 0, 3}));
  EXPECT_EQ(cols(w35[1]), (std::vector<int>{0, 1143, 23, -8, 0, 3}));
  EXPECT_EQ(cols(w35[2]), (std::vector<int>{0, 1143, 23, 0, 0, 4}));
  const auto& w11 = data::levelTables(1, 1).enemyWeapons;
  ASSERT_EQ(w11[0].size(), 1u);
  EXPECT_EQ(cols(w11[0][0]), (std::vector<int>{8, 68, 20, 0, 0, 2}));
  ASSERT_EQ(w11[1].size(), 21u);
  // These three patterns fall by 216, a multiple of 9, so each leaves the remainder 2 and fires 3
  // bullets by the table in PathAndWeaponFiguresOverAllLevels.
  EXPECT_EQ(cols(w11[1][0]), (std::vector<int>{6, 2045, 5, 0, 16, 3}));
  EXPECT_EQ(cols(w11[1][1]), (std::vector<int>{6, 1829, 7, 0, 16, 3}));
  EXPECT_EQ(cols(w11[1][2]), (std::vector<int>{6, 1613, 5, 0, 16, 3}));
}

}  // namespace
