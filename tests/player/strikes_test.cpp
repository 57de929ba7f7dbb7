// The five ship strikes, one working tick at a time on a bare field with hand-placed targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "weapons_fixture.hpp"

namespace {

// Calls the strike routines directly, one call standing for one tick, and reads the outcome back
// from the shared game object g: health, kill and score counters, queued sounds and effects,
// clips. SetUp zeroes the strike counters and empties the shot and effect lists, so the first call
// in a test is tick 1. Two strikes work as pairs of routines: bombAllies and bombRockets add shots
// to g.bombBullets, while bombAlliesBullets and bombRocketsBullets carry those shots on, apply
// their hits and remove them. The other strikes act on the targets directly. Tests that need a
// fresh field for each case call SetUp again themselves.
class StrikeField : public WeaponField {
 protected:
  void SetUp() override {
    WeaponField::SetUp();
    // g.allyTicks5 and g.allyDir are not reset here, so a test that depends on their starting
    // value sets it itself.
    g.allyTicks = g.allyTicks2 = g.allyTicks3 = g.allyTicks4 = 0;
    g.bombBullets.clear();
    g.fxSpawn.clear();
    g.wingClip->removeAllChildren();
  }

  // Matches the whole sound name. The base SetUp empties g.soundsList, so the figure covers what
  // was queued since the last SetUp.
  int count(const std::string& sound) const {
    return static_cast<int>(std::count(g.soundsList.begin(), g.soundsList.end(), sound));
  }
  int fx(EffectKind kind) const {
    return static_cast<int>(
        std::count_if(g.fxSpawn.begin(), g.fxSpawn.end(), [&](const EffectRequest& r) { return r.fxKind == kind; }));
  }
  // A missile already in flight.
  StrikeShot& addMissile(double x, double y, int target) {
    StrikeShot s;
    s.clip = g.pf.library.create("bombRocket_1");
    s.clip->x = x;
    s.clip->y = y;
    s.target = target;
    // The clip has to be attached before the shot is moved into the list, because s may no longer
    // hold it afterwards.
    g.wingClip->addChild(s.clip);
    g.bombBullets.push_back(std::move(s));
    // The reference points into g.bombBullets, so finish with it before a pass or another addition
    // changes the list.
    return g.bombBullets.back();
  }
};

// ---------------------------------------------------------------------------------------
// Ship 1

TEST_F(StrikeField, BeamBandIsTruncatedAndOpenAtBothEnds) {
  g.player->x = 200.7;  // the band is centred on the truncated x
  struct Case { double x, y, health, after; };
  // The band reaches less than 50 to either side of 200. 249.9 truncates to 249, which is 49 away
  // and inside; 250 is exactly 50 away and outside.
  const Case cases[] = {
      {150.9, 300, 100, 100},  // truncates to 150: outside
      {151, 300, 100, 0},
      {249.9, 300, 100, 0},
      {250, 300, 100, 100},
      {200, 590, 100, 0},      // below the ship too
      {220, 100, 4000, 0},     // the big-enemy line is inclusive here
      {180, 100, 4500, 4250},  // above it: 250 a tick
  };
  for (const Case& c : cases) addEnemy(c.x, c.y, c.health);
  g.bombBeam();
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_DOUBLE_EQ(g.enemies[i].health, cases[i].after) << "enemy at x " << cases[i].x;
  // The four are the rows at x 151, 249.9, 200 and 220. Their health is set to 0 rather than
  // reduced by a fixed amount, which is why 100 and 4000 end alike.
  EXPECT_EQ(g.statKillsLevel, 4);
  EXPECT_EQ(g.scoreAdd, 0) << "strike hits pay nothing";
  EXPECT_EQ(g.playerAdd, 0);
  g.bombBeam();
  EXPECT_EQ(g.statKillsLevel, 4) << "an emptied enemy is not counted again";
  // Row 6 has gone from 4500 to 4250 to 4000 in two ticks.
  EXPECT_DOUBLE_EQ(g.enemies[6].health, 4000);
}

TEST_F(StrikeField, BeamBurnsTheBossRigInItsBand) {
  // The boss, turret and part take different damage, so each is checked on its own figure. The
  // boss loses 8 + 8 * 2 = 24 here, as the base SetUp puts currentLevel at 2.
  setBoss(260, 100, 1000);  // within 100 of the ship's x
  addTurret(230, 120, 100);
  addTurret(320, 120, 100);  // outside the band
  addPart(240, 150, 500, 20);
  // The leading 0 is the index of the part the circle belongs to. With two circles in the band the
  // part pays 40 twice, 500 to 420, while the turret pays it once, 100 to 60.
  g.partCols.push_back(PartCircle{0, 260, 170, 800});  // a second circle of the same part
  g.bombBeam();
  EXPECT_EQ(g.turs[0].health, 60);
  EXPECT_EQ(g.turs[0].clip->currentFrame(), 2);
  EXPECT_EQ(g.turs[1].health, 100);
  EXPECT_EQ(g.parts[0].health, 420) << "one hit per circle in the band";
  EXPECT_EQ(g.bossHealth, 1000 - (8 + 8 * g.currentLevel));
  EXPECT_EQ(g.theBoss->getChildByName("boss")->currentFrame(), 2);
  EXPECT_EQ(g.scoreAdd, 0);

  g.bossReady = false;  // the entrance: nothing of the rig can be hit
  g.bombBeam();
  EXPECT_EQ(g.turs[0].health, 60);
  EXPECT_EQ(g.bossHealth, 1000 - (8 + 8 * g.currentLevel));
}

// ---------------------------------------------------------------------------------------
// Ship 2

TEST_F(StrikeField, AlliesFireThirtyThreeVolleysAndTheShotsLeaveAtTheTop) {
  std::vector<int> volleyTicks;
  for (int t = 1; t <= 200; ++t) {
    // Taken before bombAllies and compared before bombAlliesBullets runs, since the second routine
    // also removes shots and would hide a volley.
    const auto before = g.bombBullets.size();
    g.bombAllies();
    if (g.bombBullets.size() > before) {
      EXPECT_EQ(g.bombBullets.size(), before + 4);
      volleyTicks.push_back(t);
    }
    g.bombAlliesBullets();
  }
  // A volley every third tick from 22 gives 22 + 3 * 32 = 118 for the 33rd.
  ASSERT_EQ(volleyTicks.size(), 33u);
  EXPECT_EQ(volleyTicks.front(), 22);
  EXPECT_EQ(volleyTicks.back(), 118);
  EXPECT_EQ(count("mother"), 33);
  // The strike has stopped firing, so only the shot pass is needed to empty the list. The bound of
  // 80 keeps a shot that never leaves from hanging the test.
  for (int t = 0; t < 80 && !g.bombBullets.empty(); ++t) g.bombAlliesBullets();
  EXPECT_TRUE(g.bombBullets.empty());
  EXPECT_EQ(g.wingClip->numChildren(), 0) << "every shot's clip leaves with it";
}

TEST_F(StrikeField, AllySweepTurnsAtItsEnds) {
  std::vector<int> a;
  for (int t = 1; t <= 119; ++t) {
    g.bombAllies();
    if (t >= 20) {
      a.push_back(g.allyTicks3);
      // The two angles mirror each other: while one stands at its upper end, 132, the other is at
      // its lower end, 58.
      EXPECT_EQ(g.allyTicks3 + g.allyTicks4, 190);
    }
  }
  EXPECT_EQ(a[0], 62);
  const auto top = std::find(a.begin(), a.end(), 132);
  ASSERT_NE(top, a.end());
  EXPECT_EQ(*(top + 1), 128);
  // The search starts from the top, so a 58 seen before the first upward swing ended could not be
  // mistaken for the lower turn.
  const auto bottom = std::find(top, a.end(), 58);
  ASSERT_NE(bottom, a.end());
  EXPECT_EQ(*(bottom + 1), 62);
}

// The allies' run ends on its 120th tick: their fans swing up to the tick before, never on it.
TEST_F(StrikeField, AlliesSwingUpToTheirHundredAndTwentiethTick) {
  struct Step {
    int tick;
    bool swings;
  };
  const Step steps[] = {{119, true}, {120, false}, {121, false}};
  int tick = 0;
  for (const Step& s : steps) {
    // Stops one call short of the tick under test, so that the next call can be compared with the
    // angle just before it. The count carries on from step to step without a new SetUp: 118 calls,
    // then the 119th is checked, then the 120th and 121st.
    while (tick < s.tick - 1) {
      g.bombAllies();
      ++tick;
    }
    const int angle = g.allyTicks3;
    g.bombAllies();
    ++tick;
    EXPECT_EQ(g.allyTicks3 != angle, s.swings) << "tick " << s.tick;
  }
}

TEST_F(StrikeField, AllyShotsPierceEnemiesButStopAtTheRig) {
  // One small enemy between the two shots of a pair: both hit it in the same pass.
  Enemy& e = addEnemy(186.5, 540, 300);
  // The shots stand 20.5 to the left and right of the enemy, so neither is favoured. Each takes
  // 200, which brings 300 to -100, and only the first crossing of zero can count as a kill.
  for (double x : {166.0, 207.0}) {
    StrikeShot s;
    s.clip = g.pf.library.create("bullet_4_3");
    s.clip->x = x;
    s.clip->y = 550;
    s.velY = -10;
    g.wingClip->addChild(s.clip);
    g.bombBullets.push_back(std::move(s));
  }
  g.bombAlliesBullets();
  EXPECT_DOUBLE_EQ(e.health, -100);
  EXPECT_EQ(g.statKillsLevel, 1) << "counted once";
  EXPECT_EQ(g.bombBullets.size(), 2u) << "shots fly on through enemies";

  // In a boss fight a turret takes the shot first, and keeps it.
  setBoss(250, -400, 5000);
  addTurret(140, 520, 50);
  // The reference e is dead from here on. Both shots from the first pass are still in the list and
  // are used again below.
  g.enemies.clear();
  addEnemy(166, 520, 300);  // nearer the first shot than the turret, but the rig comes first
  addEnemy(207, 520, 300);
  g.bombAlliesBullets();
  // A turret loses 4 to a shot that takes 200 from an enemy.
  EXPECT_EQ(g.turs[0].health, 46);
  EXPECT_DOUBLE_EQ(g.enemies[0].health, 300);
  EXPECT_DOUBLE_EQ(g.enemies[1].health, 300 - 200) << "the other shot still finds its enemy";
  // The shot that met the turret is gone; the one that hit an enemy remains.
  EXPECT_EQ(g.bombBullets.size(), 1u);
}

// ---------------------------------------------------------------------------------------
// Ship 3

TEST_F(StrikeField, MissileTargetsCycleThroughEnemiesOrTheRig) {
  // The targets are list indices, except that 999 stands for the boss body. In a boss fight the
  // cycle runs over the parts and then the boss, so with no parts it is 999 each time.
  struct Case { const char* name; int enemies; int parts; bool fight; std::vector<int> targets; };
  const Case cases[] = {
      {"three enemies", 3, 0, false, {1, 2, 3, 0, 1, 2, 3}},
      {"two parts", 0, 2, true, {0, 1, 999, 0, 1, 999}},
      {"no parts", 0, 0, true, {999, 999}},
  };
  for (const Case& c : cases) {
    SetUp();
    for (int i = 0; i < c.enemies; ++i) addEnemy(100 + 50 * i, 100, 100);
    if (c.fight) setBoss(250, 100, 5000);
    for (int i = 0; i < c.parts; ++i) addPart(200 + 40 * i, 120, 500, 20);
    std::vector<int> got;
    // The first missile leaves on tick 22 and another every second tick, so 20 + 2n ticks give n
    // missiles. Seven expected targets need 34 ticks.
    for (int t = 1; t <= 20 + 2 * static_cast<int>(c.targets.size()); ++t) g.bombRockets();
    for (const StrikeShot& s : g.bombBullets) got.push_back(s.target);
    EXPECT_EQ(got, c.targets) << c.name;
  }
}

TEST_F(StrikeField, MissilesLeaveEverySecondTickAlternatingSides) {
  addEnemy(100, 100, 100);
  addEnemy(200, 100, 100);
  g.allyDir = 1;  // as start-up leaves it
  for (int t = 1; t <= 200; ++t) g.bombRockets();
  // Launches on ticks 22, 24 and so on up to 150 make (150 - 22) / 2 + 1 = 65.
  ASSERT_EQ(g.bombBullets.size(), 65u);
  EXPECT_EQ(count("rocket"), 65);
  const auto& first = *g.bombBullets.front().clip;
  // Missiles start beyond the side edges with the nose turned inward. Rotation 0 is nose up, so 90
  // points right from x -100 and -90 points left from x 600.
  EXPECT_EQ(first.x, -100);
  EXPECT_EQ(first.y, 516);
  EXPECT_DOUBLE_EQ(first.rotation(), 90);
  const auto& second = *g.bombBullets[1].clip;
  EXPECT_EQ(second.x, 600);
  EXPECT_DOUBLE_EQ(second.rotation(), -90);
  // The launch point climbs 8 with each missile: 516 - 64 * 8 = 4.
  EXPECT_EQ(g.bombBullets.back().clip->y, 4);
}

TEST_F(StrikeField, OneEnemyHoldsTheMissilesUntilASecondShows) {
  addEnemy(100, 100, 100);
  // Forty ticks would have been enough for ten launches with two enemies on the field, so an empty
  // list shows the hold and not the opening delay.
  for (int t = 1; t <= 40; ++t) g.bombRockets();
  EXPECT_TRUE(g.bombBullets.empty());
  addEnemy(200, 100, 100);
  g.bombRockets();
  EXPECT_EQ(g.bombBullets.size(), 1u) << "the held count lets one leave at once";
}

TEST_F(StrikeField, MissilesHitAtTheirReach) {
  struct Case { const char* name; bool boss; double health; double distance; bool hit; double after; };
  // The reach is 41 for the boss and 31 for an enemy, both inclusive. An enemy loses 450, or 650
  // when its health is above 4000. The last row puts the missile exactly on its target, where no
  // direction exists, and the hit must still land.
  const Case cases[] = {
      {"boss at 41", true, 5000, 41, true, 5000 - (80 + 40 * 2)},
      {"boss at 42", true, 5000, 42, false, 5000},
      {"enemy at 31", false, 1000, 31, true, 550},
      {"enemy at 32", false, 1000, 32, false, 1000},
      {"big enemy", false, 4001, 31, true, 4001 - 650},
      {"on the spot", false, 1000, 0, true, 550},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.boss) {
      setBoss(250, 200, static_cast<int>(c.health));
      addMissile(250, 200 + c.distance, 999);
    } else {
      addEnemy(250, 200, c.health);
      addEnemy(400, 100, 100);
      addMissile(250, 200 + c.distance, 0);
    }
    // The missile has no velocity yet, so this one pass tests the distance exactly as the case
    // placed it.
    g.bombRocketsBullets();
    const double after = c.boss ? g.bossHealth : g.enemies[0].health;
    EXPECT_DOUBLE_EQ(after, c.after) << c.name;
    EXPECT_EQ(g.bombBullets.empty(), c.hit) << c.name;
    EXPECT_EQ(fx(EffectKind::boom1), c.hit ? 1 : 0) << c.name;
    // The trail puff is queued on the pass that hits as well.
    EXPECT_EQ(fx(EffectKind::ptail), 1) << c.name;
    EXPECT_EQ(g.scoreAdd, 0) << c.name;
    if (!c.hit && c.distance > 0) {
      // Aimed straight at the target now, at 15 a tick.
      EXPECT_NEAR(g.bombBullets[0].velY, -15, 1e-9) << c.name;
    }
  }
}

