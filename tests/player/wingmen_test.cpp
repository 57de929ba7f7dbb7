// The Laser and Rocket wingmen and the frame all wingmen share.
#include "player/wingmen_fixture.hpp"

namespace {

// ---------------------------------------------------------------------------------------
// The frame every wingman shares

TEST_F(WingField, ClosedGateStartsNothingForAnyWingman) {
  struct Gate {
    bool weaponsOff, fireWings, allowWings;
  };
  // Every row closes the gate by one switch and leaves the other two open, so each switch is shown
  // to be enough alone.
  const Gate gates[] = {{true, true, true}, {false, false, true}, {false, true, false}};
  for (int type = wingmanLaser; type <= wingmanTargeted; ++type) {
    for (const Gate& gate : gates) {
      reset(type, 5);
      // In reach of every wingman: ahead in the targeted zone, well within the electric ring.
      addEnemy(kShipX, kShipY - 200, 1000);
      addEnemy(kShipX - 40, kShipY - 200, 1000);
      // The run is far longer than the waits at level 5, such as 16 ticks for a rocket, so a
      // wingman that got through the gate would have fired.
      for (int t = 0; t < 200; ++t) {
        // The switches are set again before each step because a step can change them: weaponsOff
        // turns fireWings off.
        g.weaponsOff = gate.weaponsOff;
        g.fireWings = gate.fireWings;
        g.allowWings = gate.allowWings;
        step();
      }
      EXPECT_EQ(g.enemies[0].health, 1000) << "wingman " << type;
      EXPECT_EQ(g.enemies[1].health, 1000) << "wingman " << type;
      EXPECT_TRUE(g.pRockets.empty()) << "wingman " << type;
      EXPECT_EQ(g.wingClip->numChildren(), 0) << "wingman " << type;
      if (gate.weaponsOff) {
        EXPECT_FALSE(g.fireWings) << "weaponsOff silences the wingman";
      }
    }
  }
}

TEST_F(WingField, ShotsInFlightKeepMovingAndHittingWhileTheGateIsClosed) {
  reset(wingmanRocket, 1);
  addEnemy(kShipX, kShipY - 200, 1000);
  step(9);  // the first rocket leaves on tick 8
  ASSERT_EQ(g.pRockets.size(), 1u);
  g.allowWings = false;
  for (int t = 0; t < 40 && g.enemies[0].health == 1000; ++t) step();
  // The enemy takes the level 1 rocket's 330 although no new shot may start, because the gate
  // holds back launches and not flight.
  EXPECT_EQ(g.enemies[0].health, 1000 - 330);
  EXPECT_TRUE(g.pRockets.empty());
}

// The hit sweep of straight-flying shots: turrets, boss circles and parts first and within the
// small reach, then enemies within the wide one; the first hit ends the shot.
TEST_F(WingField, HitSweepTriesTheBossRigFirstWithItsOwnReach) {
  enum Target { none, turret, circle, part, enemy };
  // The Dx values are sideways offsets from where the shot arrives. All targets share its height,
  // so the offset is the whole distance.
  struct Case {
    const char* what;
    bool bossFight;
    double turretDx, circleDx, partDx, enemyDx;  // 0 = absent
    Target hit;
  };
  const double far = 1000;
  const Case cases[] = {
      {"turret within 20", true, 19, 0, 0, 0, turret},
      {"turret just outside 20", true, 21, 0, 0, 0, none},
      {"enemy within 45", true, 0, 0, 0, 44, enemy},
      {"enemy just outside 45", true, 0, 0, 0, 46, none},
      {"turret before an enemy", true, 10, 0, 0, 1, turret},
      {"circle before a part", true, 0, 5, 1, 0, circle},
      {"part before an enemy", true, 0, 0, 5, 1, part},
      {"no rig outside a fight", false, 1, 1, 1, 30, enemy},
      {"nothing near", true, far, far, far, far, none},
  };
  for (const Case& c : cases) {
    reset(wingmanRocket, 1);
    const double sx = 200, sy = 300;
    g.bossMode = true;
    g.bossReady = c.bossFight;
    if (c.turretDx) addTurret(sx + c.turretDx, sy, 500);
    // The body needs a position in every row, so a row without a circle puts it 1000 away, where
    // the circle added below cannot be hit.
    setBoss(sx + (c.circleDx ? c.circleDx : far), sy, 5000);
    // In the other tests setBoss alone is enough to begin a fight, so the flag is put back after
    // it. Otherwise the row without a fight would be tested inside one.
    g.bossReady = c.bossFight;
    addBossCircle(0, 0);
    if (c.partDx) addPart(static_cast<int>(sx + c.partDx), static_cast<int>(sy), 500);
    if (c.enemyDx) addEnemy(sx + c.enemyDx, sy, 500);
    // The shot moves by what the launch left before the sweep: place it one step short.
    WingShot& s = addShot(sx, sy - 15);
    s.velY = 15;
    step();
    // The chain names the first damaged target in sweep order. An enemy hit in addition to a boss
    // target would not show here, but it would raise scoreAdd, which is checked below.
    const Target got = !g.turs.empty() && g.turs[0].health < 500     ? turret
                       : g.bossHealth < 5000                          ? circle
                       : !g.parts.empty() && g.parts[0].health < 500  ? part
                       : !g.enemies.empty() && g.enemies[0].health < 500 ? enemy
                                                                       : none;
    EXPECT_EQ(got, c.hit) << c.what;
    EXPECT_EQ(g.pRockets.empty(), c.hit != none) << c.what;
    EXPECT_EQ(booms(), c.hit != none ? 1 : 0) << c.what;
    EXPECT_EQ(g.scoreAdd, c.hit == enemy ? 1 : 0) << c.what;
  }
}

TEST_F(WingField, PartKillBonusOnlyInTheBreakUpPhaseAndOnlyOnce) {
  for (int phase : {0, 1, 2}) {
    reset(wingmanRocket, 1);
    // The body stands 200 to the side, so both rockets can only meet the part.
    setBoss(400, 100, 5000);
    addPart(200, 300, 300);
    g.bossLevel = phase;
    // One rocket takes 330, more than the part's 300, so the first is already the kill and the
    // second arrives in the same step.
    addShot(200, 300);
    addShot(200, 300);  // the second rocket hits the dead part, whose circle still stands
    step();
    EXPECT_LE(g.parts[0].health, 0);
    const bool pays = phase == phaseBreakup;
    // A second payment would show as 7520 here and would raise the multiplier twice.
    EXPECT_EQ(g.scoreAdd, pays ? 3760 : 0) << "phase " << phase;
    EXPECT_DOUBLE_EQ(g.scoreMult, pays ? 1.222938 : 1) << "phase " << phase;
    EXPECT_EQ(g.playerAdd, pays ? 20 : 0);
    EXPECT_EQ(g.playerTension, pays ? 80 : 0);
    EXPECT_EQ(g.statKillsLevel, 0) << "parts are not kills";
  }
}

TEST_F(WingField, RemovalTakesQueuedShotsOffTheLayerAndKeepsTheRestInOrder) {
  reset(wingmanShower, 1);
  std::vector<plat::ClipPtr> keep;
  // The shots at indices 0, 2 and 4 leave and those at 1 and 3 stay. Removing from the front, the
  // middle and the end in one step would expose an index that was not adjusted after an earlier
  // removal.
  for (double y : {-25.0, 300.0, -20.0, 350.0, -100.0}) {
    WingShot& s = addShot(100, y);
    s.velY = 1;
    if (y > 0) keep.push_back(s.clip);
  }
  step();
  ASSERT_EQ(g.pRockets.size(), 2u);
  EXPECT_EQ(g.pRockets[0].clip, keep[0]);
  EXPECT_EQ(g.pRockets[1].clip, keep[1]);
  EXPECT_EQ(g.wingClip->numChildren(), 2);
  // Both the queue and its offset must be back to empty, or the next step would apply old indices
  // to a shorter list.
  EXPECT_TRUE(g.pRockets_Splice.empty());
  EXPECT_EQ(g.pRocketsOff, 0);
}

// ---------------------------------------------------------------------------------------
// Laser

TEST_F(WingField, LaserCycleDamageAndBeamsByLevel) {
  // A cycle is the wait, one strike tick and the beam ticks. Level 1 is 8 + 1 + 4 = 13, while
  // level 4 has no wait and is 0 + 1 + 2 = 3.
  struct Case {
    int level, cycle, damage, beamTicks, linesPerSide;
    std::uint32_t outer;
  };
  const Case cases[] = {
      {1, 13, 60, 4, 1, 0xFF3333}, {2, 6, 40, 3, 1, 0x33FF33}, {3, 7, 90, 2, 2, 0x3333FF},
      {4, 3, 35, 2, 1, 0xFF6600},  {5, 2, 30, 1, 2, 0x7DDFF8},
  };
  for (const Case& c : cases) {
    reset(wingmanLaser, c.level);
    // The health is large enough to outlast the strikes, and equal on both sides so that one
    // comparison shows both were hit.
    addEnemy(kShipX - 50, 200, 100000);
    addEnemy(kShipX + 50, 200, 100000);
    std::vector<int> strikes;
    int drawingTicks = 0;
    bool colourSeen = false;
    // Three whole cycles end on the last beam tick of the third strike, so strikes and drawing
    // ticks both come out as exact multiples.
    for (int t = 1; t <= 3 * c.cycle; ++t) {
      const double before = g.enemies[0].health;
      step();
      if (g.enemies[0].health < before) {
        strikes.push_back(t);
        EXPECT_EQ(before - g.enemies[0].health, c.damage) << "level " << c.level;
        EXPECT_EQ(g.enemies[0].health, g.enemies[1].health) << "both sides strike";
        EXPECT_EQ(lineCount(), 0) << "the strike tick draws nothing";
      }
      if (lineCount() > 0) {
        ++drawingTicks;
        EXPECT_EQ(lineCount(), 2 * 2 * c.linesPerSide) << "level " << c.level;  // outer + inner, two sides
      }
      // The colour is gathered over the whole run because a strike tick or a waiting tick has no
      // beam to look at.
      for (const auto& cmd : g.wingClip->graphics().commands())
        colourSeen = colourSeen || (cmd.op == plat::Graphics::Op::LineStyle && cmd.rgb == c.outer);
    }
    ASSERT_EQ(strikes.size(), 3u) << "level " << c.level;
    EXPECT_EQ(strikes[1] - strikes[0], c.cycle) << "level " << c.level;
    EXPECT_EQ(drawingTicks, 3 * c.beamTicks) << "level " << c.level;
    EXPECT_TRUE(colourSeen) << "level " << c.level;
    EXPECT_EQ(g.scoreAdd, 0) << "a strike adds no hit points to the score";
  }
}

TEST_F(WingField, LaserFadesToNothingOnTheLastBeamTickAtLowLevels) {
  reset(wingmanLaser, 1);
  addEnemy(kShipX, 200, 100000);
  step(9);  // wait 8, then the strike
  std::vector<double> outerAlpha;
  for (int t = 0; t < 4; ++t) {
    step();
    const auto& cmds = g.wingClip->graphics().commands();
    auto it = std::find_if(cmds.begin(), cmds.end(), [](const plat::Graphics::Cmd& c) {
      return c.op == plat::Graphics::Op::LineStyle && c.rgb == 0xFF3333;
    });
    // The line is still issued on the last tick, when its alpha is 0, so the search must succeed
    // on all four ticks. This check also guards the dereference below.
    ASSERT_NE(it, cmds.end());
    outerAlpha.push_back(it->alpha);
    EXPECT_DOUBLE_EQ(it->a, 15 * it->alpha) << "outer width follows its alpha";
  }
  // The beam starts at 15 * 0.375 = 5.625 wide and ends with no width at all.
  EXPECT_DOUBLE_EQ(outerAlpha[0], 0.375);
  EXPECT_DOUBLE_EQ(outerAlpha[3], 0);
}

TEST_F(WingField, LaserPicksTheLowestEnemyAboveTheShipOnEachSide) {
  reset(wingmanLaser, 4);  // no wait: every third tick strikes
  Enemy& high = addEnemy(kShipX - 10, 100, 1000);
  // Lowest means the greatest y: 300 wins over 100, although the other enemy is much closer to the
  // ship's x. The last two arguments are the velocity that the beam's end is checked against
  // below.
  Enemy& low = addEnemy(kShipX - 100, 300, 1000, 2, -1);
  (void)high;
  (void)low;
  addEnemy(kShipX - 5, kShipY - 20, 1000);  // not above the ship's y - 20
  addEnemy(kShipX, 50, 1000);               // at the ship's x: the right side
  addEnemy(kShipX + 30, kShipY + 50, 1000);  // below the ship
  step();
  EXPECT_EQ(g.enemies[0].health, 1000);
  EXPECT_EQ(g.enemies[1].health, 1000 - 35);
  EXPECT_EQ(g.enemies[2].health, 1000);
  EXPECT_EQ(g.enemies[3].health, 1000 - 35);
  EXPECT_EQ(g.enemies[4].health, 1000);
  // Slot 0 belongs to the left side and slot 1 to the right.
  ASSERT_EQ(g.wingTargets.size(), 2u);
  EXPECT_EQ(g.wingTargets[0].target, 1);
  EXPECT_EQ(g.wingTargets[1].target, 3);
  // The left beam's end moves on with the velocity the enemy had at the strike.
  step();
  step();
  // Two beam ticks at the velocity (2, -1) move the end by 4 across and 2 up.
  EXPECT_DOUBLE_EQ(g.wingTargets[0].beamX, kShipX - 100 + 4);
  EXPECT_DOUBLE_EQ(g.wingTargets[0].beamY, 300 - 2);
}

TEST_F(WingField, LaserKillCountsOnceAndTheRemovedEnemyStopsItsBeam) {
  reset(wingmanLaser, 1);
  addEnemy(kShipX - 60, 200, 60);
  addEnemy(kShipX + 60, 200, 1000);
  step(9);
  // A strike of 60 meets exactly 60 health, and the kill is counted at once, in the strike itself.
  EXPECT_EQ(g.enemies[0].health, 0);
  EXPECT_EQ(g.statKillsLevel, 1);
  g.moveEnemies();  // the next enemy pass removes the dead one
  ASSERT_EQ(g.enemies.size(), 1u);
  // The removed enemy's side is set to 99, which means no target. The survivor drops from index 1
  // to 0 in the list, so a side that kept the old number would aim at the wrong enemy.
  EXPECT_EQ(g.wingTargets[0].target, 99);
  step();
  EXPECT_EQ(lineCount(), 2) << "only the right side still draws";
  // The kill was counted at the strike, so neither the removal nor the next beam tick may count it
  // again.
  EXPECT_EQ(g.statKillsLevel, 1);
}

TEST_F(WingField, LaserInABossFightStrikesPartTipsThenTheBodyOnItsOwnSide) {
  // A side without a living part strikes the body, but only if the body is on that side. With the
  // body exactly at the ship's x neither side takes it, so both strikes are lost.
  struct Case {
    const char* what;
    double bossX;
    bool leftPart, rightPart;
    int bodyHits;
  };
  const Case cases[] = {
      {"parts on both sides", kShipX - 100, true, true, 0},
      {"body on the left, no part there", kShipX - 100, false, true, 1},
      {"body on the right, no part there", kShipX + 100, true, false, 1},
      {"body exactly at the ship's x", kShipX, false, false, 0},
  };
  for (const Case& c : cases) {
    reset(wingmanLaser, 4);
    setBoss(c.bossX, 150, 5000);
    // An absent part is added dead instead of being left out, which keeps the indices used below
    // the same in all rows.
    addPart(static_cast<int>(kShipX - 80), 250, c.leftPart ? 500 : 0);
    addPart(static_cast<int>(kShipX + 80), 250, c.rightPart ? 500 : 0);
    addPart(static_cast<int>(kShipX + 10), kShipY + 10, 500);  // below the ship: never chosen
    step();
    EXPECT_EQ(g.bossHealth, 5000 - 35 * c.bodyHits) << c.what;
    EXPECT_EQ(g.parts[0].health, c.leftPart ? 500 - 35 : 0) << c.what;
    EXPECT_EQ(g.parts[1].health, c.rightPart ? 500 - 35 : 0) << c.what;
    EXPECT_EQ(g.parts[2].health, 500) << c.what;
  }
}

// ---------------------------------------------------------------------------------------
// Rocket

TEST_F(WingField, RocketsLeaveByLevelAlternatingLeftFirstOnlyWithSomethingToShoot) {
  struct Case {
    int level, every;
  };
  for (const Case& c : {Case{1, 8}, Case{2, 4}, Case{3, 7}, Case{4, 5}, Case{5, 16}}) {
    reset(wingmanRocket, c.level);
    // Forty ticks are more than the longest gap of 15, so the counter has reached its limit and is
    // being held there.
    step(40);
    EXPECT_TRUE(g.pRockets.empty()) << "no target, no rocket";
    // Each gap is one less than the launch interval: the tick that launches is the last of the 8
    // at level 1.
    const int gaps[] = {7, 3, 6, 4, 15};
    EXPECT_EQ(g.wingTimer, gaps[c.level - 1]) << "the counter waits at the gap";
    addEnemy(kShipX, -500, 1e9);  // far above: the rockets never reach it in this test
    step();
    ASSERT_EQ(g.pRockets.size(), 1u) << "the first tick with a target launches";
    EXPECT_DOUBLE_EQ(g.pRockets[0].clip->x, kShipX - 30 + 1) << "left first, drifting inward";
    // The launch restarts the counter, so the next rocket needs the full interval again, even
    // though the first one left at once after a long wait.
    step(c.every - 1);
    EXPECT_EQ(g.pRockets.size(), 1u) << "level " << c.level;
    step();
    ASSERT_EQ(g.pRockets.size(), 2u) << "level " << c.level;
    EXPECT_DOUBLE_EQ(g.pRockets[1].clip->x, kShipX + 30 - 1);
    // velX is positive although the clip has just moved left. The launch subtracts the velocity
    // and the flight adds it, so the sideways drift turns round when the launch ends.
    EXPECT_DOUBLE_EQ(g.pRockets[1].velX, 1);
  }
}

TEST_F(WingField, RocketsInFlightAreCappedByLevel) {
  for (int level = 1; level <= 5; ++level) {
    const int cap = std::vector<int>{10, 10, 10, 15, 4}[level - 1];
    // A launch is allowed while the number in flight is at most the cap, so at level 5 four
    // rockets may become five, and five hold the next one back.
    for (const int flying : {cap, cap + 1}) {
      reset(wingmanRocket, level);
      addEnemy(kShipX, -5000, 1e9);
      // Target 999 makes these rockets unguided, so they do not look for the enemy.
      for (int k = 0; k < flying; ++k) addShot(20 + k * 10, 300, 999);
      // 99 is beyond the gap of every level, which leaves the cap as the one thing that decides. A
      // blocked launch must not change it.
      g.wingTimer = 99;
      step();
      const bool launched = flying == cap;
      EXPECT_EQ(static_cast<int>(g.pRockets.size()), flying + (launched ? 1 : 0)) << "level " << level;
      EXPECT_EQ(g.wingTimer, launched ? 0 : 99) << "a held rocket leaves on the first tick that allows it";
    }
  }
}

TEST_F(WingField, StraightRocketSinksThenClimbsAtFifteen) {
  reset(wingmanRocket, 1);
  addEnemy(kShipX, -5000, 1e9);
  // 7 is the level 1 gap, so the very next step launches.
  g.wingTimer = 7;
  step();
  ASSERT_EQ(g.pRockets.size(), 1u);
  const plat::Clip& c = *g.pRockets[0].clip;
  step(14);  // fifteen launch ticks in all, sinking less each tick
  double y = kShipY - 10;
  // The first eleven moves sink 33 in all, the twelfth is zero and the last three rise by 0.5, 1
  // and 1.5. The launch therefore ends 30 below its start.
  for (int k = 1; k <= 15; ++k) y -= -6 + 0.5 * k;
  EXPECT_DOUBLE_EQ(c.y, y);
  EXPECT_DOUBLE_EQ(c.x, kShipX - 30 + 15);
  step();
  // At k = 15 the launch velocity is -6 + 7.5 = 1.5. Flight adds it where the launch subtracted
  // it, so the rocket dips once more before the climb of 15 a tick begins.
  EXPECT_DOUBLE_EQ(c.y, y + 1.5) << "the first flight tick keeps the launch's velocity";
  EXPECT_DOUBLE_EQ(c.x, kShipX - 30 + 15 - 1);
  step();
  EXPECT_DOUBLE_EQ(c.y, y + 1.5 - 15);
  step();
  EXPECT_DOUBLE_EQ(c.y, y + 1.5 - 30);
}

TEST_F(WingField, GuidedRocketHomesOnItsTargetForFullDamage) {
  struct Case {
    int level;
    bool commander;
    int damage;
  };
  for (const Case& c : {Case{3, false, 200}, Case{4, true, 290}, Case{5, false, 900}, Case{5, true, 1140}}) {
    reset(wingmanRocket, c.level);
    g.cardWingDamage = c.commander;
    addEnemy(100, 150, 5000);
    // The health is set to exactly the damage, 900 or 1140 with the card, the most a rocket of
    // this level will still chase.
    if (c.level == 5) g.enemies[0].health = c.damage;  // the top level only chases what it kills
    g.wingTimer = 99;
    int t = 0;
    while (t++ < 80 && g.statKillsLevel == 0 && g.enemies[0].health == (c.level == 5 ? c.damage : 5000)) step();
    // For the top level this comes to 0, for the others to 5000 less one full hit.
    EXPECT_EQ(g.enemies[0].health, (c.level == 5 ? c.damage : 5000) - c.damage) << "level " << c.level;
    EXPECT_EQ(g.scoreAdd, 1);
    EXPECT_EQ(booms(), 1);
    EXPECT_EQ(g.statKillsLevel, c.level == 5 ? 1 : 0);
  }
}

TEST_F(WingField, TopLevelRocketChasesOnlyWhatItKillsInOneHit) {
  reset(wingmanRocket, 5);
  addEnemy(kShipX, 100, 901);        // too tough
  // The rocket takes the first enemy in the list that 900 will kill and does not look for the
  // weakest, so the one with 10 health is left alone.
  addEnemy(kShipX + 100, 100, 900);  // the first it can kill
  addEnemy(kShipX - 100, 100, 10);
  g.wingTimer = 99;
  step();
  g.allowWings = false;  // just the one rocket
  step(60);
  EXPECT_EQ(g.enemies[0].health, 901);
  EXPECT_EQ(g.enemies[1].health, 0);
  EXPECT_EQ(g.enemies[2].health, 10);
  EXPECT_EQ(g.statKillsLevel, 1);

  // Nothing it can kill: straight up, half damage to whatever it meets.
  reset(wingmanRocket, 5);
  // This is the column of the climb: the launch drifts 15 inward from -30 and the first flight
  // tick goes 1 back, which gives -16.
  addEnemy(kShipX - 30 + 14, 200, 5000);
  g.wingTimer = 99;
  step();
  g.allowWings = false;
  step(60);
  // An unguided hit does half of the level's 900.
  EXPECT_EQ(g.enemies[0].health, 5000 - 450);
  EXPECT_EQ(booms(), 1);
}

TEST_F(WingField, RocketWhoseEnemyIsRemovedFliesOnUnguided) {
  reset(wingmanRocket, 3);
  addEnemy(100, 100, 5000);
  addEnemy(400, 100, 5000);
  g.wingTimer = 99;
  step();
  g.allowWings = false;
  step(15);  // the launch, then the first flight tick chooses
  ASSERT_EQ(g.pRockets.size(), 1u);
  // The test does not depend on which of the two was chosen. It only needs a real index, since the
  // next line uses it.
  ASSERT_LT(g.pRockets[0].target, 2);
  g.enemies[static_cast<std::size_t>(g.pRockets[0].target)].health = 0;
  g.moveEnemies();  // removes the chosen one
  ASSERT_EQ(g.enemies.size(), 1u);
  // 999 keeps the rocket from choosing again, so it stays unguided although another enemy is left.
  EXPECT_EQ(g.pRockets[0].target, 999);
  // The survivor straight ahead of the rocket's climb: it takes half damage.
  g.enemies[0].clip->x = g.pRockets[0].clip->x + g.pRockets[0].velX;
  step(40);
  // Half of the 200 that a guided level 3 rocket does.
  EXPECT_EQ(g.enemies[0].health, 5000 - 100);
  EXPECT_TRUE(g.pRockets.empty());
}

TEST_F(WingField, GuidedRocketInABossFightTurnsFromADeadPartToTheBodyThenGivesUp) {
  reset(wingmanRocket, 4);
  g.allowWings = false;  // only the hand-placed rocket
  setBoss(kShipX, 100, 3000);
  addPart(100, 200, 0, false);
  addPart(400, 200, 0, false);
  WingShot& s = addShot(kShipX, 400, 99);
  s.velY = -1;
  step();
  // 9999 stands for the boss body, which is chosen once no living part remains.
  EXPECT_EQ(g.pRockets[0].target, 9999) << "every part is dead: the body";
  for (int t = 0; t < 60 && !g.pRockets.empty(); ++t) step();
  EXPECT_EQ(g.bossHealth, 3000 - 250);
  EXPECT_EQ(booms(), 1);

  // A dead boss's health is never lowered: the rocket turns unguided.
  reset(wingmanRocket, 4);
  g.allowWings = false;
  // The body is already dead and the rocket below starts with the body as its target, so it has to
  // give that target up in flight.
  setBoss(kShipX, 100, -999);
  addPart(100, 200, 0, false);
  addPart(400, 200, 0, false);
  addShot(kShipX, 400, 9999);
  step(60);
  EXPECT_EQ(g.bossHealth, -999);
}

// "None chosen yet" shares its number with an index: a crowded field must not turn it into one.
TEST_F(WingField, RocketTargetOf99IsNeverTakenForAnEnemyIndex) {
  reset(wingmanRocket, 5);
  g.allowWings = false;
  // These fill indices 0 to 119, so enemies[99] exists and a rocket that read 99 as an index would
  // find something there to fly at.
  for (int k = 0; k < 120; ++k) addEnemy(20 + k * 3, -4000, 1e9);  // crowded and too tough
  addEnemy(kShipX, 300, 500);
  WingShot& s = addShot(kShipX, 400, 99);
  s.velY = -1;
  step();
  EXPECT_EQ(g.pRockets[0].target, 120) << "the first enemy it can kill";
  step(20);
  // The full 900 lands on the enemy with 500 and leaves -400, which shows that the hit was a
  // guided one.
  EXPECT_EQ(g.enemies[120].health, 500 - 900);
  EXPECT_EQ(g.enemies[99].health, 1e9);
}

}  // namespace
