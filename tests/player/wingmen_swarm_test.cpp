// The Particle Shower, Electric and Targeted wingmen.
#include "player/wingmen_fixture.hpp"

namespace {

// Runs the pass of three wingman types tick by tick on a bare field and checks when they fire, how
// much damage lands and what happens to the shots. Each case starts with reset, which zeroes the
// timers, so tick numbers count from there; card flags and targets must be set after it. step then
// runs the pass picked by type and level, which adds to and removes from g.pRockets and draws on
// g.wingClip. Several dart tests clear allowWings once a dart is out, so that darts in flight
// carry on while no new marks are made.
int electricArcs(const GameRoot& g) {
  int n = 0;
  for (const auto& c : g.wingClip->children()) n += c->className == "electric" ? 1 : 0;
  return n;
}

// ---------------------------------------------------------------------------------------
// Particle Shower

TEST_F(WingField, ShowerBurstTimingAndSizeByLevel) {
  // firstVolley is the tick of the burst's first volley and cycle the tick of its last, after
  // which the count restarts. At level 1, 15 volleys six ticks apart run from 85 to 85 + 14 * 6 =
  // 169.
  struct Case {
    int level, firstVolley, cycle, perVolley, volleys;
  };
  const Case cases[] = {
      {1, 85, 169, 4, 15}, {2, 74, 169, 6, 20}, {3, 63, 139, 8, 20}, {4, 52, 109, 6, 20}, {5, 41, 79, 6, 20},
  };
  for (const Case& c : cases) {
    reset(wingmanShower, c.level);
    g.player->y = 100000;  // far below: the particles never leave and hit nothing
    std::vector<int> volleyTicks;
    // Running on past the cycle by firstVolley ticks takes in exactly one volley of the second
    // burst, hence the volleys + 1 expected below.
    for (int t = 1; t <= c.cycle + c.firstVolley; ++t) {
      // The growth of the list equals the volley size only because no particle is removed in the
      // same tick.
      const std::size_t before = g.pRockets.size();
      step();
      const int added = static_cast<int>(g.pRockets.size() - before);
      if (added == 0) continue;
      volleyTicks.push_back(t);
      EXPECT_EQ(added, c.perVolley) << "level " << c.level << " tick " << t;
    }
    // Fatal on a wrong count, because the checks below index into the list.
    ASSERT_EQ(static_cast<int>(volleyTicks.size()), c.volleys + 1) << "level " << c.level;
    EXPECT_EQ(volleyTicks.front(), c.firstVolley) << "level " << c.level;
    EXPECT_EQ(volleyTicks[static_cast<std::size_t>(c.volleys - 1)], c.cycle) << "level " << c.level;
    EXPECT_EQ(volleyTicks.back(), c.cycle + c.firstVolley) << "the next burst starts afresh";
  }
}

// The first volley of level 1 comes on tick 85. Particles are thrown in left and right pairs, and
// k is the index of the pair's first: for k = 2 of P = 4, 2 / 4 * 9 + 0.2 = 4.7.
TEST_F(WingField, ShowerVolleysSpreadWiderEachTime) {
  reset(wingmanShower, 1);
  step(85);
  ASSERT_EQ(g.pRockets.size(), 4u);
  const double first[] = {-0.2, 0.2, -4.7, 4.7};  // k / P * 9 + 0.2 * volley, left then right
  for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(g.pRockets[k].velX, first[k], 1e-12);
  // Thrown from beside the ship, and already moved once.
  EXPECT_DOUBLE_EQ(g.pRockets[0].clip->x, kShipX - 32 - 0.2);
  EXPECT_DOUBLE_EQ(g.pRockets[1].clip->x, kShipX + 32 + 0.2);
  // Three below the ship at the throw, then one move of 15 down.
  EXPECT_DOUBLE_EQ(g.pRockets[1].clip->y, kShipY + 3 + 15);
  step(6);
  ASSERT_EQ(g.pRockets.size(), 8u);
  // The last particle of the second volley: the same 4.5 from its place in the volley, with the
  // volley term grown from 0.2 to 0.4.
  EXPECT_NEAR(g.pRockets[7].velX, 4.5 + 0.4, 1e-12);
}

// The vertical speed drops by 2 after each move, so eight moves cover 15 + 13 + 11 + 9 + 7 + 5 + 3
// + 1 = 64, and weaponY is added on top each tick. The reference p stays good because the test
// takes 21 ticks, well before the first volley of tick 85 could make the list reallocate.
TEST_F(WingField, ShowerParticleFallsFollowingTheShipThenCurlsUp) {
  reset(wingmanShower, 1);
  g.weaponY = 3;
  WingShot& p = addShot(100, 300);
  p.velX = 2;
  p.velY = 15;
  step();
  EXPECT_DOUBLE_EQ(p.clip->y, 300 + 15 + 3);
  EXPECT_DOUBLE_EQ(p.clip->rotation(), std::atan2(13.0, 2.0) * 180 / M_PI + 90);
  step(7);
  EXPECT_DOUBLE_EQ(p.clip->y, 300 + 64 + 8 * 3) << "eight falling moves";
  g.weaponY = 0;
  for (int t = 0; t < 12; ++t) step();  // velY now below -20: the slow phase
  // Copied before the step, since p is changed in place by it.
  const double vx = p.velX, rot = p.clip->rotation();
  step();
  EXPECT_DOUBLE_EQ(p.velX, vx * 0.9);
  EXPECT_DOUBLE_EQ(p.clip->rotation(), rot) << "the heading is kept once it climbs fast";
}

// The particle moves from y 300 to 315 before it is tested, which puts both enemies within its
// reach; the first in the list takes the hit and the second is spared. The particle is erased in
// that step, so p must not be read after it.
TEST_F(WingField, ShowerParticleHitsOneThingOnceWithoutEffects) {
  reset(wingmanShower, 5);
  addEnemy(100, 315, 1000);
  addEnemy(110, 315, 1000);
  WingShot& p = addShot(100, 300);
  p.velY = 15;
  g.cardWingDamage = true;
  step();
  EXPECT_EQ(g.enemies[0].health, 1000 - 34);
  EXPECT_EQ(g.enemies[1].health, 1000);
  EXPECT_TRUE(g.pRockets.empty());
  EXPECT_EQ(g.scoreAdd, 1);
  EXPECT_TRUE(g.fxSpawn.empty());
}

// ---------------------------------------------------------------------------------------
// Electric

TEST_F(WingField, ElectricRingShowsTheOuterReachByLevel) {
  // Diameters for levels 1 to 4. Level 5 has no entry, and the continue below keeps it from
  // indexing past the end.
  const double across[] = {200, 300, 400, 500};
  for (int level = 1; level <= 5; ++level) {
    reset(wingmanElectric, level);
    auto ring = g.wings->getChildByName("ballout2");
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->currentFrame(), 5) << "the ring pulses from its frame 5 as soon as it is made";
    EXPECT_TRUE(ring->isPlaying());
    step();
    if (level == 5) {
      EXPECT_DOUBLE_EQ(ring->y, -2500) << "out of sight: the whole field is in reach";
      continue;
    }
    const double d = across[level - 1];
    EXPECT_NEAR(ring->width(), d, 1e-9) << "level " << level;
    EXPECT_NEAR(ring->height(), d, 1e-9) << "level " << level;
    EXPECT_DOUBLE_EQ(ring->x, -d / 2);
    // Centred on the wingman: its box runs from -d/2 to +d/2.
    const plat::Rect box = ring->boundsInParent();
    EXPECT_NEAR(box.x + box.width / 2, 0, 1e-9);
    EXPECT_NEAR(box.y + box.height / 2, 0, 1e-9);
  }
  // A closed gate leaves the ring as it was.
  reset(wingmanElectric, 1);
  step();
  auto ring = g.wings->getChildByName("ballout2");
  // The level is raised without a reset, so the old ring stays; had the pass resized it, the width
  // would be 500 and not 200.
  g.wingLevel = 4;
  g.allowWings = false;
  step();
  EXPECT_NEAR(ring->width(), 200, 1e-9);
}