TEST_F(StrikeField, MissileHomesInAndKillsOnce) {
  addEnemy(250, 100, 400);
  addEnemy(400, 100, 100);
  // Starts with the nose pointing left so that a change of heading is visible. The first pass has
  // no velocity to turn toward and leaves it; the second follows the velocity the first one set.
  addMissile(250, 400, 0).clip->setRotation(-90);
  g.bombRocketsBullets();
  EXPECT_DOUBLE_EQ(g.bombBullets[0].clip->rotation(), -90) << "no heading before it has homed";
  g.bombRocketsBullets();
  EXPECT_DOUBLE_EQ(g.bombBullets[0].clip->rotation(), 0) << "nose up toward the enemy above";
  int passes = 2;
  while (!g.bombBullets.empty() && passes < 40) {
    g.bombRocketsBullets();
    ++passes;
  }
  // The first pass only sets the velocity, so pass n tests at 300 - 15 * (n - 1). Pass 18 is still
  // 45 away and pass 19 is at 30, inside the reach.
  EXPECT_EQ(passes, 19) << "300 units at 15 a tick, hit within 31";
  EXPECT_EQ(g.fxSpawn.size(), 20u) << "a trail puff a pass and the explosion";
  // One hit of 450 on 400 health.
  EXPECT_DOUBLE_EQ(g.enemies[0].health, -50);
  EXPECT_EQ(g.statKillsLevel, 1);
  EXPECT_EQ(g.enemies[0].clip->currentFrame(), 2);
  EXPECT_EQ(g.wingClip->numChildren(), 0);
}

