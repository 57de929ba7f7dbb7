// The thirty boss sets: their figures, the hand-made rows, every cross-reference the fight and
// the rig index without checking, and the art the tables name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/registry.hpp"
#include "data/bosses.hpp"
#include "data/tables.hpp"
#include "platform/clip_library.hpp"
#include "support/game_harness.hpp"

namespace {

// The product is 4320, so a shot row may name patterns 0 to 4319.
constexpr int kShotPatterns = 60 * 8 * 9;  // the generated fans and rings

// The expected figures of one boss set, keyed by episode, level and boss, where boss 1 is the mini
// boss and 2 the one that ends the level. The rows below fill the members by position, and nearly
// all are ints, so two swapped columns would compile without complaint. Keep the member order and
// the column order in step.
struct Figures {
  int e, l, n;
  int hp, p1, p2;
  double delayStep, onStep;
  int mounts, wp0, wp1, w0, w1, w2, lists, rows;
  int parts, fixed, chained, circles, gun, laser, rocket, wing, healer, body;
};

// Lets GoogleTest print a failing parameter as, for example, 1-4-2 instead of its bytes.
std::ostream& operator<<(std::ostream& os, const Figures& f) {
  return os << f.e << "-" << f.l << "-" << f.n;
}

// clang-format off
const Figures kFigures[] = {
    {1, 1, 1, 10000, 5000, 2500, 0.3, 0.3, 4, 1, 3, 3, 2, 6, 4, 37,      4, 4, 0, 14, 2, 0, 2, 0, 0, 6},
    {1, 1, 2, 15000, 7500, 3750, 0.3, 0.3, 2, 5, 1, 3, 2, 4, 7, 26,      4, 4, 0, 28, 2, 0, 2, 0, 0, 3},
    {1, 2, 1, 15000, 7500, 3750, 0.3, 0.3, 6, 2, 5, 3, 3, 3, 6, 30,      6, 6, 0, 6, 6, 0, 0, 0, 0, 5},
    {1, 2, 2, 30000, 15000, 7500, 0.4, 0.4, 4, 1, 6, 4, 3, 7, 6, 38,     6, 4, 2, 4, 4, 0, 0, 0, 0, 3},
    {1, 3, 1, 36000, 18000, 9000, 0.4, 0.4, 6, 5, 6, 1, 3, 7, 5, 13,     6, 6, 0, 34, 4, 0, 2, 0, 0, 3},
    {1, 3, 2, 30000, 15000, 7500, 0.2, 0.2, 6, 3, 4, 3, 3, 6, 7, 56,     6, 6, 0, 38, 3, 2, 1, 0, 0, 2},
    {1, 4, 1, 38000, 19000, 9500, 0.4, 0.4, 6, 2, 4, 4, 3, 5, 5, 13,     8, 6, 2, 40, 2, 0, 0, 2, 2, 5},
    {1, 4, 2, 50000, 25000, 12500, 0, 0, 6, 6, 7, 2, 1, 2, 4, 8,         8, 6, 2, 38, 4, 0, 2, 0, 0, 2},
    {1, 5, 1, 60000, 30000, 15000, 0.5, 0.5, 2, 5, 4, 3, 3, 5, 4, 11,    4, 2, 2, 14, 0, 2, 0, 0, 0, 3},
    {1, 5, 2, 120000, 60000, 30000, 0.3, 0.2, 4, 3, 1, 7, 1, 9, 3, 22,   12, 4, 8, 76, 12, 0, 0, 0, 0, 3},
    {2, 1, 1, 10000, 5000, 2500, 0.4, 0.4, 2, 1, 3, 3, 1, 5, 4, 15,      2, 2, 0, 2, 2, 0, 0, 0, 0, 6},
    {2, 1, 2, 15000, 7500, 3750, 0.3, 0.3, 4, 1, 5, 3, 1, 3, 6, 27,      4, 4, 0, 26, 2, 2, 0, 0, 0, 3},
    {2, 2, 1, 20000, 10000, 5000, 0.3, 0.3, 4, 1, 10, 2, 3, 5, 4, 14,    4, 4, 0, 4, 0, 0, 4, 0, 0, 5},
    {2, 2, 2, 24000, 12000, 6000, 0.1, 0.1, 6, 1, 3, 1, 1, 3, 3, 13,     6, 6, 0, 26, 2, 0, 4, 0, 0, 3},
    {2, 3, 1, 30000, 15000, 7500, 0.3, 0.3, 2, 1, 8, 4, 2, 3, 5, 42,     4, 2, 2, 2, 2, 0, 0, 0, 0, 3},
    {2, 3, 2, 30000, 15000, 7500, 0.4, 0.4, 2, 1, 1, 1, 1, 1, 4, 29,     8, 4, 4, 4, 4, 0, 0, 0, 0, 2},
    {2, 4, 1, 60000, 30000, 15000, 0.1, 0.1, 6, 1, 4, 1, 1, 3, 5, 34,    6, 6, 0, 6, 6, 0, 0, 0, 0, 5},
    {2, 4, 2, 50000, 25000, 12500, 0.3, 0.3, 6, 1, 1, 6, 1, 9, 5, 80,    6, 6, 0, 6, 0, 0, 4, 0, 2, 2},
    {2, 5, 1, 50000, 25000, 12500, 0.5, 0.5, 2, 6, 2, 2, 1, 5, 7, 14,    2, 2, 0, 12, 0, 0, 0, 0, 2, 3},
    {2, 5, 2, 120000, 60000, 30000, 0.2, 0.2, 2, 1, 1, 1, 1, 23, 6, 19,  24, 12, 12, 12, 4, 4, 2, 0, 2, 3},
    {3, 1, 1, 12000, 6000, 3000, 0.2, 0.1, 2, 1, 2, 2, 1, 7, 4, 16,      4, 4, 0, 28, 2, 0, 2, 0, 0, 6},
    {3, 1, 2, 15000, 7500, 3750, 0.2, 0.2, 2, 4, 4, 1, 1, 3, 5, 10,      2, 2, 0, 10, 2, 0, 0, 0, 0, 3},
    {3, 2, 1, 26000, 13000, 7500, 0.2, 0.2, 10, 1, 6, 1, 1, 5, 4, 9,     10, 10, 0, 50, 8, 2, 0, 0, 0, 5},
    {3, 2, 2, 16000, 8000, 4000, 0, 0, 10, 1, 6, 5, 1, 5, 11, 78,        20, 10, 10, 30, 8, 0, 2, 0, 0, 3},
    {3, 3, 1, 36000, 18000, 9000, 0.2, 0.2, 2, 1, 4, 1, 2, 5, 5, 14,     2, 2, 0, 10, 2, 0, 0, 0, 0, 3},
    {3, 3, 2, 40000, 20000, 10000, 0.4, 0.4, 2, 1, 7, 2, 1, 3, 6, 89,    6, 6, 0, 30, 2, 2, 2, 0, 0, 2},
    {3, 4, 1, 40000, 20000, 10000, 0.3, 0.3, 2, 1, 1, 1, 1, 6, 4, 36,    6, 2, 4, 22, 4, 0, 2, 0, 0, 5},
    {3, 4, 2, 66000, 33000, 16500, 0.3, 0.3, 4, 1, 4, 1, 1, 3, 3, 14,    8, 4, 4, 26, 0, 6, 0, 0, 0, 2},
    {3, 5, 1, 79000, 39500, 19750, 0.2, 0.2, 2, 1, 5, 3, 1, 10, 4, 38,   8, 4, 4, 4, 0, 0, 4, 0, 0, 3},
    {3, 5, 2, 120000, 60000, 30000, 0.2, 0.2, 10, 1, 2, 4, 4, 8, 6, 20,  12, 10, 2, 34, 10, 0, 0, 0, 2, 3},
};
// clang-format on

class BossSetFigures : public ::testing::TestWithParam<Figures> {};

// Compares one set with its row of counts. The counts catch a row lost or added; the values inside
// the rows are held by the reference, tally and range tests.
TEST_P(BossSetFigures, MeetsItsFigures) {
  const Figures& f = GetParam();
  const data::BossSet& s = data::bossSet(f.e, f.l, f.n);
  EXPECT_EQ(s.row.bossHp, f.hp);
  EXPECT_EQ(s.row.unused1, 0);
  EXPECT_EQ(s.row.phase1Hp, f.p1);
  EXPECT_EQ(s.row.phase2Hp, f.p2);
  // The mini boss keeps its name on every level, the fifth included. The main boss is renamed on
  // level 5 alone.
  EXPECT_EQ(s.row.bossName, f.n == 1 ? "Mini Boss" : f.l == 5 ? "Last Boss" : "Main Boss");
  EXPECT_DOUBLE_EQ(s.row.delayStep, f.delayStep);
  EXPECT_DOUBLE_EQ(s.row.onStep, f.onStep);
  EXPECT_EQ(s.row.mounts.size(), static_cast<size_t>(f.mounts));
  // An ASSERT, since the next lines index both paths. The fight flies path 0 until the break-up is
  // over and path 1 with the bare body, while the weapons have a table for each of the three
  // phases.
  ASSERT_EQ(s.path.size(), 2u);
  EXPECT_EQ(s.path[0].size(), static_cast<size_t>(f.wp0));
  EXPECT_EQ(s.path[1].size(), static_cast<size_t>(f.wp1));
  ASSERT_EQ(s.weps.size(), 3u);
  EXPECT_EQ(s.weps[0].size(), static_cast<size_t>(f.w0));
  EXPECT_EQ(s.weps[1].size(), static_cast<size_t>(f.w1));
  EXPECT_EQ(s.weps[2].size(), static_cast<size_t>(f.w2));
  EXPECT_EQ(s.shots.size(), static_cast<size_t>(f.lists));
  size_t rows = 0;
  for (const auto& list : s.shots) rows += list.size();
  EXPECT_EQ(rows, static_cast<size_t>(f.rows));

  const auto& kinds = data::bossPartData();
  int fixed = 0, circles = 0;
  for (const auto& p : s.parts) {
    fixed += p.onBoss ? 1 : 0;
    // Circles are counted over the rig as built, so a kind used twice counts twice. The mini boss
    // of 2-1 has two parts of kind 3 with one circle each, giving the 2 in its row.
    circles += static_cast<int>(kinds.at(static_cast<size_t>(p.partType)).hitCircles.size());
  }
  EXPECT_EQ(s.parts.size(), static_cast<size_t>(f.parts));
  EXPECT_EQ(fixed, f.fixed);
  EXPECT_EQ(static_cast<int>(s.parts.size()) - fixed, f.chained);
  EXPECT_EQ(circles, f.circles);
  // Looking up a kind the set lacks creates it with 0, so the zero columns compare without a
  // special case.
  std::map<int, int> byKind;
  for (const auto& t : s.turs) ++byKind[t.turretKind];
  EXPECT_EQ(byKind[0], f.gun);
  EXPECT_EQ(byKind[1], f.laser);
  EXPECT_EQ(byKind[2], f.rocket);
  EXPECT_EQ(byKind[3], f.wing);
  // No set may hold a turret of kind 4, which is why Figures has no column for it.
  EXPECT_EQ(byKind[4], 0);
  EXPECT_EQ(byKind[5], f.healer);
  EXPECT_EQ(s.cols.size(), static_cast<size_t>(f.body));
  // The phases must be reachable in order.
  EXPECT_LT(s.row.phase2Hp, s.row.phase1Hp);
  EXPECT_LT(s.row.phase1Hp, s.row.bossHp);
}

// Every index a reader follows without checking lands inside its table.
TEST_P(BossSetFigures, EveryReferenceLandsInItsTable) {
  const Figures& f = GetParam();
  const data::BossSet& s = data::bossSet(f.e, f.l, f.n);
  const auto& kinds = data::bossPartData();
  const int behaviours = static_cast<int>(data::specialBullets().size());
  const int lists = static_cast<int>(s.shots.size());

  for (const auto& path : s.path) EXPECT_FALSE(path.empty());
  // Gathers each shot list that a weapon or, further down, a gun turret plays, so that a list
  // nothing plays can be found at the end.
  std::set<int> played;
  for (const auto& phase : s.weps) {
    EXPECT_FALSE(phase.empty());
    for (const auto& w : phase) {
      EXPECT_GE(w.shotList, 0);
      EXPECT_LT(w.shotList, lists);
      EXPECT_GE(w.bulletType, 0);
      EXPECT_LT(w.bulletType, behaviours);
      EXPECT_GE(w.tickDivisor, 1);
      played.insert(w.shotList);
    }
  }
  for (const auto& list : s.shots) {
    EXPECT_FALSE(list.empty());
    for (const auto& r : list) {
      EXPECT_GE(r.shotPattern, 0);
      EXPECT_LT(r.shotPattern, kShotPatterns);
      // Looking up the group is the check: an unknown bullet graphic throws.
      EXPECT_NO_THROW(data::bulletGfxGroup(r.bulletGfx)) << r.bulletGfx;
      EXPECT_GT(r.shotSpeed, 0);
    }
  }

  const int nMounts = static_cast<int>(s.row.mounts.size());
  std::set<int> mountsUsed;
  for (size_t i = 0; i < s.parts.size(); ++i) {
    const auto& p = s.parts[i];
    ASSERT_GE(p.partType, 0) << "row " << i;
    ASSERT_LT(p.partType, static_cast<int>(kinds.size())) << "row " << i;
    // The meaning of anchor depends on onBoss: a mount on the body, or the row of the part this
    // one hangs from. In the mini boss of 2-3, rows 2 and 3 have anchors 0 and 1 and so hang from
    // the parts in rows 0 and 1.
    if (p.onBoss) {
      EXPECT_GE(p.anchor, 0) << "row " << i;
      EXPECT_LT(p.anchor, nMounts) << "row " << i;
      mountsUsed.insert(p.anchor);
    } else {
      EXPECT_GE(p.anchor, 0) << "row " << i;
      // A parent with a lower row number is already built when its child needs it, and a loop of
      // parts is impossible. It also means row 0 must sit on the body.
      EXPECT_LT(p.anchor, static_cast<int>(i)) << "row " << i << ": a parent must come first";
    }
    EXPECT_EQ(p.spinFrom, p.partRot) << "row " << i;
    EXPECT_GT(p.partHp, 0) << "row " << i;
  }
  // Each anchor was checked to lie below nMounts, so equal counts mean that every mount is used.
  // Several parts may share a mount: the main boss of 2-3 has four fixed parts on two.
  EXPECT_EQ(static_cast<int>(mountsUsed.size()), nMounts) << "a mount carries no part";

  std::set<int> carriers;
  for (const auto& t : s.turs) {
    EXPECT_GE(t.partRow, 0);
    EXPECT_LT(t.partRow, static_cast<int>(s.parts.size()));
    // insert reports false in second when the row is already there, so a part carries at most one
    // turret.
    EXPECT_TRUE(carriers.insert(t.partRow).second) << "two turrets on part row " << t.partRow;
    EXPECT_GT(t.fullHp, 0);
    // The meaning of turretParams changes with the kind, so each kind has its own length and
    // limits.
    switch (t.turretKind) {
      // A gun holds a shot list and a bullet type. Both are indexes kept as doubles, like the rest
      // of the vector, and are cast back before use. The ASSERT on the length protects the two
      // reads.
      case 0: {
        ASSERT_EQ(t.turretParams.size(), 2u);
        const int list = static_cast<int>(t.turretParams[0]);
        const int type = static_cast<int>(t.turretParams[1]);
        EXPECT_GE(list, 0);
        EXPECT_LT(list, lists);
        EXPECT_GE(type, 0);
        EXPECT_LT(type, behaviours);
        played.insert(list);
        break;
      }
      case 1: EXPECT_EQ(t.turretParams, (std::vector<double>{0, 90, 0.5})); break;
      case 2:
        ASSERT_EQ(t.turretParams.size(), 2u);
        EXPECT_GE(t.turretParams[0], 0);
        EXPECT_GE(t.turretParams[1], 2) << "a limit below 2 never launches";
        break;
      default: EXPECT_EQ(t.turretParams.size(), 1u); break;
    }
  }
  // The indexes gathered were each checked to be below lists, so the two counts agree exactly when
  // no list is left over.
  EXPECT_EQ(static_cast<int>(played.size()), lists) << "a shot list nothing plays";
  EXPECT_FALSE(s.cols.empty()) << "healers aim at a body circle";

  // Mounts mirror about the body's centre line.
  for (int k = 0; k < nMounts / 2; ++k) {
    // Mounts are stored as two halves, where entry k of the second mirrors entry k of the first.
    // With two mounts, (-142, -32) must pair with (142, -32). A new mount therefore has to go into
    // both halves at the same place.
    EXPECT_EQ(s.row.mounts[k + nMounts / 2].mountDx, -s.row.mounts[k].mountDx) << k;
    EXPECT_EQ(s.row.mounts[k + nMounts / 2].mountDy, s.row.mounts[k].mountDy) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(AllThirty, BossSetFigures, ::testing::ValuesIn(kFigures),
                         [](const auto& info) {
                           // Gives names such as E2L1MiniBoss. The printed form 2-1-1 would not
                           // do, since GoogleTest allows no dashes in a test name.
                           const Figures& f = info.param;
                           return "E" + std::to_string(f.e) + "L" + std::to_string(f.l) +
                                  (f.n == 1 ? "MiniBoss" : "MainBoss");
                         });

// Steps just outside each index in turn: episodes 0 and 4, levels 0 and 6, bosses 0 and 3. The
// others stay valid, so each throw comes from the one index that is wrong.
TEST(BossTables, UnknownSetThrows) {
  for (auto [e, l, n] : {std::array{0, 1, 1}, {4, 1, 1}, {1, 0, 1}, {1, 6, 1}, {1, 1, 0}, {1, 1, 3}})
    EXPECT_THROW(data::bossSet(e, l, n), std::out_of_range) << e << "-" << l << "-" << n;
}

// Compares this set value by value, where most sets are held by counts and ranges. A change that
// keeps the counts but alters a row of this boss fails here.
TEST(BossTables, MiniBossOfTheSecondEpisodesFirstLevelKeepsItsHandMadeRows) {
  const data::BossSet& s = data::bossSet(2, 1, 1);
  ASSERT_EQ(s.row.mounts.size(), 2u);
  EXPECT_EQ(s.row.mounts[0].mountDx, -142);
  EXPECT_EQ(s.row.mounts[0].mountDy, -32);
  EXPECT_EQ(s.row.mounts[1].mountDx, 142);
  EXPECT_DOUBLE_EQ(s.row.delayStep, 0.4);

  // Packs a waypoint into an array so that a single comparison covers x, y and wait, and a failure
  // prints all three.
  auto wp = [](const BossWaypoint& w) { return std::array{w.pointX, w.pointY, w.waitTicks}; };
  EXPECT_EQ(wp(s.path[0][0]), (std::array{250, 126, 30}));
  EXPECT_EQ(wp(s.path[1][0]), (std::array{64, 64, 30}));
  EXPECT_EQ(wp(s.path[1][1]), (std::array{426, 68, 30}));
  EXPECT_EQ(wp(s.path[1][2]), (std::array{254, 254, 30}));

  using W = std::array<int, 5>;
  // One inner list for each phase, each row holding tickDivisor, shotList, bulletType, muzzleDx
  // and muzzleDy. The sizes 3, 1 and 5 are those of this set's row in kFigures.
  const std::vector<std::vector<W>> weps = {
      {{1, 1, 1, 0, 0}, {1, 1, 0, 40, 0}, {1, 1, 2, -40, 0}},
      {{1, 3, 0, 0, 0}},
      {{2, 0, 14, 0, 0}, {1, 1, 8, 0, 0}, {1, 2, 4, 0, 0}, {1, 1, 8, 0, 0}, {1, 0, 14, 0, 0}}};
  for (size_t ph = 0; ph < 3; ++ph) {
    // An ASSERT, because the loop below indexes both tables by the expected length and a shorter
    // one would be read past its end.
    ASSERT_EQ(s.weps[ph].size(), weps[ph].size()) << ph;
    for (size_t j = 0; j < weps[ph].size(); ++j) {
      const auto& w = s.weps[ph][j];
      EXPECT_EQ((W{w.tickDivisor, w.shotList, w.bulletType, w.muzzleDx, w.muzzleDy}), weps[ph][j])
          << ph << "/" << j;
    }
  }

  using R = std::array<int, 6>;
  // Rows hold shotDelay, shotPattern, bulletGfx, sideOffset, fwdOffset and shotSpeed. The second
  // list is left empty here and filled below.
  std::vector<std::vector<R>> shots = {
      {{8, 1260, 0, 8, 8, 3}, {1, 1260, 0, -8, -8, 3}, {25, 1260, 5, 0, 0, 3}},
      {},
      {{6, 2085, 11, 0, 0, 3}, {6, 1941, 11, 0, 0, 3}},
      {{20, 2084, 6, 0, 16, 3}, {6, 1940, 6, 0, 16, 3}}};
  // Eight rows that differ in their pattern alone. They bring the four lists to 3 + 8 + 2 + 2 = 15
  // rows, the total kFigures gives for this set.
  for (int p : {1433, 1721, 1433, 1145, 857, 569, 857, 1145}) shots[1].push_back({8, p, 21, 0, 0, 3});
  ASSERT_EQ(s.shots.size(), shots.size());
  for (size_t li = 0; li < shots.size(); ++li) {
    ASSERT_EQ(s.shots[li].size(), shots[li].size()) << li;
    for (size_t ri = 0; ri < shots[li].size(); ++ri) {
      const auto& r = s.shots[li][ri];
      EXPECT_EQ((R{r.shotDelay, r.shotPattern, r.bulletGfx, r.sideOffset, r.fwdOffset, r.shotSpeed}),
                shots[li][ri])
          << li << "/" << ri;
    }
  }

  ASSERT_EQ(s.parts.size(), 2u);
  // The second value is 1 for a part on the body, and the third is then its mount. The two parts
  // below sit on mounts 0 and 1 with opposite angles, but their health differs: 2500 and 4000.
  auto part = [](const BossPartRow& p) {
    return std::array{p.partType, p.onBoss ? 1 : 0, p.anchor, p.partRot, p.spinFrom, p.spinTo, p.spin, p.partHp};
  };
  EXPECT_EQ(part(s.parts[0]), (std::array{3, 1, 0, 90, 90, 100, -1, 2500}));
  EXPECT_EQ(part(s.parts[1]), (std::array{3, 1, 1, -90, -90, -100, -1, 4000}));
  ASSERT_EQ(s.turs.size(), 2u);
  auto tur = [](const TurretRow& t) { return std::array{t.turretKind, t.partRow, t.fullHp, t.offTicks, t.onTicks}; };
  // The turrets are listed in the opposite order to the parts: the first rides part row 1 and the
  // second row 0.
  EXPECT_EQ(tur(s.turs[0]), (std::array{0, 1, 1500, 80, 30}));
  EXPECT_EQ(tur(s.turs[1]), (std::array{0, 0, 1500, 90, 30}));
  // Both guns play shot list 0 with bullet type 10.
  for (const auto& t : s.turs) EXPECT_EQ(t.turretParams, (std::vector<double>{0, 10}));
  EXPECT_EQ(s.cols.size(), data::bossSet(1, 1, 1).cols.size());
}

// Checks a rig two links deep: two connectors on the body, each carrying a further part. Both
// mounts are the same point, (0, 90), which still satisfies the mirror rule because its dx is 0.
TEST(BossTables, SpinningConnectorRigOfTheSecondEpisodesThirdLevel) {
  const data::BossSet& s = data::bossSet(2, 3, 1);
  ASSERT_EQ(s.row.mounts.size(), 2u);
  for (const auto& m : s.row.mounts) EXPECT_EQ((std::array{m.mountDx, m.mountDy}), (std::array{0, 90}));
  auto part = [](const BossPartRow& p) {
    return std::array{p.partType, p.onBoss ? 1 : 0, p.anchor, p.partRot, p.spinFrom, p.spinTo, p.spin, p.partHp};
  };
  ASSERT_EQ(s.parts.size(), 4u);
  // spinFrom and spinTo are equal, which marks a part that turns all the way round. At a spin of
  // -1 that takes 360 passes. The parts in rows 2 and 3 have two different limits, 90 and 100
  // degrees either side.
  EXPECT_EQ(part(s.parts[0]), (std::array{9, 1, 0, 84, 84, 84, -1, 5000}));
  EXPECT_EQ(part(s.parts[1]), (std::array{9, 1, 1, -110, -110, -110, -1, 5000}));
  EXPECT_EQ(part(s.parts[2]), (std::array{3, 0, 0, 90, 90, 100, -1, 5000}));
  EXPECT_EQ(part(s.parts[3]), (std::array{3, 0, 1, -90, -90, -100, -1, 5000}));
  ASSERT_EQ(s.turs.size(), 2u);
  EXPECT_EQ(s.turs[0].partRow, 2);
  EXPECT_EQ(s.turs[0].fullHp, 3000);
  EXPECT_EQ(s.turs[0].offTicks, 70);
  // This gun rides the connector in row 1 itself, while the other rides the part at the end of the
  // first connector.
  EXPECT_EQ(s.turs[1].partRow, 1);
  EXPECT_EQ(s.turs[1].fullHp, 2500);
  EXPECT_EQ(s.turs[1].offTicks, 80);
  for (const auto& t : s.turs) {
    EXPECT_EQ(t.onTicks, 300);
    EXPECT_EQ(t.turretParams, (std::vector<double>{0, 6}));
  }
}

// Pins the table that partType indexes, so the order of the entries is part of what is checked.
// Moving a kind would change each rig that names it by number.
TEST(BossTables, PartKindsGiveLengthAndCircles) {
  struct Kind { int tip; std::vector<int> dists; int rad; };
  // Each entry is the tip length, the distances of the circles along the part, and the one
  // threshold they share. A threshold is twice the squared radius, so 800 stands for 20 px and
  // 1250 for 25 px. The last four kinds have no circles at all.
  const std::vector<Kind> want = {
      {124, {0, 20, 40, 60, 80, 100, 120}, 800}, {90, {0, 20, 40, 60, 80, 90}, 1250},
      {90, {0, 20, 40, 60, 80, 90}, 800},        {0, {0}, 800},
      {67, {0, 15, 30, 45, 60, 67}, 450},        {50, {0, 15, 30, 45, 50}, 450},
      {50, {0, 15, 30, 45, 50}, 288},            {50, {}, 0},
      {100, {}, 0},                               {150, {}, 0},
      {250, {}, 0}};
  const auto& kinds = data::bossPartData();
  ASSERT_EQ(kinds.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(kinds[k].tipLength, want[k].tip) << k;
    std::vector<int> dists;
    for (const auto& c : kinds[k].hitCircles) {
      dists.push_back(c.circleDist);
      EXPECT_EQ(c.hitRad, want[k].rad) << k;
    }
    EXPECT_EQ(dists, want[k].dists) << k;
  }
}

// The key is level and boss number without the episode: the same circles are expected in all three
// episodes, so a change to one set's body has to be made in its two siblings as well.
TEST(BossTables, BodyCirclesFollowLevelAndKindAlone) {
  using C = std::array<int, 3>;
  // Circles are dx, dy and threshold, measured from the centre of the body. A threshold of 2450 is
  // a radius of 35 px and 7200 one of 60 px.
  const std::map<std::pair<int, int>, std::vector<C>> want = {
      {{1, 1}, {{0, 0, 2450}, {0, 40, 2450}, {-40, 40, 2450}, {40, 40, 2450}, {-65, 30, 1250}, {65, 30, 1250}}},
      {{2, 1}, {{0, 0, 4050}, {-55, 0, 800}, {55, 0, 800}, {-65, -40, 800}, {65, -40, 800}}},
      {{3, 1}, {{0, 10, 5000}, {-50, 10, 1250}, {50, 10, 1250}}},
      {{4, 1}, {{0, 0, 7200}, {-60, 40, 1800}, {60, 40, 1800}, {-60, -10, 1800}, {60, -10, 1800}}},
      {{5, 1}, {{0, 0, 5000}, {-60, -15, 1250}, {60, -15, 1250}}},
      {{1, 2}, {{0, 0, 7200}, {-60, 0, 7200}, {60, 0, 7200}}},
      {{2, 2}, {{0, 0, 6050}, {-50, 0, 6050}, {50, 0, 6050}}},
      {{3, 2}, {{0, 25, 7200}, {0, -10, 7200}}},
      {{4, 2}, {{40, 30, 11250}, {-40, 30, 11250}}},
      {{5, 2}, {{0, -20, 14450}, {-80, -40, 3050}, {80, -40, 3050}}}};
  for (const auto& [key, circles] : want) {
    for (int e = 1; e <= 3; ++e) {
      const auto& cols = data::bossSet(e, key.first, key.second).cols;
      std::vector<C> got;
      for (const auto& c : cols) got.push_back({c.circleDx, c.circleDy, c.hitRad});
      EXPECT_EQ(got, circles) << e << "-" << key.first << "-" << key.second;
    }
  }
}

// Tallies over all thirty sets: a content change that breaks one shows here.
TEST(BossTables, GameWideTallies) {
  int waypoints = 0, weapons = 0, divisor1 = 0, lists = 0, rows = 0, speed3 = 0;
  int parts = 0, fixed = 0, spinning = 0, spinOne = 0, hp4000 = 0, turrets = 0;
  int onPods = 0, onConnectors = 0, gunList0 = 0, gunAimed = 0, gap10 = 0;
  // One counter for each of the 11 part kinds, indexed by partType.
  std::vector<int> kindRows(11, 0);
  const auto behaviours = data::specialBullets();
  for (int e = 1; e <= 3; ++e)
    for (int l = 1; l <= 5; ++l)
      for (int n = 1; n <= 2; ++n) {
        const auto& s = data::bossSet(e, l, n);
        for (const auto& p : s.path) waypoints += static_cast<int>(p.size());
        for (const auto& ph : s.weps)
          for (const auto& w : ph) {
            ++weapons;
            // A comparison adds 1 when it holds and 0 when it does not; the tallies below count
            // the same way.
            divisor1 += w.tickDivisor == 1;
          }
        lists += static_cast<int>(s.shots.size());
        for (const auto& lst : s.shots)
          for (const auto& r : lst) {
            ++rows;
            speed3 += r.shotSpeed == 3;
          }
        for (const auto& p : s.parts) {
          ++parts;
          fixed += p.onBoss;
          // Counts the parts whose two limits are equal, whatever their spin.
          spinning += p.spinTo == p.spinFrom;
          spinOne += p.spin == 1 || p.spin == -1;
          hp4000 += p.partHp == 4000;
          ++kindRows[static_cast<size_t>(p.partType)];
        }
        for (const auto& t : s.turs) {
          ++turrets;
          // A turret knows its part by row, so the kind has to be fetched from the part. Kinds 7
          // and up are the ones without hit circles.
          const int kind = s.parts[static_cast<size_t>(t.partRow)].partType;
          onPods += kind == 3;
          onConnectors += kind >= 7;
          if (t.turretKind == 0) {
            gunList0 += t.turretParams[0] == 0;
            // A gun's second parameter indexes the bullet behaviours, and the flag there tells
            // whether the gun aims.
            gunAimed += behaviours[static_cast<size_t>(t.turretParams[1])].aimed;
          }
          if (t.turretKind == 2) gap10 += t.turretParams[0] == 10;
        }
      }
  EXPECT_EQ(waypoints, 181);
  EXPECT_EQ(weapons, 298);
  EXPECT_EQ(divisor1, 241);
  EXPECT_EQ(lists, 152);
  EXPECT_EQ(rows, 865);
  EXPECT_EQ(speed3, 630);
  EXPECT_EQ(parts, 208);
  EXPECT_EQ(fixed, 150);
  EXPECT_EQ(spinning, 14);
  EXPECT_EQ(spinOne, 204);
  EXPECT_EQ(hp4000, 134);
  // The eleven counts add up to 208, the number of parts, so both figures have to change together
  // when a part is added.
  EXPECT_EQ(kindRows, (std::vector<int>{20, 4, 22, 92, 18, 16, 12, 2, 4, 16, 2}));
  EXPECT_EQ(turrets, 166);
  EXPECT_EQ(onPods, 78);
  EXPECT_EQ(onConnectors, 5);
  EXPECT_EQ(gunList0, 64);
  EXPECT_EQ(gunAimed, 36);
  EXPECT_EQ(gap10, 15);
}

// The range each boss column must reach, met at both ends: the fights use the whole of it.
TEST(BossContent, EveryColumnReachesBothEndsOfItsRange) {
  // Holds the smallest and largest value met so far for each column name.
  std::map<std::string, std::pair<double, double>> seen;
  // The first value of a column sets both ends, and later ones can only widen them. Starting from
  // 0 instead would spoil a column that never comes near it: wing.fullHp runs from 1000 to 1000
  // and would read 0 to 1000.
  auto see = [&](const std::string& name, double v) {
    auto [it, fresh] = seen.try_emplace(name, v, v);
    it->second.first = std::min(it->second.first, v);
    it->second.second = std::max(it->second.second, v);
  };
  // Indexed by turretKind, so the order must follow the kind numbers.
  const char* kinds[] = {"gun", "laser", "rocket", "wing", "primary", "healer"};
  for (int e = 1; e <= 3; ++e)
    for (int l = 1; l <= 5; ++l)
      for (int n = 1; n <= 2; ++n) {
        const auto& s = data::bossSet(e, l, n);
        for (const auto& m : s.row.mounts) {
          see("mountDx", m.mountDx);
          see("mountDy", m.mountDy);
        }
        for (size_t li = 0; li < s.path.size(); ++li)
          for (const auto& w : s.path[li]) {
            // The two paths are kept as separate columns because their ranges differ: path 0 has x
            // from 48 to 465, path 1 from 22 to 488.
            see("path" + std::to_string(li) + ".x", w.pointX);
            see("path" + std::to_string(li) + ".y", w.pointY);
          }
        for (const auto& ph : s.weps)
          for (const auto& w : ph) {
            see("tickDivisor", w.tickDivisor);
            see("weapon.bulletType", w.bulletType);
            see("muzzleDx", w.muzzleDx);
            see("muzzleDy", w.muzzleDy);
          }
        for (const auto& lst : s.shots) {
          see("listRows", static_cast<double>(lst.size()));
          for (const auto& r : lst) {
            see("shotDelay", r.shotDelay);
            see("shotPattern", r.shotPattern);
            see("bulletGfx", r.bulletGfx);
            see("sideOffset", r.sideOffset);
            see("fwdOffset", r.fwdOffset);
            see("shotSpeed", r.shotSpeed);
          }
        }
        for (const auto& p : s.parts) {
          see("partRot", p.partRot);
          see("partHp", p.partHp);
        }
        for (const auto& t : s.turs) {
          // The kind becomes part of the column name, so guns and rockets, for example, are
          // measured apart.
          const std::string k = kinds[t.turretKind];
          see(k + ".fullHp", t.fullHp);
          see(k + ".offTicks", t.offTicks);
          see(k + ".onTicks", t.onTicks);
          if (t.turretKind == 0) see("gun.shotList", t.turretParams[0]);
          if (t.turretKind == 2) {
            see("rocket.rocketGap", t.turretParams[0]);
            see("rocket.rocketLimit", t.turretParams[1]);
          }
        }
      }
  struct Range {
    const char* column;
    double lo, hi;
  };
  // clang-format off
  const Range ranges[] = {
      {"mountDx", -224, 224}, {"mountDy", -140, 90}, {"path0.x", 48, 465}, {"path0.y", 64, 386},
      {"path1.x", 22, 488}, {"path1.y", 16, 588}, {"tickDivisor", 1, 20}, {"weapon.bulletType", 0, 16},
      {"muzzleDx", -60, 80}, {"muzzleDy", -60, 60}, {"listRows", 1, 57}, {"shotDelay", 0, 60},
      {"shotPattern", 0, 4313}, {"bulletGfx", 0, 29}, {"sideOffset", -32, 32}, {"fwdOffset", -40, 36},
      {"shotSpeed", 1, 10}, {"partRot", -270, 90}, {"partHp", 1000, 10000},
      {"gun.shotList", 0, 7}, {"gun.fullHp", 500, 5500}, {"gun.offTicks", 10, 190}, {"gun.onTicks", 5, 300},
      {"laser.fullHp", 500, 6000}, {"laser.offTicks", 30, 185}, {"laser.onTicks", 90, 165},
      {"rocket.rocketGap", 2, 40}, {"rocket.rocketLimit", 2, 4}, {"rocket.fullHp", 400, 4000},
      {"rocket.offTicks", 20, 165}, {"rocket.onTicks", 30, 160},
      {"wing.fullHp", 1000, 1000}, {"wing.offTicks", 100, 145}, {"wing.onTicks", 300, 300},
      {"healer.fullHp", 1000, 5000}, {"healer.offTicks", 30, 90}, {"healer.onTicks", 60, 100},
  };
  // clang-format on
  for (const Range& c : ranges) {
    // A name that was never recorded must stop here: the lookup below would create it as 0 to 0
    // and report a misleading range.
    ASSERT_TRUE(seen.contains(c.column)) << c.column;
    const auto [lo, hi] = seen[c.column];
    // Both ends are compared for equality, so a table that no longer reaches an end fails just as
    // one that goes past it does.
    EXPECT_EQ(lo, c.lo) << c.column << " runs " << lo << " to " << hi << ", not " << c.lo << " to " << c.hi;
    EXPECT_EQ(hi, c.hi) << c.column << " runs " << lo << " to " << hi << ", not " << c.lo << " to " << c.hi;
  }
}

// The points the boss leaves, one per flight, as the game's flight step flies the phase's path
// from (x, y): whole steps, resting up to one step short of each waypoint.
std::vector<std::pair<double, double>> restsOf(GameRoot& g, int phase, double x, double y, std::size_t flights) {
  // The flight starts from a fresh clip with its counters at zero, so nothing is carried over from
  // the path flown before.
  g.theBoss = plat::Clip::make("boss");
  g.theBoss->x = x;
  g.theBoss->y = y;
  g.bossLevel = phase;
  g.bossPathPos = g.bossMoveTicks = g.bossV_l = g.bossDistance = 0;
  std::vector<std::pair<double, double>> out;
  // The cap on ticks ends the loop for a path that never yields enough rests. The caller then gets
  // fewer points than it asked for.
  for (int tick = 0; out.size() < flights && tick < 20000; ++tick) {
    // Wait and position are read before the step. When the wait runs out in this step the boss may
    // already have moved, so the place it rested at is the one saved here.
    const int waited = g.bossMoveTicks;
    const double bx = g.theBoss->x, by = g.theBoss->y;
    g.bossFlightStep();
    if (waited > 0 && g.bossMoveTicks == 0) out.emplace_back(bx, by);
  }
  return out;
}

// Binds each of the thirty bosses' tables in turn and calls fn(e, l, n, turn), where turn is
// how many passes its slowest spinning part takes to come round.
template <class Fn>
void forEachBoss(GameRoot& g, Fn&& fn) {
  for (int e = 1; e <= 3; ++e)
    for (int l = 1; l <= 5; ++l)
      for (int n = 1; n <= 2; ++n) {
        g.currentStage = e;
        g.currentLevel = l;
        // Points the game's current boss tables at this set, so fn can read g.bossPath, g.bossTurs
        // and the rest without naming the set again.
        g.bindBossTables(e, l, n);
        // A rig without a spinning part needs one pass. Otherwise the slowest spinner decides: a
        // spin of -1 needs 360 passes and one of 2 needs 180, so both together give 360. Parts
        // with no spin are left out, which also avoids a division by zero.
        int turn = 1;
        for (const auto& p : g.bossParts)
          if (p.spinTo == p.spinFrom && p.spin != 0) turn = std::max(turn, 360 / std::abs(p.spin));
        fn(e, l, n, turn);
      }
}

// The bound boss's rig built afresh with the body at (x, y); the turrets follow their parts
// and do nothing else.
void rigAt(GameRoot& g, double x, double y) {
  // The old rig goes first, since this is called again and again on one game and its parts and
  // turrets would otherwise stay beside the new ones.
  g.destroyBossRig();
  g.theBoss = plat::Clip::make("boss");
  g.theBoss->x = x;
  g.theBoss->y = y;
  g.bossReady = false;
  g.bossLevel = phaseTurrets;
  // Parts come before turrets, because each turret is placed on a part row.
  g.spawnBossParts();
  g.spawnTurrets();
}

// Resting along its first path, the rig the game builds stands where a player sees it: every
// turret and every hit circle on the field and below the HUD's top strip, spinning parts at
// every angle of their turn and every other part turned up to 30 degrees either way, as the
// break-up's shaking turns them; at each waypoint of its last path likewise, unshaken, since
// its parts are dead by then. That keeps every later round of a path on the field too
// (BossFights plays the entrance and the first round tick by tick). Episode 2 level 1's mini
// boss keeps its hand-made last path, which takes the pods it has lost by then past the
// field's edge.
TEST(BossContent, EveryTurretAndPartIsOnTheFieldAtEveryRest) {
  constexpr double kEdge = 8;        // how far inside a centre must stand
  constexpr double kHudStrip = 47;   // the HUD's top strip covers y 0..46
  constexpr double kShake = 30;
  GameHarness h;
  GameRoot& g = h.game();
  // With the margins, a centre must lie at x 8 to 492 and y 55 to 592.
  auto onField = [&](double x, double y) {
    return x >= kEdge && x <= 500 - kEdge && y >= kHudStrip + kEdge && y <= 600 - kEdge;
  };
  int rests = 0;
  forEachBoss(g, [&](int e, int l, int n, int turn) {
    struct Rest {
      double x, y, shake;
    };
    std::vector<Rest> at;
    // Asks for three rounds of the path and one rest more, as the first is skipped below. A path
    // of 2 waypoints asks for 7 rests and uses 6, and the three shakes turn those into 18
    // positions.
    auto along0 = restsOf(g, phaseTurrets, 250, 100, 3 * g.bossPath[0].size() + 1);
    for (std::size_t i = 1; i < along0.size(); ++i)
      for (double shake : {-kShake, 0.0, kShake}) at.push_back({along0[i].first, along0[i].second, shake});
    if (!(e == 2 && l == 1 && n == 1))
      for (const BossWaypoint& w : g.bossPath[1]) at.push_back({double(w.pointX), double(w.pointY), 0});
    for (const Rest& r : at) {
      ++rests;
      rigAt(g, r.x, r.y);
      // Parts with two different limits get the extra turn. A part that goes all the way round
      // passes every angle in the loop below, so shaking it would add nothing.
      for (auto& p : g.parts)
        if (p.spinFrom != p.spinTo) p.clip->setRotation(p.clip->rotation() + r.shake);
      int off = 0;
      // Runs enough passes for a whole turn of the slowest spinner and stops at the first pass
      // with something off the field, so the failure is reported once for each rest. Parts are
      // moved before the turrets that ride on them, the order the fight uses.
      for (int pass = 0; pass < turn && off == 0; ++pass) {
        g.droneLoop();
        g.loopTurrets();
        for (const PartCircle& c : g.partCols) off += !onField(c.posX, c.posY);
        for (const Turret& t : g.turs) off += !onField(t.clip->x, t.clip->y);
      }
      EXPECT_EQ(off, 0) << e << "-" << l << "-" << n << " resting at " << r.x << ", " << r.y << ", parts turned by "
                        << r.shake;
    }
  });
  // Guards against a loop that checks nothing, for instance if restsOf came back empty.
  EXPECT_GT(rests, 400);
}

// A healer lifts the boss back while it lives, so it must stand mostly open to the ship's fire:
// at every rest and every angle of a spinning rig, shots rising straight up through at least 50
// of the 99 columns of the turret's reach meet it before the body or a part circle takes them.
TEST(BossContent, EveryHealerCanBeShotFromBelowAtEveryRest) {
  GameHarness h;
  GameRoot& g = h.game();
  // Where a shot rising at x first enters a circle of threshold hitRad (r² + r²); far above
  // the field when it passes the circle by.
  auto entry = [](double x, double cx, double cy, double hitRad) {
    // The threshold is twice the squared radius, so half of it is r². y grows downwards, so a
    // rising shot meets the lower edge first, at cy + sqrt(r² - dx²). With a threshold of 800 and
    // dx 12 that is sqrt(400 - 144) = 16 px below the centre.
    const double r2 = hitRad / 2, dx = x - cx;
    return dx * dx <= r2 ? cy + std::sqrt(r2 - dx * dx) : -1e9;
  };
  int healers = 0;
  forEachBoss(g, [&](int e, int l, int n, int turn) {
    // Returning leaves just this call, and forEachBoss goes on to the next boss.
    if (std::none_of(g.bossTurs.begin(), g.bossTurs.end(),
                     [](const TurretRow& t) { return t.turretKind == turretHealer; }))
      return;
    for (const auto& path : g.bossPath)
      for (const BossWaypoint& w : path) {
        rigAt(g, w.pointX, w.pointY);
        // The check is made after every pass, so a healer that a spinning part covers at a few
        // angles alone is still caught.
        for (int pass = 0; pass < turn; ++pass) {
          g.droneLoop();
          g.loopTurrets();
          for (const Turret& t : g.turs) {
            if (t.turretKind != turretHealer) continue;
            // Counts checks and not turrets: one healer adds one for each pass at each waypoint.
            // The total merely has to show that some were made.
            ++healers;
            // The turret's threshold becomes a radius in the same way as in entry.
            const double reach = std::sqrt(g.bossTurret_Rad / 2.0);
            int open = 0;
            for (double x = std::ceil(t.clip->x - reach); x <= t.clip->x + reach; ++x) {
              // The largest y is the obstacle a rising shot meets first. Starting far above the
              // field leaves a column with nothing in it open.
              double blocked = -1e9;
              // Body circles are offsets from the boss, which rigAt put on the waypoint, while
              // part circles already hold field positions.
              for (const BossCircle& c : g.bossCols)
                blocked = std::max(blocked, entry(x, w.pointX + c.circleDx, w.pointY + c.circleDy, c.hitRad));
              for (const PartCircle& c : g.partCols)
                blocked = std::max(blocked, entry(x, c.posX, c.posY, c.hitRad));
              // Adds 1 when the shot reaches the turret before, or at the same height as, the
              // nearest obstacle.
              open += entry(x, t.clip->x, t.clip->y, g.bossTurret_Rad) >= blocked;
            }
            // Fifty of 99 columns is a bare majority.
            EXPECT_GE(open, 50) << e << "-" << l << "-" << n << " resting at " << w.pointX << ", " << w.pointY
                                << ": the healer at " << t.clip->x << ", " << t.clip->y << " is mostly hidden";
          }
        }
      }
  });
  EXPECT_GT(healers, 0);
}

// The clip names the game builds from the tables, against the art.
class BossArt : public ::testing::Test {
 protected:
  // GoogleTest builds the fixture anew for each test, so every test fills a library of its own.
  void SetUp() override { assets::registerAllClips(lib); }
  plat::ClipLibrary lib;
};

// Builds the set of clip names the tables lead to, compares it with the declared list, then
// creates each clip and plays its hit animation.
TEST_F(BossArt, EveryNameTheTablesMakeIsDrawnWithAHitAnimation) {
  std::set<std::string> names;
  const auto behaviours = data::specialBullets();
  for (int e = 1; e <= 3; ++e)
    for (int l = 1; l <= 5; ++l)
      for (int n = 1; n <= 2; ++n) {
        const auto& s = data::bossSet(e, l, n);
        const std::string lv = std::to_string(l);
        names.insert((n == 1 ? "mini_" : "boss_") + lv);
        // A part kind without hit circles shares one clip name across all levels. Other names use
        // the kind plus one, so kind 3 on level 2 is part_2_4.
        for (const auto& p : s.parts)
          names.insert(data::bossPartData()[static_cast<size_t>(p.partType)].hitCircles.empty()
                           ? std::string("invisiblePart")
                           : "part_" + lv + "_" + std::to_string(p.partType + 1));
        for (const auto& t : s.turs) {
          std::string name = "turret_" + lv + "_" + std::to_string(t.turretKind);
          // A gun whose bullet behaviour aims has a clip of its own, such as turret_1_0a beside
          // turret_1_0.
          if (t.turretKind == 0 && behaviours[static_cast<size_t>(t.turretParams[1])].aimed) name += "a";
          names.insert(name);
        }
      }
  // The sets must be equal, so a declared name that no table leads to fails just as a missing one
  // does.
  EXPECT_EQ(names, (std::set<std::string>(data::bossClipNames().begin(), data::bossClipNames().end())));
  for (const auto& name : names) {
    ASSERT_TRUE(lib.has(name)) << name;
    auto clip = lib.create(name);
    const bool body = name.rfind("mini_", 0) == 0 || name.rfind("boss_", 0) == 0;
    // On a boss body the hit plays on the child named boss; parts and turrets play it themselves.
    plat::ClipPtr hit = body ? clip->getChildByName("boss") : clip;
    ASSERT_TRUE(hit) << name << " has no hull child";
    ASSERT_GE(hit->totalFrames(), 2) << name;
    // A hit plays from frame 2 and comes back to rest on frame 1.
    hit->gotoAndPlay(2);
    // The bound of ten frames makes an animation that never stops fail the check below instead of
    // looping for good.
    for (int i = 0; i < 10 && hit->isPlaying(); ++i) hit->nextFrame();
    EXPECT_FALSE(hit->isPlaying()) << name;
    EXPECT_EQ(hit->currentFrame(), 1) << name;
    if (body) {
      EXPECT_TRUE(clip->getChildByName("bad")) << name;
      EXPECT_TRUE(hit->graphics().hasExtent()) << name;
    } else if (name != "invisiblePart") {
      // Every clip but the invisible part must draw something.
      EXPECT_TRUE(clip->graphics().hasExtent()) << name;
    }
  }
}

TEST_F(BossArt, TurretsCarryTheChildTheirKindDrives) {
  struct Case { std::string name, child; };
  for (int l = 1; l <= 5; ++l) {
    const std::string lv = std::to_string(l);
    // Kinds 1, 2 and 5 need glow, and kinds 3 and 4 need cir. Kind 4 is checked although no boss
    // set holds such a turret.
    for (const Case& c : {Case{"turret_" + lv + "_1", "glow"}, Case{"turret_" + lv + "_2", "glow"},
                          Case{"turret_" + lv + "_5", "glow"}, Case{"turret_" + lv + "_3", "cir"},
                          Case{"turret_" + lv + "_4", "cir"}}) {
      auto clip = lib.create(c.name);
      EXPECT_TRUE(clip->getChildByName(c.child)) << c.name;
    }
    EXPECT_FALSE(lib.create("turret_" + lv + "_0")->getChildByName("glow"));
  }
  // The launcher's muzzle fire shows only while it plays.
  auto glow = lib.create("turret_2_2")->getChildByName("glow");
  // The child exists from the start but draws nothing on its first frame; its drawing begins on
  // frame 2.
  EXPECT_FALSE(glow->graphics().hasExtent());
  glow->gotoAndPlay(2);
  EXPECT_TRUE(glow->graphics().hasExtent());
}

// Checks that building the game copied each set to the matching slot. Health is compared by value
// and the other tables by their size.
TEST(BossStartUp, WritesEverySetIntoTheGame) {
  GameHarness h;
  GameRoot& g = h.game();
  for (int e = 1; e <= 3; ++e)
    for (int l = 1; l <= 5; ++l)
      for (int n = 1; n <= 2; ++n) {
        const auto& s = data::bossSet(e, l, n);
        EXPECT_EQ(g.boss_[e][l][n].bossHp, s.row.bossHp);
        EXPECT_EQ(g.bossPath_[e][l][n].size(), s.path.size());
        EXPECT_EQ(g.bossWeps_[e][l][n][2].size(), s.weps[2].size());
        EXPECT_EQ(g.bossShots_[e][l][n].size(), s.shots.size());
        EXPECT_EQ(g.bossParts_[e][l][n].size(), s.parts.size());
        EXPECT_EQ(g.bossTurs_[e][l][n].size(), s.turs.size());
        EXPECT_EQ(g.bossCols_[e][l][n].size(), s.cols.size());
      }
  EXPECT_EQ(g.boss_[1][5][2].bossName, "Last Boss");
  // The one set whose phase2Hp is not a quarter of its full health: 26000 / 4 would be 6500.
  EXPECT_EQ(g.boss_[3][2][1].phase2Hp, 7500);
  EXPECT_EQ(g.bossPartData.size(), 11u);
  // Episodes and bosses are numbered from 1 in these arrays, so their slots at index 0 exist and
  // stay empty.
  EXPECT_TRUE(g.bossParts_[0][1][1].empty());
  EXPECT_TRUE(g.bossParts_[1][1][0].empty());
}

}  // namespace