// Both rings include their edge. At level 1 the outer reach is 100 and the inner 50, each worth
// 12: an enemy at 80 loses 12, one at 50 loses 24, one at 101 nothing. The outer damage is applied
// first, and the inner is skipped if that already killed. With 20 health the enemy survives the
// outer ring with 8 and ends at -4, still one kill. With the card, the top level's outer 14
// becomes 16.8, rounded to 17.
TEST_F(WingField, ElectricPulseHitsHarderInsideAndCountsAKillOnce) {
  struct Case {
    int level;
    double distance, health;
    double after;
    int kills;
    bool commander = false;
  };
  const Case cases[] = {
      {1, 40, 1000, 1000 - 24, 0},  {1, 50, 1000, 1000 - 24, 0}, {1, 80, 1000, 1000 - 12, 0},
      {1, 100, 1000, 1000 - 12, 0}, {1, 101, 1000, 1000, 0},     {4, 90, 1000, 1000 - 30, 0},
      {5, 900, 1000, 1000 - 14, 0},  // the top level reaches the whole field
      {1, 10, 12, 0, 1},             // the outer ring killed it: no inner damage
      {1, 10, 20, 20 - 24, 1},
      {5, 50, 1000, 1000 - 17 - 24, 0, true},  // the Commander card: a fifth more, rounded
  };
  for (const Case& c : cases) {
    reset(wingmanElectric, c.level);
    g.cardWingDamage = c.commander;
    // Placed straight above the ship, so the offset is the distance itself.
    addEnemy(kShipX, kShipY - c.distance, c.health);
    step(4);
    EXPECT_EQ(g.enemies[0].health, c.health) << "the pulse comes every fifth tick";
    step();
    EXPECT_EQ(g.enemies[0].health, c.after) << "level " << c.level << " at " << c.distance;
    EXPECT_EQ(g.statKillsLevel, c.kills);
    EXPECT_EQ(g.scoreAdd, 0);
  }
}