TEST_F(StrikeField, MissileWithoutTargetFadesOutWithoutHitting) {
  struct Case { const char* name; bool fight; int target; int bossHealth; int partHealth; };
  // Each index is unusable in its own way, yet the missile sits right on live or dead targets.
  // Were the index accepted or another target chosen, the first pass would hit and the list would
  // empty at once.
  const Case cases[] = {
      {"past the last enemy", false, 2, 0, 0},
      {"negative index", false, -3, 0, 0},
      {"dead boss", true, 999, -999, 100},
      {"dead part", true, 0, 100, 0},
      {"no such part", true, 5, 100, 100},
  };
  for (const Case& c : cases) {
    SetUp();
    addEnemy(250, 300, 100);
    addEnemy(260, 300, 100);
    if (c.fight) {
      setBoss(250, 300, c.bossHealth);
      addPart(250, 300, c.partHealth, 20);
    }
    StrikeShot& m = addMissile(250, 300, c.target);
    m.velX = 1;
    int passes = 0;
    while (!g.bombBullets.empty() && passes < 200) {
      g.bombRocketsBullets();
      ++passes;
    }
    // A missile with no target lasts 80 passes whatever made the target unusable, and leaves no
    // trail meanwhile.
    EXPECT_EQ(passes, 80) << c.name;
    EXPECT_EQ(fx(EffectKind::ptail), 0) << c.name;
    EXPECT_DOUBLE_EQ(g.enemies[0].health, 100) << c.name;
  }
}

