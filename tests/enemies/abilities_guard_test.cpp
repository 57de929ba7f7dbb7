// The shared stop of ability enemies, and the shield, spawner, reflect and core abilities.
#include <cmath>

#include "enemies/abilities_fixture.hpp"

namespace {

// Each ability has to hold still for exactly its own number of passes and then leave along segment
// 1. The tens of a code choose the ability and the units its grade, so 23 is the third grade of
// the spawner.
TEST_F(AbilityTest, EveryAbilityStopsForItsHoldThenFliesSegmentOne) {
  struct Case {
    int code, hold;
  };
  const Case cases[] = {{11, 600}, {12, 600}, {13, 600}, {21, 300}, {22, 300}, {23, 360}, {31, 450},
                        {33, 600}, {41, 450}, {43, 600}, {61, 750}, {63, 750}, {81, 450}, {83, 600},
                        {91, 300}, {93, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    clearField();
    // Keeps row 0 and drops the row the previous case added, so spawn() always puts its new type
    // at row 1.
    types.resize(1);
    const int i = spawn(c.code);
    runToHalt(i);
    const Enemy& e = enemy(i);
    EXPECT_EQ(e.segment, 0);
    EXPECT_EQ(e.clip->rotation(), 180);
    // The enemy must stop on whole coordinates, although its flight may have passed through
    // fractions.
    EXPECT_EQ(e.clip->x, std::floor(e.clip->x));
    EXPECT_EQ(e.clip->y, std::floor(e.clip->y));
    const double x = e.clip->x, y = e.clip->y;
    // For code 11, 599 more passes leave the enemy in place and the next one moves it, so `still`
    // ends at 600. That moving pass also counts in holdTicks, which is why the hold reads 601
    // afterwards. The limit of 2000 ends the loop if an enemy never leaves.
    int still = 1;  // the halting pass is the first of the hold
    while (still < 2000) {
      g.moveEnemies();
      g.eRockets.clear();
      // Looked up again after each pass: a spawner adds minions to the list while it holds, and a
      // reference taken earlier may no longer be valid. The resting place was copied into x and y
      // for the same reason.
      const Enemy& h = enemy(i);
      if (h.clip->x != x || h.clip->y != y) break;
      ++still;
    }
    EXPECT_EQ(still, c.hold);
    EXPECT_EQ(holdOf(enemy(i)), c.hold + 1);
    EXPECT_EQ(enemy(i).segment, 1);
    EXPECT_DOUBLE_EQ(enemy(i).velX, 5);
    EXPECT_EQ(enemy(i).clip->rotation(), 90);
  }
}

// The enemy loses 5 health before each pass. While the guard is up the pass gives it back; while
// it is down the loss stays. Grade 1 runs 91 + 91 + 1 passes, so 92 of them restore health: the
// first 91 and the one in which the guard has risen again.
TEST_F(AbilityTest, ShieldUndoesDamageWhileUpAndKeepsItWhileDown) {
  const int downPasses[] = {91, 61, 31};
  for (int grade = 1; grade <= 3; ++grade) {
    SCOPED_TRACE(testing::Message() << "grade " << grade);
    clearField();
    types.resize(1);
    const int i = spawn(10 + grade);
    auto& s = state<ShieldState>(i);
    ASSERT_TRUE(s.shieldClip);
    EXPECT_EQ(s.shieldClip->parent(), enemy(i).clip.get());
    // Hit every pass: the guard gives it all back for 91 passes, then lets it through.
    int restored = 0, firedAt = -1;
    for (int n = 1; n <= 91 + downPasses[grade - 1] + 1; ++n) {
      enemy(i).health -= 5;
      const double before = enemy(i).health;
      const auto shots = g.eShotSpawn.size();
      g.moveEnemies();
      if (enemy(i).health > before) ++restored;
      if (g.eShotSpawn.size() > shots && firedAt < 0) firedAt = n;
    }
    EXPECT_EQ(restored, 91 + 1) << "the guard rises again after the down phase";
    EXPECT_EQ(firedAt, 91) << "it fires as its guard drops";
    // The 91 hits of grade 1's down phase leave 800 - 455 = 345, and the new guard defends that
    // value, not the original 800. Grades 2 and 3 come to 495 and 645.
    EXPECT_DOUBLE_EQ(state<ShieldState>(i).guardHp, 800 - 5.0 * downPasses[grade - 1])
        << "the risen guard keeps the health it finds";
  }
}

TEST_F(AbilityTest, ShieldRestoreLooksAndSoundsAndOnlyAForcedKillGetsThrough) {
  const int i = spawn(11);
  // Zero health would normally mean death in the next pass. The shield has to restore the 800
  // before the pass looks for the dead, so the enemy is still in the list afterwards.
  enemy(i).health = 0;  // a Strike's blow
  enemy(i).clip->gotoAndPlay(3);
  g.moveEnemies();
  ASSERT_EQ(g.enemies.size(), 1u);
  EXPECT_EQ(enemy(i).health, 800);
  EXPECT_EQ(enemy(i).clip->currentFrame(), 1);
  EXPECT_FALSE(enemy(i).clip->isPlaying());
  EXPECT_EQ(state<ShieldState>(i).shieldClip->currentFrame(), 2);
  EXPECT_EQ(countSound("eshit"), 1);
  ASSERT_EQ(countKind(EffectKind::spark), 3);
  for (const auto& fx : g.fxSpawn) {
    if (fx.fxKind != EffectKind::spark) continue;
    EXPECT_EQ(fx.fxParam.frame, 2);
    EXPECT_DOUBLE_EQ(fx.fxScale, 1.2);
    EXPECT_GE(fx.fxRotation, 65);
    EXPECT_LT(fx.fxRotation, 110);
  }
  // Here the guard is still up, yet the enemy goes: a forced kill does not pass through the
  // restoring step.
  g.killAllEnemies();
  EXPECT_TRUE(g.enemies.empty());
}

// Three shields are hit in the same tick. Two of them throw three sparks each, which makes 6, but
// the limit touches nothing else: all three sound and all three get their 50 health back.
TEST_F(AbilityTest, AtMostTwoShieldsATickThrowSparks) {
  for (int k = 0; k < 3; ++k) spawn(12);
  for (auto& e : g.enemies) e.health -= 50;
  g.moveEnemies();
  EXPECT_EQ(countKind(EffectKind::spark), 6);
  EXPECT_EQ(countSound("eshit"), 3);
  for (const auto& e : g.enemies) EXPECT_EQ(e.health, 800);
}

TEST_F(AbilityTest, SpawnerLaunchesItsMinionsOnlyWhileHolding) {
  struct Case {
    int grade, hold, minions, firstPass;
  };
  const Case cases[] = {{1, 300, 13, 22}, {2, 300, 17, 10}, {3, 360, 20, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "grade " << c.grade);
    clearField();
    types.resize(1);
    const int i = spawn(20 + c.grade);
    runToHalt(i);
    EXPECT_EQ(g.enemies.size(), 1u) << "nothing before the halt";
    // The halting pass, already run by runToHalt, is pass 1 of the hold, so the first pass in this
    // loop is number 2. The loop goes on through the releasing pass, where holdTicks reaches hold
    // + 1.
    int pass = 1, first = -1, launched = 0;
    std::vector<int> spins;
    while (holdOf(enemy(i)) <= c.hold) {
      const auto before = g.enemies.size();
      g.moveEnemies();
      ++pass;
      if (g.enemies.size() > before) {
        ++launched;
        if (first < 0) first = pass;
        const Enemy& m = g.enemies.back();
        spins.push_back(std::get<MinionState>(m.specialState).spin);
        EXPECT_EQ(m.segment, kMinionSegment);
        EXPECT_EQ(m.clip->className, "spawnEnemy");
        EXPECT_EQ(m.clip->parent(), g.enemyClip.get());
        EXPECT_EQ(m.health, 200);
        EXPECT_EQ(m.typeRow, 0);
        EXPECT_EQ(m.volleysLeft, 0);
      }
    }
    EXPECT_EQ(first, c.firstPass);
    EXPECT_EQ(launched, c.minions);
    EXPECT_EQ(state<SpawnerState>(i).spawnCount, c.minions);
    ASSERT_GE(spins.size(), 2u);
    // Launches alternate their spin, starting with -7.
    EXPECT_EQ(spins[0], -7);
    EXPECT_EQ(spins[1], 7);
    for (int n = 0; n < 100; ++n) g.moveEnemies();
    EXPECT_EQ(state<SpawnerState>(i).spawnCount, c.minions) << "none after the release";
  }
}

TEST_F(AbilityTest, MinionLeavesAtItsLaunchAngleAndTheSpawnerLosesItsSparksOnDeath) {
  const int i = spawn(23);
  runToHalt(i);
  // Runs passes 2 to 6, which launch nothing. Clearing the effects after them makes fxSpawn[0] the
  // launch's own flash.
  for (int n = 2; n < 7; ++n) g.moveEnemies();
  g.fxSpawn.clear();
  g.moveEnemies();  // pass 7: the first launch
  ASSERT_EQ(g.enemies.size(), 2u);
  // These references are taken after the launch, since adding the minion may have moved the list's
  // elements.
  const Enemy& m = enemy(1);
  const Enemy& s = enemy(0);
  EXPECT_NEAR(m.clip->rotation(), 170, 1e-9);
  // A clip's rotation is 90 degrees ahead of its direction of travel, so 170 means flying at 80
  // degrees: about 0.87 to the right and 4.92 down per pass.
  EXPECT_NEAR(m.velX, 5 * std::cos(80 * g.degToRad), 1e-9);
  EXPECT_NEAR(m.velY, 5 * std::sin(80 * g.degToRad), 1e-9);
  EXPECT_EQ(m.clip->x, s.clip->x);
  EXPECT_GE(m.clip->y, s.clip->y + 20);
  EXPECT_LT(m.clip->y, s.clip->y + 40);
  ASSERT_EQ(countKind(EffectKind::refhit), 1);
  EXPECT_DOUBLE_EQ(g.fxSpawn[0].posY, s.clip->y + 20);
  EXPECT_DOUBLE_EQ(g.fxSpawn[0].fxScale, 0.5);
  for (int n = 0; n < 7; ++n) g.moveEnemies();
  ASSERT_EQ(g.enemies.size(), 3u);
  EXPECT_NEAR(enemy(2).clip->rotation(), -170, 1e-9) << "190 reads back as -170";

  // This copy of the pointer keeps the clip alive after the spawner has left the list, so its
  // children can still be examined. The two minions remain.
  auto clip = enemy(0).clip;
  ASSERT_TRUE(clip->getChildByName("elec"));
  enemy(0).health = 0;
  g.moveEnemies();
  EXPECT_FALSE(clip->getChildByName("elec"));
  EXPECT_EQ(g.enemies.size(), 2u);
}

TEST_F(AbilityTest, ReflectorAnswersHitsOnlyDuringItsHold) {
  // Hit while approaching: noticed on the first hold pass, and it fires back at once.
  int i = spawn(31);
  // The loss of 100 comes before the hold, and nothing compares health during the approach. The
  // first hold pass finds 2400 against the remembered 2500 and answers.
  enemy(i).health -= 100;
  runToHalt(i);
  EXPECT_EQ(g.eShotSpawn.size(), 1u) << "it fires back at once";
  EXPECT_EQ(countSound("eshit"), 1);
  EXPECT_EQ(countKind(EffectKind::refhit), 1);
  EXPECT_EQ(state<ReflectState>(i).lastHp, 2400);

  // A second hit within the gap sounds and moves lastHp but fires nothing.
  g.eShotSpawn.clear();
  g.soundsList.clear();
  g.fxSpawn.clear();
  enemy(i).health -= 50;
  g.moveEnemies();
  EXPECT_TRUE(g.eShotSpawn.empty());
  EXPECT_EQ(countSound("eshit"), 1);
  EXPECT_EQ(countKind(EffectKind::refhit), 0);
  EXPECT_EQ(state<ReflectState>(i).lastHp, 2350);
  // After the gap it fires again.
  for (int n = 0; n < 31; ++n) g.moveEnemies();
  enemy(i).health -= 50;
  g.moveEnemies();
  EXPECT_EQ(g.eShotSpawn.size(), 1u);

  // Hits in the last hold pass and after the release go unnoticed.
  clearField();
  i = spawn(31);
  // The hold is 450 for this code. Stopping at 449 puts one hit into the pass that reaches 450 and
  // one into the release. Neither is compared, so lastHp keeps the 2500 it was spawned with.
  runToHalt(i);
  while (holdOf(enemy(i)) < 449) g.moveEnemies();
  g.soundsList.clear();
  enemy(i).health -= 10;
  g.moveEnemies();  // holdTicks reaches 450
  enemy(i).health -= 10;
  g.moveEnemies();  // released
  EXPECT_EQ(holdOf(enemy(i)), 451);
  EXPECT_EQ(countSound("eshit"), 0);
  EXPECT_EQ(state<ReflectState>(i).lastHp, 2500);
}

TEST_F(AbilityTest, CoreBlastReachesNeighboursByDistanceAndStrength) {
  struct Case {
    int grade;
    double distance, hp, lossExpected;
  };
  // The blast reaches distances below 250 and not 250 itself. Its damage is 500, 600 or 700 by
  // grade, but a neighbour with 4000 health loses just 200, while one with 3999 still takes the
  // full amount.
  const Case cases[] = {
      {1, 249.9, 1000, 500}, {2, 249.9, 1000, 600}, {3, 100, 1000, 700},
      {3, 250, 1000, 0},     {1, 0, 4000, 200},     {3, 10, 3999, 700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "grade " << c.grade << " at " << c.distance << " hp " << c.hp);
    clearField();
    types.resize(1);
    const int core = spawn(40 + c.grade);
    enemy(core).clip->x = 250;
    enemy(core).clip->y = 100;
    // Offsets of 0.6 and 0.8 times the distance form a 3-4-5 triangle, so the straight-line
    // distance is the one in the table: 250 becomes 150 across and 200 down.
    Enemy& other = place(250 + c.distance * 0.6, 100 + c.distance * 0.8);
    other.health = c.hp;
    enemy(core).health = 0;
    g.fxSpawn.clear();
    g.moveEnemies();
    ASSERT_EQ(countKind(EffectKind::coredeath), 1);
    const double left = c.hp - c.lossExpected;
    if (left > 0) {
      ASSERT_EQ(g.enemies.size(), 1u);
      EXPECT_DOUBLE_EQ(g.enemies[0].health, left);
    } else {
      EXPECT_TRUE(g.enemies.empty()) << "blasted to death later in the same pass";
    }
  }
}

// Core `a` deals 700 at a distance of 200, which takes `b` from 600 to -100. `b` must then blast
// within the same pass, and the minion and the enemy already at -5 must go with them, leaving the
// field empty after one call.
TEST_F(AbilityTest, CoreBlastsChainAndHitMinionsAndTheDying) {
  const int a = spawn(43);
  const int b = spawn(41);
  enemy(a).clip->x = 100;
  enemy(b).clip->x = 300;  // 200 apart
  enemy(a).clip->y = enemy(b).clip->y = 100;
  enemy(b).health = 600;
  Enemy& minion = place(150, 100);
  minion.segment = kMinionSegment;
  minion.specialState = MinionState{};
  minion.health = 200;
  Enemy& dying = place(120, 100);
  dying.health = -5;
  enemy(a).health = 0;
  g.moveEnemies();
  EXPECT_EQ(countKind(EffectKind::coredeath), 2) << "the second core blasts in its turn";
  EXPECT_TRUE(g.enemies.empty());
}

TEST_F(AbilityTest, CoreGrowsWhenHitAfterItsGapAndLosesItOnDeath) {
  const int i = spawn(41);
  auto clip = enemy(i).clip;
  auto core = clip->getChildByName("core");
  ASSERT_TRUE(core);
  const double w = core->width(), h = core->height();
  // Waits out the gap that has to pass before the core can grow. The first hit then adds 5 to each
  // side. The second comes one pass later, too soon to grow, but lastHp still follows it down to
  // 1500 - 20 = 1480.
  for (int n = 0; n < 31; ++n) g.moveEnemies();
  enemy(i).health -= 10;
  g.moveEnemies();
  EXPECT_NEAR(core->width(), w + 5, 1e-9);
  EXPECT_NEAR(core->height(), h + 5, 1e-9);
  enemy(i).health -= 10;
  g.moveEnemies();
  EXPECT_NEAR(core->width(), w + 5, 1e-9) << "within the gap it only notes the health";
  EXPECT_EQ(state<CoreState>(i).lastHp, 1480);
  enemy(i).health = 0;
  g.moveEnemies();
  EXPECT_FALSE(clip->getChildByName("core"));
}

}  // namespace

namespace {

// Hand-made or swapped tables: a grade beyond 3, a state that belongs to another ability, an
// art clip without its working parts. None may crash or read past a table.
TEST_F(AbilityTest, OddRowsAndBareClipsAreSurvived) {
  const int high = spawn(24);  // spawner "grade 4" plays as grade 3
  runToHalt(high);
  // Together with the halting pass this makes 7, when grade 3 first launches. Grades 1 and 2 would
  // wait until passes 22 and 10, so a count of 1 shows which table row was used.
  for (int n = 1; n < 7; ++n) g.moveEnemies();
  EXPECT_EQ(state<SpawnerState>(high).spawnCount, 1);

  clearField();
  const int swapped = spawn(81);
  // The state no longer matches the type's code. A pass that took the laser's state without
  // checking would fail here, and one that wrote to holdTicks would change the 9999 a fresh state
  // starts with.
  enemy(swapped).specialState = ShieldState{};  // spawned under a table whose row was a shield
  for (int n = 0; n < 60; ++n) g.moveEnemies();
  EXPECT_EQ(holdOf(enemy(swapped)), 9999) << "the laser leaves a state it does not own alone";

  clearField();
  for (int code : {21, 41, 61, 81}) {
    const int i = spawn(code);
    // Takes away the named parts, such as `elec` and `core`, that these abilities look up and
    // remove at death, so the kill below has to cope with finding none.
    enemy(i).clip->removeAllChildren();
  }
  g.killAllEnemies();
  EXPECT_TRUE(g.enemies.empty());
}

}  // namespace