// At level 2 the outer reach is 150 and the farthest enemy here is about 72 away, so all are hit
// and the number of arcs is limited by the cap of three alone. The count ends at 0 when the three
// arcs are used up and at 2 in the cases with fewer.
TEST_F(WingField, ElectricArcsAreAtMostThreeAndAllReachTheLastHit) {
  struct Case {
    int enemies, arcs, count;
  };
  for (const Case& c : {Case{5, 3, 0}, Case{3, 3, 0}, Case{2, 2, 2}, Case{0, 0, 2}}) {
    reset(wingmanElectric, 2);
    for (int k = 0; k < c.enemies; ++k) addEnemy(kShipX - 60 + 30 * k, kShipY - 40, 1000);
    step(5);
    EXPECT_EQ(electricArcs(g), c.arcs) << c.enemies << " enemies";
    EXPECT_EQ(g.wingCount, c.count) << c.enemies << " enemies";
    EXPECT_DOUBLE_EQ(g.wingClip->prop("wingCount", -1), c.count);
    if (c.enemies > 0) {
      // Offset of the enemy added last. With five enemies it is 60, and hypot(60, 40) = 72.1 is
      // cut to 72; with two it is -30, giving 50.
      const double dx = 30.0 * (c.enemies - 1) - 60;
      EXPECT_EQ(g.wingDist, static_cast<int>(std::hypot(dx, 40.0)));
      EXPECT_DOUBLE_EQ(g.wingClip->prop("wingDist"), g.wingDist);
    }
  }
  // An arc leaves the ship on the side of what it hit, turned toward it.
  reset(wingmanElectric, 2);
  addEnemy(kShipX - 30, kShipY - 40, 1000);
  step(5);
  ASSERT_EQ(electricArcs(g), 1);
  const auto& arc = g.wingClip->childAt(0);
  EXPECT_DOUBLE_EQ(arc->x, kShipX - 25);
  EXPECT_DOUBLE_EQ(arc->y, kShipY);
  // The angle is taken from the ship's centre, 30 across and 40 up, and not from the arc's
  // starting point 25 to the left.
  EXPECT_NEAR(arc->rotation(), std::atan2(-40.0, -30.0) * 180 / M_PI, 1e-9);
}

// The parts at 50 across and 150 up are about 158 away, between the inner 100 and the outer 200,
// so each pulse is worth 12 there. Each dead part in that reach passes its 12 on to the body; the
// body itself is 150 away, yet takes nothing while no such part is dead. The live part is added
// first so that it is parts[0].
TEST_F(WingField, ElectricReachesTheBossBodyOnlyThroughDeadParts) {
  struct Case {
    int deadInReach;
    int bodyDamage;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 12}, Case{2, 24}}) {
    reset(wingmanElectric, 3);  // outer 200, inner 100
    setBoss(kShipX, kShipY - 150, 5000);
    addPart(static_cast<int>(kShipX + 50), static_cast<int>(kShipY - 150), 500);  // alive, in reach
    for (int k = 0; k < c.deadInReach; ++k) addPart(static_cast<int>(kShipX - 50), static_cast<int>(kShipY - 150), 0);
    addPart(static_cast<int>(kShipX), static_cast<int>(kShipY - 300), 0);  // dead, out of reach
    step(5);
    EXPECT_EQ(g.bossHealth, 5000 - c.bodyDamage) << c.deadInReach << " dead parts in reach";
    EXPECT_EQ(g.parts[0].health, 500 - 12) << "outside the inner ring";
  }
}