// ---------------------------------------------------------------------------------------
// Ship 4

TEST_F(StrikeField, CometBurnsEverythingAlikeAndCountsNoKills) {
  addEnemy(250, 480, 15);
  addEnemy(-40, 640, 15);  // far corner, off the field
  setBoss(250, 100, 5000);
  g.bossReady = true;
  addTurret(100, 100, 20);
  addPart(300, 100, 20, 20);
  // The comet draws its beams into this clip, so it has to exist before the first call.
  g.addClip = g.pf.library.create("cometBomb");
  // Burning starts with the first tick, although the beams are not drawn until the sixth. Two
  // ticks take 10 each from an enemy, 3 each from a turret or part, and 16 each from the boss at
  // level 2.
  g.bombComet();
  g.bombComet();
  EXPECT_DOUBLE_EQ(g.enemies[0].health, -5);
  EXPECT_DOUBLE_EQ(g.enemies[1].health, -5);
  EXPECT_EQ(g.enemies[0].clip->currentFrame(), 1) << "no hit frames";
  EXPECT_EQ(g.statKillsLevel, 0);
  EXPECT_EQ(g.turs[0].health, 14);
  EXPECT_EQ(g.parts[0].health, 14);
  EXPECT_EQ(g.bossHealth, 5000 - 2 * (8 + 4 * g.currentLevel));

  // The kill left uncounted does not block a later one once a guard lifts the health again.
  g.enemies[0].health = 50;
  // 50 - 80 crosses zero again. Since the comet did not mark the enemy as counted, applyHit is
  // free to count it now.
  g.applyHit(HitOn::enemy, 0, 80, 0);
  EXPECT_EQ(g.statKillsLevel, 1);
}

