// The boss pass on its own: preparation, entrance, phases, flight, weapons and death.
#include <cmath>
#include <string>

#include "enemies/boss_fight_fixture.hpp"
#include "support/field_fixture.hpp"

namespace {

// Drives the boss fight one g.bossLoop() pass at a time and reads the result straight from the
// shared game state. SetUp installs a 10000 point mini boss and a 20000 point main boss for stage
// 1, level 1, and the thresholds and health values expected further down rest on those numbers.
// Tests that need other waypoints, shots or weapons write them into the tables before readyBoss
// brings the boss into the fight. Where one test loops over several cases they share one game, so
// counters, queues and clips left by a case have to be reset by hand.
class Boss : public BossFixture {
 protected:
  void SetUp() override {
    installSet(1, 1, miniBoss, 10000, "Mini Boss");
    installSet(1, 1, mainBoss, 20000, "Main Boss");
    loadLevel(modeNormal, 1, 1);
  }

  // Gives each bullet its own position, so a coin can be traced back to its bullet: the third one,
  // i = 2, lies at (102, 202).
  void addBullets(int n) {
    for (int i = 0; i < n; ++i) addEnemyBullet(g, 100 + i, 200 + i);
  }
  void addRocket() {
    EnemyRocket r;
    r.clip = plat::Clip::make("eRocket_1");
    g.eBulletClip->addChild(r.clip);
    g.eRockets.push_back(r);
  }
  // The returned reference points into g.enemies, so it has to be used before that list is
  // cleared.
  Enemy& addEnemy() {
    Enemy e;
    e.clip = plat::Clip::make("enemy_1");
    e.health = 100;
    g.enemyClip->addChild(e.clip);
    g.enemies.push_back(e);
    return g.enemies.back();
  }
  int countFx(EffectKind kind) const {
    int n = 0;
    for (const auto& f : g.fxSpawn) n += f.fxKind == kind;
    return n;
  }
};

// ---- preparation ----

struct SelectCase {
  const char* label;
  int stage, level, kind;
  int e, l, n;  // expected family, e 0 for none
  const char* clip;
};

class BossSelection : public Boss, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(BossSelection, PicksTheFamilyOfStageLevelAndKind) {
  const SelectCase& c = GetParam();
  // The expected set has to be in the tables before newBoss selects from them. With e at 0 nothing
  // is installed, and the selection must come out empty.
  if (c.e != 0) installSet(c.e, c.l, c.n, hpOf(c.e, c.l, c.n), "X");
  g.currentStage = c.stage;
  g.currentLevel = c.level;
  g.newBoss(9, 9, c.kind);  // the first two arguments never count
  ASSERT_TRUE(g.theBoss);
  EXPECT_EQ(g.theBoss->className, c.clip);
  if (c.e == 0) {
    EXPECT_TRUE(g.boss.refersTo(TableRef<BossRow>::none()));
    EXPECT_TRUE(g.bossPath.empty());
    EXPECT_TRUE(g.bossWeps.empty());
  } else {
    EXPECT_TRUE(g.boss.refersTo(g.boss_[c.e][c.l][c.n]));
    EXPECT_TRUE(g.bossShots.refersTo(g.bossShots_[c.e][c.l][c.n]));
    EXPECT_TRUE(g.bossCols.refersTo(g.bossCols_[c.e][c.l][c.n]));
    EXPECT_EQ(g.bossHealth, hpOf(c.e, c.l, c.n));
    EXPECT_EQ(g.bossHealthMax, g.bossHealth);
  }
}

// A stage above 2 falls to family 3, and a kind other than miniBoss falls to the main boss. Level
// 6 still gets a clip named after it, mini_6, but no tables, so clip name and table choice are
// separate steps.
INSTANTIATE_TEST_SUITE_P(
    Families, BossSelection,
    ::testing::Values(SelectCase{"mini", 1, 1, miniBoss, 1, 1, 1, "mini_1"},
                      SelectCase{"main", 2, 3, mainBoss, 2, 3, 2, "boss_3"},
                      SelectCase{"stage_past_two_is_three", 7, 4, mainBoss, 3, 4, 2, "boss_4"},
                      SelectCase{"unknown_kind_is_main", 1, 2, 0, 1, 2, 2, "boss_2"},
                      SelectCase{"kind_past_two_is_main", 1, 2, 5, 1, 2, 2, "boss_2"},
                      SelectCase{"level_past_five_selects_nothing", 1, 6, miniBoss, 0, 0, 0, "mini_6"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Boss, PreparingResetsTheFightAndStacksTheBodyRightAboveTheEnemies) {
  // Every field that preparation should reset is first given a value it would not have after a
  // reset; otherwise the checks below would pass even if newBoss left it alone.
  g.endBoss = true;
  g.bossMode = true;
  g.bossReady = true;
  g.bossLevel = 2;
  g.bossTicks = 40;
  g.bossCurWep = 1;
  g.bossCurShot = 1;
  g.bossShotTicks = 5;
  g.bossPathPos = 1;
  g.bossMoveTicks = 3;
  g.bossDistance = 2;
  g.bossV_x = 1;
  g.bossV_l = 9;
  g.bossDelayMod = 0.5;
  g.bossOnMod = 2;
  g.bossWaitLimit = 33;
  g.hud->child("boss.masky")->x = -200;
  const plat::ClipPtr old = g.theBoss;

  g.newBoss(0, 0, mainBoss);

  EXPECT_FALSE(g.endBoss);
  EXPECT_FALSE(g.bossMode);
  EXPECT_FALSE(g.bossReady);
  EXPECT_EQ(g.bossLevel, 0);
  // These counters were all set to positive values above, 62 in total, so a single one left
  // uncleared makes the sum differ from 0.
  EXPECT_EQ(g.bossTicks + g.bossCurWep + g.bossCurShot + g.bossShotTicks + g.bossPathPos + g.bossMoveTicks +
                g.bossDistance + g.bossV_l,
            0);
  EXPECT_EQ(g.bossV_x, 0);
  // The two modifiers are factors, so their neutral value is 1; at 0 they would wipe out whatever
  // they scale.
  EXPECT_EQ(g.bossDelayMod, 1);
  EXPECT_EQ(g.bossOnMod, 1);
  EXPECT_EQ(g.bossWaitLimit, 33) << "the wait count carries over";
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_NE(g.theBoss, old);
  EXPECT_EQ(g.bossHealth, 20000);
  EXPECT_EQ(g.hud->child("boss.masky")->x, 0);
  EXPECT_EQ(g.hud->child("boss.cap")->x, 390);

  const auto& root = h.platform().stage.root();
  // The +1 means that no other layer may slip between the enemies and the body. The body must also
  // stay below the player's bullets, the ship below the enemy bullets, and the HUD must remain the
  // last child, on top of everything.
  EXPECT_EQ(root->childIndex(g.theBoss), root->childIndex(g.enemyClip) + 1);
  EXPECT_LT(root->childIndex(g.theBoss), root->childIndex(g.pBulletClip));
  EXPECT_LT(root->childIndex(g.player), root->childIndex(g.eBulletClip));
  EXPECT_EQ(root->childIndex(g.hud), root->numChildren() - 1);
  // The new boss is parked above the field and invisible; the entrance later brings it down to y
  // 100 and fades it in.
  EXPECT_EQ(g.theBoss->x, 250);
  EXPECT_EQ(g.theBoss->y, -600);
  EXPECT_EQ(g.theBoss->alpha, 0);
  EXPECT_TRUE(g.theBoss->cacheAsBitmap);
}

TEST_F(Boss, PreparingKillsWhatIsLeftOfTheOldRigAndLeavesNoClipBehind) {
  // Three entries of each kind matter: a loop that erased by index while stepping forward would
  // remove the first and third and leave the second behind.
  for (int i = 0; i < 3; ++i) {
    BossPart p;
    p.clip = plat::Clip::make("part_1_1");
    p.health = 900;
    g.enemyClip->addChild(p.clip);
    g.parts.push_back(p);
    Turret t;
    t.clip = plat::Clip::make("turret_1_0");
    t.health = 400;
    g.enemyClip->addChild(t.clip);
    g.turs.push_back(t);
  }
  // The clips are held here because newBoss empties both lists, and afterwards there would be no
  // way to ask whether each clip has left its parent.
  std::vector<plat::ClipPtr> clips;
  for (auto& p : g.parts) clips.push_back(p.clip);
  for (auto& t : g.turs) clips.push_back(t.clip);
  // A circle that survived would name a part that no longer exists.
  g.partCols.push_back(PartCircle{0, 1, 2, 3});

  g.newBoss(0, 0, mainBoss);

  EXPECT_TRUE(g.parts.empty());
  EXPECT_TRUE(g.turs.empty());
  EXPECT_TRUE(g.partCols.empty());
  for (const auto& c : clips) EXPECT_EQ(c->parent(), nullptr);
}

// ---- entrance ----

TEST_F(Boss, EntranceWaitsForAnEnemyFreeFieldAndThenForFewBullets) {
  struct Case {
    int bullets;
    int startsOn;  // the boss pass that starts it
  };
  // Eight bullets or fewer let the entrance start on the first pass. With nine it first has to
  // count 70 enemy-free passes and starts on the 71st, however many bullets remain.
  for (Case c : {Case{9, 71}, Case{8, 1}, Case{0, 1}}) {
    SCOPED_TRACE(c.bullets);
    callIn(miniBoss, false);
    // Clearing the list drops the records but does not take their clips off the parent, so the
    // clips go first. Leftover bullets would also count towards the limit of the next case.
    for (auto& b : g.eBullets) b.clip->removeFromParent();
    g.eBullets.clear();
    addBullets(c.bullets);
    int started = 0;
    for (int i = 1; i <= 100 && started == 0; ++i) {
      g.bossLoop();
      // The entrance clock stays at 0 while the boss waits, so the first nonzero value marks the
      // start.
      if (g.bossTicks != 0) started = i;
    }
    EXPECT_EQ(started, c.startsOn);
    EXPECT_TRUE(g.weaponsOff);
  }
}

TEST_F(Boss, AnEnemyOnTheFieldHoldsTheEntranceAndTheFreeTicksStayCounted) {
  callIn(miniBoss, false);
  addBullets(9);
  for (int i = 0; i < 50; ++i) g.bossLoop();
  Enemy& e = addEnemy();
  for (int i = 0; i < 300; ++i) g.bossLoop();
  EXPECT_EQ(g.bossTicks, 0) << "an enemy on the field never lets it start";
  e.clip->removeFromParent();
  g.enemies.clear();
  int more = 0;
  while (g.bossTicks == 0 && more < 100) {
    g.bossLoop();
    ++more;
  }
  // The 50 free passes from before the enemy still count and the 300 with it add nothing: 50 + 21
  // gives the same 71st pass as an undisturbed wait.
  EXPECT_EQ(more, 21);
}

TEST_F(Boss, EntranceNeverStartsBeforeTheLevelTablesAreSelected) {
  callIn(miniBoss, false);
  g.levelTablesReady = false;
  // With no bullets and no enemies the entrance would otherwise start on the first pass, so only
  // the flag holds it back here.
  for (int i = 0; i < 200; ++i) g.bossLoop();
  EXPECT_EQ(g.bossTicks, 0);
  EXPECT_FALSE(g.weaponsOff);
  g.levelTablesReady = true;
  g.bossLoop();
  EXPECT_NE(g.bossTicks, 0);
}

struct TimelineCase {
  const char* label;
  int mode;
  bool mainBoss;
  // Both numbers count passes after the one that starts the entrance. In every case the boss is
  // ready 35 passes after it arrives, for example 252 - 217; a warned mini boss arrives 99 passes
  // later than an unwarned one, 159 against 60.
  int arrives, ready;
  bool warning;
};

class BossTimeline : public Boss, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(BossTimeline, DescendsFadesInAndBecomesReadyOnTime) {
  const TimelineCase& c = GetParam();
  g.gameMode = c.mode;
  callIn(c.mainBoss ? mainBoss : miniBoss, c.mainBoss);
  addRocket();
  g.bossLoop();  // the start
  ASSERT_NE(g.bossTicks, 0);
  EXPECT_TRUE(g.eRockets.empty()) << "the start takes every rocket away";
  EXPECT_EQ(static_cast<bool>(g.newWarn), c.warning);
  if (c.warning) { EXPECT_EQ(g.newWarn->parent(), h.platform().stage.root().get()); }

  int arrived = 0;
  int t = 0;
  const auto& root = h.platform().stage.root();
  // The limit of 1000 passes makes an entrance that never finishes fail the checks below instead
  // of hanging.
  while (!g.bossReady && t < 1000) {
    g.bossLoop();
    ++t;
    // Keeps the first pass on which the body stands at y 100, since it stays there for the rest of
    // the entrance.
    if (!arrived && g.theBoss->y == 100) arrived = t;
    if (!g.bossReady) {
      // Up to an entrance clock of 400 the ship must be absorbing bullets; beyond that either
      // state is accepted. The shake may move the whole stage by 3 at most, and by the end it must
      // be back at 0.
      EXPECT_TRUE(g.absorbBullets || g.bossTicks > 400) << t;
      EXPECT_LE(std::abs(root->x), 3);
      EXPECT_LE(std::abs(root->y), 3);
    }
    // These values exist for one pass only: the next pass makes the boss ready and sets its alpha
    // straight from 0.8 to 1.
    if (t == c.ready - 1) {
      EXPECT_DOUBLE_EQ(g.theBoss->alpha, 0.8) << "the fade stops at 0.8";
      EXPECT_DOUBLE_EQ(g.hud->child("boss")->alpha, 0.75) << "the bar fades in from nothing";
    }
    if (t == c.arrives) { EXPECT_EQ(g.hud->find("delay.levelText")->text, c.mainBoss ? "Main Boss" : "Mini Boss"); }
  }
  EXPECT_EQ(arrived, c.arrives);
  EXPECT_EQ(t, c.ready);
  EXPECT_EQ(g.bossTicks, 0);
  EXPECT_EQ(g.theBoss->alpha, 1);
  EXPECT_EQ(g.theBoss->y, 100);
  EXPECT_FALSE(g.absorbBullets);
  EXPECT_FALSE(g.weaponsOff);
  EXPECT_EQ(root->x, 0);
}

INSTANTIATE_TEST_SUITE_P(ByKindAndMode, BossTimeline,
                         ::testing::Values(TimelineCase{"main_boss", modeNormal, true, 217, 252, true},
                                           TimelineCase{"mini_boss", modeNormal, false, 60, 95, false},
                                           TimelineCase{"rush_mini_boss", modeBosses, false, 159, 194, true},
                                           TimelineCase{"rush_main_boss", modeBosses, true, 217, 252, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Boss, AStrikeRunningAtTheEndOfTheEntranceKeepsTheGunsSilent) {
  callIn(miniBoss, false);
  // Without a running strike the pass that makes the boss ready also clears weaponsOff, as
  // BossTimeline expects.
  g.addActive = true;
  g.addType = addStrike;
  untilReady();
  EXPECT_TRUE(g.bossReady);
  EXPECT_TRUE(g.weaponsOff);
  g.addActive = false;
}

// ---- phases ----

TEST_F(Boss, HitPointThresholdsMoveThePhaseOnAndResetTheCursors) {
  struct Case {
    int phase, health, expect;
  };
  // Half and a quarter of the 10000 points are the limits, and both are inclusive: 5001 stays in
  // phase 0 while 5000 moves to phase 1. A drop from phase 0 straight to 2500 skips phase 1 within
  // one tick.
  for (Case c : {Case{0, 5001, 0}, Case{0, 5000, 1}, Case{0, 2500, 2}, Case{1, 2500, 2}, Case{1, 2501, 1}}) {
    SCOPED_TRACE(testing::Message() << c.phase << " " << c.health);
    readyBoss(miniBoss);
    g.bossLevel = c.phase;
    g.bossHealth = c.health;
    // The cursors start off zero so that a reset can be seen; it is expected only when the phase
    // really changes.
    g.bossPathPos = 1;
    g.bossCurShot = 1;
    g.bossShotTicks = 1;
    g.bossLoop();
    EXPECT_EQ(g.bossLevel, c.expect);
    if (c.expect != c.phase) {
      EXPECT_EQ(g.bossCurShot, 0);
      EXPECT_EQ(g.bossPathPos, 0);
    }
    // Both thresholds at once: the bare phase's work is done in the same tick.
    const auto bad = g.theBoss->find("bad");
    // Not every boss clip has a "bad" child, hence the check. Where there is one, it shows in the
    // bare phase and stays hidden before it.
    if (bad) { EXPECT_EQ(bad->alpha, c.expect == 2 ? 1 : 0); }
    if (c.expect == 2) {
      for (const auto& p : g.parts) EXPECT_EQ(p.health, 0);
    }
  }
}

TEST_F(Boss, DeadTurretsShortenTheirIdlingAndSpeedTheShotClockByWholeSteps) {
  struct Case {
    double delayStep, onStep;
    int dead;
    double delayMod, onMod;
    int clockStep;
  };
  // Each dead turret takes delayStep off the idling factor and adds onStep to the clock factor.
  // Three dead give 1 - 0.3 = 0.7 and 1 + 0.9 = 1.9, and the clock moves by the whole part, 1;
  // four dead give 2.2 and a step of 2. In the last case 1 - 1.2 would be negative, so the factor
  // stops at 0.1.
  for (Case c : {Case{0.1, 0.3, 3, 0.7, 1.9, 1}, Case{0.1, 0.3, 4, 0.6, 2.2, 2}, Case{0.4, 0, 3, 0.1, 1, 1}}) {
    SCOPED_TRACE(c.dead);
    g.boss_[1][1][1].delayStep = c.delayStep;
    g.boss_[1][1][1].onStep = c.onStep;
    g.bossShots_[1][1][1] = {{{100, 1143, 0, 0, 0, 4}}};  // a shot the clock never reaches here
    // With five turrets and at most four dead, one is left to hold the boss in phase 0; losing the
    // last would start the breakup.
    readyBoss(miniBoss, 5, 2);
    for (int i = 0; i < c.dead; ++i) g.turs[static_cast<std::size_t>(i)].health = 0;
    g.bossLoop();
    EXPECT_EQ(g.bossLevel, 0);
    EXPECT_NEAR(g.bossDelayMod, c.delayMod, 1e-9);
    EXPECT_NEAR(g.bossOnMod, c.onMod, 1e-9);
    EXPECT_EQ(g.bossShotTicks, c.clockStep);
  }
}

TEST_F(Boss, EveryTurretDownBreaksTheRigUpFromTheNextTick) {
  readyBoss(miniBoss, 2, 2);
  g.turs[0].health = 0;
  g.turs[1].health = -5;
  g.bossLoop();
  EXPECT_EQ(g.bossLevel, 1);
  EXPECT_EQ(g.parts[0].health, 1000) << "the new phase works from the next tick";
  g.parts[1].health = 30;
  g.bossLoop();
  EXPECT_EQ(g.parts[0].health, 950);
  EXPECT_EQ(g.parts[1].health, -20);
  EXPECT_EQ(g.turs[1].health, 0);
  // The breakup takes 50 points from each part per tick. The first tick left 950, these 18 take
  // another 900, and the one after them brings the part to 0, which ends the phase.
  for (int i = 0; i < 18; ++i) g.bossLoop();
  EXPECT_EQ(g.parts[0].health, 50);
  EXPECT_EQ(g.bossLevel, 1);
  g.bossLoop();
  EXPECT_EQ(g.bossLevel, 2) << "every part down leaves the bare boss";
}

TEST_F(Boss, ABossWithoutTurretsOrPartsPassesStraightThroughItsPhases) {
  readyBoss(miniBoss, 0, 0);
  // Empty lists count as everything destroyed, but a pass moves on by one phase at most, so the
  // bare phase takes two passes.
  g.bossLoop();
  EXPECT_EQ(g.bossLevel, 1);
  g.bossLoop();
  EXPECT_EQ(g.bossLevel, 2);
}

TEST_F(Boss, FallingStraightToZeroDiesWithTheRigStillStanding) {
  readyBoss(miniBoss, 2, 2);
  g.bossHealth = 0;
  // Death is decided before the phase thresholds. Zero lies below both limits, yet the phase stays
  // at 0 and the turrets and parts keep their health.
  g.bossLoop();
  EXPECT_EQ(g.bossHealth, -999);
  EXPECT_EQ(g.bossLevel, 0);
  EXPECT_EQ(g.turs[0].health, 500);
  EXPECT_EQ(g.parts[0].health, 1000);
}

// ---- flight ----

TEST_F(Boss, WaitsAtItsEntranceThenFliesInWholeStepsToTheNextWaypoint) {
  // Each waypoint is x, y and the ticks to wait there. The flight to the second one covers 100 at
  // 3 a tick, so 100 / 3 is cut to 33 whole steps and ends at 250 - 99 = 151.
  g.bossPath_[1][1][1] = {{{250, 100, 30}, {150, 100, 10}}};
  readyBoss(miniBoss);
  for (int i = 0; i < 30; ++i) g.bossLoop();
  EXPECT_EQ(g.theBoss->x, 250) << "the first waypoint's wait comes first";
  g.bossLoop();
  EXPECT_DOUBLE_EQ(g.bossV_x, -3);
  EXPECT_EQ(g.bossV_l, 33);
  for (int i = 0; i < 40; ++i) g.bossLoop();
  EXPECT_DOUBLE_EQ(g.theBoss->x, 151) << "a flight stops up to one step short";
  // These make 44 passes since the flight began: 33 steps, 10 of waiting, and one that starts the
  // flight back, which is why the speed is now positive.
  for (int i = 0; i < 4; ++i) g.bossLoop();  // 33 steps flown, then the 10-tick wait
  EXPECT_EQ(g.bossPathPos, 0) << "the list wraps back to waypoint 0";
  EXPECT_GT(g.bossV_x, 0);
}

TEST_F(Boss, AWaypointWhereTheBossStandsIsAFlightOfNoLength) {
  // A list of one waypoint wraps to itself, so the distance is 0. Dividing by it would give NaN,
  // which would spread to the position and fail every equality below.
  g.bossPath_[1][1][1] = {{{250, 100, 2}}};
  readyBoss(miniBoss);
  for (int i = 0; i < 20; ++i) g.bossLoop();
  EXPECT_EQ(g.bossV_x, 0);
  EXPECT_EQ(g.bossV_y, 0);
  EXPECT_EQ(g.theBoss->x, 250);
  EXPECT_EQ(g.theBoss->y, 100);
}

TEST_F(Boss, TheBarePhaseFliesTwiceAsFastAndHalvesTheWaits) {
  // The second list belongs to the bare phase. Its wait clock moves by 2 a tick, so a wait of 10
  // is over after 5 passes, and the 60 up to y 40 take 10 steps of 6.
  g.bossPath_[1][1][1] = {{{250, 100, 30}}, {{250, 100, 10}, {250, 40, 10}}};
  readyBoss(miniBoss, 0, 0);
  g.bossLevel = 2;
  for (int i = 0; i < 5; ++i) g.bossLoop();
  EXPECT_EQ(g.bossMoveTicks, 10);
  g.bossLoop();
  EXPECT_DOUBLE_EQ(g.bossV_y, -6);
  EXPECT_EQ(g.bossV_l, 10);
}

TEST_F(Boss, AFlightBegunInSlowMotionCoversTheWholeWayTenTimesSlower) {
  g.bossPath_[1][1][1] = {{{250, 100, 1}, {220, 100, 1}}};
  readyBoss(miniBoss);
  g.addActive = true;
  g.addType = addSlowMo;
  g.slowFactor = 0.1;
  g.bossLoop();  // waits
  g.bossLoop();  // starts the flight
  // The step shrinks from 3 to 0.3 and the step count grows to 30 / 0.3 = 100, so the whole
  // distance is still covered. The wait before it is not stretched: one tick is enough.
  EXPECT_NEAR(g.bossV_x, -0.3, 1e-12);
  EXPECT_EQ(g.bossV_l, 100);
  for (int i = 0; i < 100; ++i) g.bossLoop();
  EXPECT_NEAR(g.theBoss->x, 220, 1e-9);
  g.addActive = false;
}

// ---- weapons ----

TEST_F(Boss, ShotDelaysScaleWithTheDifficulty) {
  struct Case {
    double difRate;
    int passes;
  };
  // The delay of 4 is multiplied by the difficulty rate and the clock counts whole steps, so the
  // shot leaves on the first count that reaches the product: 5.2 gives pass 6, 1.2 gives pass 2,
  // and 4 gives exactly pass 4.
  for (Case c : {Case{1.3, 6}, Case{0.3, 2}, Case{1, 4}}) {
    SCOPED_TRACE(c.difRate);
    g.bossShots_[1][1][1] = {{{4, 1143, 3, 0, 0, 5}}};
    g.bossWeps_[1][1][1] = {{{1, 0, 7, -10, 40}}};
    g.boss_[1][1][1].onStep = 0;
    readyBoss(miniBoss);
    g.difRate = c.difRate;
    int n = 0;
    while (g.eShotSpawn.empty() && n < 50) {
      g.bossLoop();
      ++n;
    }
    EXPECT_EQ(n, c.passes);
    ASSERT_EQ(g.eShotSpawn.size(), 1u);
    const ShotRequest& s = g.eShotSpawn[0];
    // The weapon's last two numbers are an offset from the body at (250, 100): 250 - 10 and 100 +
    // 40.
    EXPECT_EQ(s.posX, 240);
    EXPECT_EQ(s.posY, 140);
    EXPECT_EQ(s.bulletType, 7);
    EXPECT_EQ(s.shotRow.bulletGfx, 3);
  }
}

TEST_F(Boss, ShotsWithoutDelayLeaveTogetherAndTheWeaponsTakeTurns) {
  // In each weapon row the second number picks the shot list and the third becomes the bulletType.
  // The zeros in the expected types therefore come from list 1 and the fours from list 0.
  g.bossWeps_[1][1][1] = {{{1, 1, 0, 0, 0}, {1, 0, 4, 0, 0}}};
  readyBoss(miniBoss);
  g.difRate = 1;
  std::vector<std::size_t> perPass;
  std::vector<int> types;
  for (int i = 0; i < 6; ++i) {
    // Emptied before every pass, so the size afterwards is what that one pass fired.
    g.eShotSpawn.clear();
    g.bossLoop();
    perPass.push_back(g.eShotSpawn.size());
    for (const auto& s : g.eShotSpawn) types.push_back(s.bulletType);
  }
  // List 1: its first shot waits 2 clock steps, its second leaves with it; list 0 every step.
  EXPECT_EQ(perPass, (std::vector<std::size_t>{0, 2, 1, 0, 2, 1}));
  EXPECT_EQ(types, (std::vector<int>{0, 0, 4, 0, 0, 4}));
}

TEST_F(Boss, AWeaponNamingAShotListTheBossLacksFiresNothingAndPassesOn) {
  // Index 99 lies far outside the shot lists and must be caught before it is used. The bad weapon
  // costs one pass, then its neighbour gets its turn.
  g.bossWeps_[1][1][1] = {{{1, 99, 0, 0, 0}, {1, 0, 0, 0, 0}}};
  readyBoss(miniBoss);
  g.bossLoop();
  EXPECT_TRUE(g.eShotSpawn.empty());
  EXPECT_EQ(g.bossCurWep, 1);
  g.bossLoop();
  EXPECT_EQ(g.eShotSpawn.size(), 1u);
}

TEST_F(Boss, InSlowMotionTheShotClockStandsTenTicksAfterEachStep) {
  struct Case {
    int divisor, passes;
  };
  // The divisor is the first number of the weapon row. Zero has to act like 1, since an integer
  // division or remainder by zero is undefined.
  for (Case c : {Case{0, 11}, Case{1, 11}, Case{3, 13}}) {
    SCOPED_TRACE(c.divisor);
    g.bossShots_[1][1][1] = {{{1, 1143, 0, 0, 0, 4}}};
    g.bossWeps_[1][1][1] = {{{c.divisor, 0, 0, 0, 0}}};
    readyBoss(miniBoss);
    // The clocks are put back to 0 so that every case counts its passes from the same point.
    g.bossTicks = 0;
    g.bossShotTicks = 0;
    g.bossSlowTicks = 0;
    g.addActive = true;
    g.addType = addSlowMo;
    g.slowFactor = 0.1;
    int n = 0;
    while (g.eShotSpawn.empty() && n < 100) {
      g.bossLoop();
      ++n;
    }
    EXPECT_EQ(n, c.passes);
    g.addActive = false;
  }
}

// ---- death ----

TEST_F(Boss, ADyingBossTurnsTheBulletsIntoCoinsOrLetsTheShipAbsorbThem) {
  struct Case {
    int mode, level, cash;  // cash 0: absorbed
  };
  for (Case c : {Case{modeNormal, 1, cash10}, Case{modeNormal, 5, cash1000}, Case{modeBosses, 3, 0}}) {
    SCOPED_TRACE(c.level);
    g.gameMode = c.mode;
    readyBoss(miniBoss);
    // Changed only after readyBoss, so the boss still comes from the level 1 set while the coin
    // value follows the new level.
    g.currentLevel = c.level;
    g.bonusSpawn.clear();
    addBullets(3);
    addRocket();
    const auto first = g.eBullets[0].clip;
    // A hit may overshoot zero; any such value is replaced by the -999 that marks a boss already
    // dying.
    g.bossHealth = -40;
    g.bossLoop();
    EXPECT_EQ(g.bossHealth, -999);
    EXPECT_TRUE(g.eRockets.empty());
    EXPECT_EQ(g.hud->child("boss")->alpha, 0);
    if (c.cash == 0) {
      EXPECT_TRUE(g.absorbBullets);
      EXPECT_EQ(g.eBullets.size(), 3u);
      EXPECT_TRUE(g.bonusSpawn.empty());
    } else {
      EXPECT_TRUE(g.eBullets.empty());
      EXPECT_EQ(first->parent(), nullptr);
      ASSERT_EQ(g.bonusSpawn.size(), 3u);
      EXPECT_EQ(g.bonusSpawn[0].bonusType, c.cash);
      EXPECT_EQ(g.bonusSpawn[2].posX, 102);
      EXPECT_EQ(g.bonusSpawn[2].posY, 202);
    }
    for (auto& b : g.eBullets) b.clip->removeFromParent();
    g.eBullets.clear();
    g.absorbBullets = false;
    g.currentLevel = 1;
  }
}

TEST_F(Boss, TheDeathSequenceBlastsAwayAndEndsWithTheBigExplosion) {
  readyBoss(mainBoss);
  g.bossHealth = 0;
  g.fxSpawn.clear();
  g.soundsList.clear();
  for (int t = 1; t <= 80; ++t) {
    // Cleared before each pass, so a 7 afterwards proves that this very pass renewed the shake.
    g.shakeTicks = 0;
    g.bossLoop();
    EXPECT_EQ(g.shakeTicks, 7);
  }
  for (const auto& f : g.fxSpawn) {
    EXPECT_LE(std::abs(f.posX - 250), 50);
    EXPECT_LE(std::abs(f.posY - 100), 50);
    EXPECT_GE(f.fxScale, 0.8);
    EXPECT_LE(f.fxScale, 1.3);
  }
  // The blasts are random. At one chance in five per tick, 80 ticks without any come up about
  // twice in a hundred million runs.
  EXPECT_GT(countFx(EffectKind::boom1), 0) << "a blast in five ticks on average";
  const auto before = g.fxSpawn.size();
  // Passes 81 to 100 are a pause without new effects. The big explosion follows on pass 101, and
  // the end of the level on pass 102.
  for (int t = 81; t <= 100; ++t) g.bossLoop();
  EXPECT_EQ(g.fxSpawn.size(), before);
  g.fxSpawn.clear();
  g.absorbBullets = true;
  g.bossLoop();  // 101
  ASSERT_EQ(g.fxSpawn.size(), 2u);
  EXPECT_EQ(g.fxSpawn[0].fxKind, EffectKind::boom1);
  EXPECT_EQ(g.fxSpawn[0].fxScale, 2);
  EXPECT_EQ(g.fxSpawn[1].fxKind, EffectKind::bossdeath);
  EXPECT_EQ(g.fxSpawn[1].fxScale, 3);
  EXPECT_EQ(g.fxSpawn[1].posX, 250);
  EXPECT_FALSE(g.absorbBullets);
  EXPECT_FALSE(g.levelDone);
}

// A healer turret left standing keeps healing a dead boss; a hit can land on exactly -999.
TEST_F(Boss, TheDeathSequenceRunsOnceWhateverLandsOnTheSentinel) {
  struct Case {
    int health, healPerTick;
  };
  // The first case arrives at -999 before any death has begun and must still start one. In the
  // second, healing lifts the value to -879 after each pass and the next pass has to put it back,
  // so health alone cannot tell whether the sequence is running.
  for (Case c : {Case{-999, 0}, Case{-10, 120}}) {
    SCOPED_TRACE(c.health);
    readyBoss(mainBoss);
    g.levelDone = false;
    g.bonusSpawn.clear();
    addBullets(2);
    // The death sequence has to count from its own start: a leftover 3 would otherwise shift the
    // 102 passes expected below.
    g.bossTicks = 3;  // the weapon clock was running
    g.bossHealth = c.health;
    int passes = 0;
    while (!g.levelDone && passes < 300) {
      g.bossLoop();
      ++passes;
      EXPECT_EQ(g.bossHealth, -999);
      g.bossHealth += c.healPerTick;
    }
    EXPECT_EQ(passes, 102);
    EXPECT_EQ(g.bonusSpawn.size(), 2u) << "the bullets became coins once";
  }
}

TEST_F(Boss, AMainBossDeathEndsTheLevelAndKeepsTheBossPassRunning) {
  readyBoss(mainBoss);
  g.bossHealth = 0;
  for (int t = 0; t < 102; ++t) g.bossLoop();
  EXPECT_TRUE(g.levelDone);
  EXPECT_EQ(g.levelDoneTicks, 0);
  EXPECT_TRUE(g.weaponsOff);
  EXPECT_EQ(g.theBoss->y, -1500);
  EXPECT_TRUE(g.bossMode);
  EXPECT_TRUE(g.endBoss);
  // Cleared by hand: with the boss pass still running, a second end of the level would set it
  // again within these 50 passes.
  g.levelDone = false;
  for (int t = 0; t < 50; ++t) g.bossLoop();
  EXPECT_FALSE(g.levelDone) << "nothing more happens after the end";
}

TEST_F(Boss, AMiniBossDeathPreparesTheMainBossAndLetsTheScriptGoOn) {
  readyBoss(miniBoss);
  g.pauseSpawn = true;
  // Kept because g.theBoss points to the main boss after the handover, and the old clip must be
  // seen to have left the stage.
  const auto mini = g.theBoss;
  g.bossHealth = 0;
  for (int t = 0; t < 101; ++t) g.bossLoop();
  EXPECT_TRUE(g.bossMode);
  // Pass 102 does the whole handover: it leaves boss mode, lets the spawn script run again and
  // prepares the main boss, which is not ready until it has had an entrance of its own.
  g.bossLoop();
  EXPECT_FALSE(g.bossMode);
  EXPECT_FALSE(g.pauseSpawn);
  EXPECT_FALSE(g.levelDone);
  EXPECT_EQ(g.moreflashTicks, 0);
  EXPECT_EQ(g.hud->child("moreflash")->currentFrame(), 2);
  EXPECT_EQ(mini->parent(), nullptr);
  EXPECT_EQ(g.theBoss->className, "boss_1");
  EXPECT_TRUE(g.boss.refersTo(g.boss_[1][1][mainBoss]));
  EXPECT_EQ(g.bossHealth, 20000);
  EXPECT_FALSE(g.bossReady);
}

}  // namespace