// ---------------------------------------------------------------------------------------
// Targeted

TEST_F(WingField, TargetedMarkNeverKillsAndThrowsADart) {
  // dx and dy are measured from the centre of the mark zone, 200 above the ship. The zone is a
  // circle of radius 60 with its edge included: (36, 48) is exactly 60 away and is marked, 61 is
  // not. A mark takes 15 and needs more than 15 health, so 16 drops to 1 and 15 is left alone.
  struct Case {
    double dx, dy;
    double health, after;
    bool dart;
  };
  const Case cases[] = {
      {0, 0, 100, 85, true},  {0, 60, 100, 85, true},  {36, 48, 100, 85, true}, {0, 61, 100, 100, false},
      {0, 0, 16, 1, true},    {0, 0, 15, 15, false},
  };
  for (const Case& c : cases) {
    reset(wingmanTargeted, 1);
    addEnemy(kShipX + c.dx, kShipY - 200 + c.dy, c.health);
    step(3);
    EXPECT_TRUE(g.pRockets.empty()) << "the first mark comes on the fourth tick";
    step();
    EXPECT_EQ(g.enemies[0].health, c.after) << c.dx << "," << c.dy << " health " << c.health;
    EXPECT_EQ(g.pRockets.size(), c.dart ? 1u : 0u);
    EXPECT_EQ(g.statKillsLevel, 0);
    EXPECT_EQ(g.scoreAdd, 0);
    EXPECT_EQ(g.wings->getChildByName("targ")->currentFrame() >= 2, c.dart) << "the zone flashes on a mark";
  }
}

// Level 4 marks on the third tick, one sooner than level 1. The card is on, yet the mark still
// takes 15; the dart then takes 95 from the remaining 85, which makes the one kill.
TEST_F(WingField, TargetedDartIsThrownThenHomesAndHits) {
  reset(wingmanTargeted, 4);
  g.cardWingDamage = true;
  addEnemy(kShipX, kShipY - 200, 100);
  step(3);
  ASSERT_EQ(g.pRockets.size(), 1u);
  const WingShot& d = g.pRockets[0];
  EXPECT_EQ(d.targetKind, 0);
  EXPECT_DOUBLE_EQ(d.clip->x, kShipX - 30 + -18) << "thrown on the left first, and moved once";
  EXPECT_DOUBLE_EQ(d.clip->y, kShipY - 10 + 15);
  g.allowWings = false;  // just this dart
  for (int t = 0; t < 60 && !g.pRockets.empty(); ++t) step();
  EXPECT_TRUE(g.pRockets.empty());
  EXPECT_EQ(g.enemies[0].health, 100 - 15 - 95);
  EXPECT_EQ(g.statKillsLevel, 1);
  EXPECT_EQ(g.scoreAdd, 1);
}

TEST_F(WingField, TargetedDartHitsFromTwentyOneAway) {
  for (double gap : {20.9, 21.0, 21.1}) {
    SCOPED_TRACE(gap);
    reset(wingmanTargeted, 1);
    addEnemy(kShipX, kShipY - 200, 1000);
    step(4);
    ASSERT_EQ(g.pRockets.size(), 1u);
    g.allowWings = false;
    WingShot& d = g.pRockets[0];
    // Age and speed are set by hand to skip the throw, so that the gap below the enemy is the one
    // under test.
    d.age = 10;  // thrown, now homing
    d.velX = d.velY = 0;
    d.clip->x = g.enemies[0].clip->x;
    d.clip->y = g.enemies[0].clip->y + gap;
    // Read after the mark has taken its 15, so that a drop can come from the dart alone.
    const double before = g.enemies[0].health;
    g.moveDarts();
    EXPECT_EQ(g.enemies[0].health < before, gap <= 21);
  }
}

// At 15 health the enemy no longer qualifies, as in the table above. The three darts are still in
// flight, so the loss is from the marks alone.
TEST_F(WingField, TopLevelTargetedMarksEveryTickUntilTooWeak) {
  reset(wingmanTargeted, 5);
  addEnemy(kShipX, kShipY - 200, 60);
  step(5);
  EXPECT_EQ(g.enemies[0].health, 15) << "60, 45, 30, 15: three marks, then too weak";
  EXPECT_EQ(g.pRockets.size(), 3u);
  EXPECT_FALSE(g.pRockets[0].clip->x == g.pRockets[1].clip->x) << "darts alternate sides";
}