TEST_F(StrikeField, CometFanGrowsEverySixTicksAndStopsAt180) {
  g.addClip = g.pf.library.create("cometBomb");
  // SetUp leaves the spin alone because it carries over between comets, so the sum checked below
  // needs its own zero.
  g.allyTicks5 = 0;
  auto glow = g.player->getChildByName("glow");
  ASSERT_TRUE(glow);
  for (int t = 1; t <= 5; ++t) g.bombComet();
  EXPECT_TRUE(g.addClip->graphics().empty()) << "no beam before tick 6";
  g.bombComet();
  int lines = 0;
  for (const auto& c : g.addClip->graphics().commands()) lines += c.op == plat::Graphics::Op::LineTo;
  EXPECT_EQ(lines, 4) << "one beam of four strokes";
  EXPECT_EQ(glow->alpha, 1);
  for (int t = 7; t <= 179; ++t) g.bombComet();
  // One beam for each full six ticks: 179 / 6 is 29 in whole numbers.
  EXPECT_EQ(g.allyTicks2, 29);
  const double spin = g.allyTicks5;
  // Tick t adds t / 1000 to the spin, so 179 ticks sum to 16.11.
  EXPECT_NEAR(spin, 179 * 180 / 2 / 1000.0, 1e-9);
  g.bombComet();
  EXPECT_TRUE(g.addClip->graphics().empty());
  EXPECT_EQ(glow->alpha, 0);
  EXPECT_EQ(g.allyTicks, 181);
  // Added only after the fan has stopped, so a loss of health could come only from the closing
  // ticks.
  addEnemy(250, 300, 100);
  for (int t = 0; t < 20; ++t) g.bombComet();
  EXPECT_DOUBLE_EQ(g.enemies[0].health, 100) << "the last ticks burn nothing";
  EXPECT_DOUBLE_EQ(g.allyTicks5, spin) << "the spin is kept for the next comet";
}

// ---------------------------------------------------------------------------------------
// Ship 5

TEST_F(StrikeField, BlackHoleDrainsPullsAndSwallows) {
  struct Case { const char* name; double x, y, health, after; bool pulled; };
  // With the centre at 250, 200, an enemy anywhere loses 5 and one within 200 loses 6 and is
  // pulled. At 30 an ordinary enemy is emptied, while one above 4000 loses 16 and stays put. On
  // the centre itself there is no direction to pull in.
  const Case cases[] = {
      {"on the centre", 250, 200, 100, 0, false},
      {"201 away", 250, 401, 100, 95, false},
      {"200 away", 250, 400, 100, 94, true},
      {"at 30", 280, 200, 100, 0, true},
      {"big at 30", 280, 200, 4100, 4084, false},
      {"4000 inside", 250, 300, 4000, 3994, true},
  };
  for (const Case& c : cases) addEnemy(c.x, c.y, c.health);
  for (auto& e : g.enemies) {
    e.velX = 3;  // its own step this tick, taken back by the pull
    e.velY = 0;
  }
  g.bombBlack();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const auto& clip = *g.enemies[i].clip;
    EXPECT_DOUBLE_EQ(g.enemies[i].health, c.after) << c.name;
    if (c.pulled) {
      const double d = std::hypot(c.x - 250, c.y - 200);
      // The enemy's own step of 3 is undone first, then it moves 5 toward the centre. For the row
      // at 30 that is 280 - 3 - 5 = 272.
      EXPECT_NEAR(clip.x, c.x - 3 - (c.x - 250) / d * 5, 1e-9) << c.name;
      EXPECT_NEAR(clip.y, c.y - (c.y - 200) / d * 5, 1e-9) << c.name;
      EXPECT_DOUBLE_EQ(clip.rotation(), 2) << c.name;
    } else {
      EXPECT_EQ(clip.x, c.x) << c.name;
      EXPECT_EQ(clip.y, c.y) << c.name;
    }
  }
  EXPECT_EQ(g.enemies[1].clip->currentFrame(), 1) << "outside the pull no hit frames";
  EXPECT_EQ(g.enemies[2].clip->currentFrame(), 2);
  EXPECT_EQ(g.statKillsLevel, 0) << "the drain counts no kills";
}

TEST_F(StrikeField, BlackHoleDestroysEveryEnemyInTick151) {
  setBoss(250, 100, 100000);
  // These three stand more than 200 from the centre, so they lose only the outer 5 a tick: 750
  // over 150 ticks. The second still has 250 left, while the third passes zero on the first tick.
  addEnemy(450, 550, 5000);
  addEnemy(20, 580, 1000);
  addEnemy(30, 580, 3);  // drained to nothing first, never counted
  for (int t = 1; t <= 150; ++t) g.bombBlack();
  EXPECT_EQ(g.bossHealth, 100000 - 150 * (9 + 4 * g.currentLevel));
  EXPECT_DOUBLE_EQ(g.enemies[0].health, 5000 - 750);
  EXPECT_EQ(g.statKillsLevel, 0);
  g.bombBlack();
  // Health is set to exactly 0, which also lifts the third enemy back up from below zero.
  for (const auto& e : g.enemies) EXPECT_DOUBLE_EQ(e.health, 0);
  EXPECT_EQ(g.statKillsLevel, 2) << "only those still alive";
  // Only 50 from the centre, where a working hole would drain it on the first call. The 49 calls
  // take the strike to tick 200.
  addEnemy(200, 200, 100);
  for (int t = 0; t < 49; ++t) g.bombBlack();
  EXPECT_DOUBLE_EQ(g.enemies.back().health, 100) << "quiet after tick 151";
}

}  // namespace