TEST_F(WingField, DartWhoseEnemyIsRemovedFadesOut) {
  reset(wingmanTargeted, 1);
  addEnemy(kShipX, kShipY - 200, 1000);
  step(4);
  ASSERT_EQ(g.pRockets.size(), 1u);
  g.allowWings = false;
  g.enemies[0].health = 0;
  // The enemy pass removes the dead enemy and sets the dart's target to 999, which is what starts
  // the fade, so it has to run before the next step.
  g.moveEnemies();
  ASSERT_TRUE(g.enemies.empty());
  EXPECT_EQ(g.pRockets[0].target, 999);
  // A copy of the pointer, since the rocket entry is gone by the time the parent is checked.
  const plat::ClipPtr clip = g.pRockets[0].clip;
  for (int t = 1; t <= 7; ++t) {
    step();
    ASSERT_EQ(g.pRockets.size(), 1u) << "fade tick " << t;
    EXPECT_NEAR(clip->alpha, 1 - 0.1 * t, 1e-9);
  }
  step();
  EXPECT_TRUE(g.pRockets.empty()) << "removed at alpha 0.2";
  EXPECT_FALSE(clip->parent());
}

// The turret and the part lie 20 to either side of the zone's centre, so one tick marks both, the
// turret first. targetKind is 1 for a turret and 3 for a part, and together with the index it
// decides whose health ends a dart's flight.
TEST_F(WingField, BossDartsAreJudgedByTheirOwnTargets) {
  reset(wingmanTargeted, 1);
  setBoss(kShipX, 100, 5000);
  g.bossLevel = phaseBreakup;
  addTurret(kShipX - 20, kShipY - 200, 60);
  addPart(static_cast<int>(kShipX + 20), static_cast<int>(kShipY - 200), 100);
  step(4);
  ASSERT_EQ(g.pRockets.size(), 2u);
  EXPECT_EQ(g.turs[0].health, 45);
  EXPECT_EQ(g.parts[0].health, 85);
  EXPECT_EQ(g.pRockets[0].targetKind, 1);
  EXPECT_EQ(g.pRockets[1].targetKind, 3);
  g.allowWings = false;
  g.parts[0].health = 0;  // another weapon kills the part
  for (int t = 0; t < 60 && !g.pRockets.empty(); ++t) step();
  EXPECT_EQ(g.turs[0].health, 45 - 60) << "the turret dart flew on and hit";
  EXPECT_EQ(g.parts[0].health, 0) << "the part dart faded out";
  EXPECT_EQ(g.scoreAdd, 3760) << "a dart's turret kill pays the bonus in the break-up";
}

// A mark on the body takes 8, not 15: 17 drops to 9, which is no longer above 16, so the second
// circle in the same tick adds neither damage nor a dart.
TEST_F(WingField, TargetedMarksTheBossOnlyWhileItHasMoreThanSixteen) {
  for (int hp : {17, 16}) {
    reset(wingmanTargeted, 1);
    setBoss(kShipX, kShipY - 200, hp);
    addBossCircle(0, 0);
    addBossCircle(10, 0);
    step(4);
    EXPECT_EQ(g.bossHealth, hp == 17 ? 9 : 16) << "one mark, then too weak for the second circle";
    EXPECT_EQ(g.pRockets.size(), hp == 17 ? 1u : 0u);
  }
}

// A part dart must not home on an enemy that happens to share its index once the fight is over.
TEST_F(WingField, BossDartOutsideAFightFadesInsteadOfFindingAnEnemy) {
  reset(wingmanTargeted, 1);
  setBoss(kShipX, 100, 5000);
  addPart(static_cast<int>(kShipX), static_cast<int>(kShipY - 200), 100);
  step(4);
  ASSERT_EQ(g.pRockets.size(), 1u);
  g.allowWings = false;
  // With the fight switched off, the dart's index 0 would also fit the enemy list; its targetKind
  // is what tells them apart.
  g.bossMode = g.bossReady = false;
  addEnemy(kShipX, kShipY - 100, 1000);  // index 0, like the part
  step(30);
  EXPECT_EQ(g.enemies[0].health, 1000);
  EXPECT_TRUE(g.pRockets.empty());
}

}  // namespace
