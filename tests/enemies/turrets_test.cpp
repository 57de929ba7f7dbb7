// Boss turrets: creation, the turret pass with its deaths, the idle/active cycle and the six
// kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "support/game_harness.hpp"

namespace {

using plat::Graphics;

constexpr double kDeg = std::numbers::pi / 180;

// The fixture writes the boss state straight into the game instead of calling a boss in. Tests
// then call loopTurrets() themselves, one call being one step, which lets them count timers
// exactly. The harness clock is not ticked, so the boss, its parts and the ship stay put unless a
// test moves them.
class TurretTest : public ::testing::Test {
 protected:
  // Tables first: the game refers to them and must go before they do.
  BossRow row;
  BossParts rig;
  BossTurs rows;
  BossShots shots;
  // Offsets of the body's circles from the boss's own position. With the boss at (250, 100) they
  // lie at (250, 100) and (270, 110), the two points the healer test accepts as the end of its
  // beam.
  BossCols cols{{0, 0, 800}, {20, 10, 800}};
  GameHarness h;
  GameRoot& g = h.game();

  void SetUp() override {
    registerArt();
    // The level number is part of the art's class names: it has to agree with "boss_7" and with
    // the "turret_7_" names that registerArt() adds.
    g.currentLevel = 7;
    // The part is 40 long and hangs straight down, which is where the 140 in the expected turret
    // positions comes from: 100 for the boss plus 40.
    g.bossPartData = {{40, {{0, 800}}}};
    row.mounts = {{0, 0}, {100, 0}, {-100, 0}};
    g.boss = row;
    g.bossCols = cols;
    g.bossShots = shots;
    g.theBoss = plat::Clip::make("boss_7");
    g.theBoss->x = 250;
    g.theBoss->y = 100;
    g.player = plat::Clip::make("player");
    g.player->x = 250;
    g.player->y = 500;
    g.bossReady = true;
    // With the factors at 1, periods last as long as their rows say. Tests of the cycle and of gun
    // delays set their own values before build().
    g.bossDelayMod = 1;
    g.bossOnMod = 1;
    g.difRate = 1;
    g.addActive = false;
    g.addType = addShield;
    // Half health leaves a healer room to work. The cycle tests read active steps from this value
    // rising, so it must stay below the maximum while they run.
    g.bossHealth = 5000;
    g.bossHealthMax = 10000;
    g.soundsList.clear();
    g.fxSpawn.clear();
    g.bonusSpawn.clear();
    g.eShotSpawn.clear();
  }

  // Turret classes of our own level, with the children the kinds drive.
  void registerArt() {
    auto& lib = h.platform().library;
    for (const std::string kind : {"0", "0a", "1", "2", "3", "4", "5"}) {
      plat::ClipClass k;
      k.name = "turret_7_" + kind;
      k.frames = 2;
      const char* child = kind == "1" || kind == "2" || kind == "5" ? "glow" : kind == "3" || kind == "4" ? "cir" : nullptr;
      // The lambda runs later, when a clip of the class is made, and by then the loop's `kind`
      // string is gone. Capturing `child` by value still works because it points to a string
      // literal, or is null for the two gun classes, which get no child.
      k.build = [child](plat::Clip& c) {
        if (!child) return;
        auto ch = plat::Clip::make();
        ch->name = child;
        ch->setTotalFrames(3);
        c.addChild(ch);
      };
      lib.add(std::move(k));
    }
  }

  // One part per turret on mount i % 3, pointing down; turret i rides its tip: (250, 140),
  // (350, 140), (150, 140).
  void build(BossTurs r) {
    // The rows are moved into the fixture before the game is pointed at them, as they must outlive
    // this call. A test that builds more than once has to empty g.turs and g.parts first: this
    // function clears only its own rig.
    rows = std::move(r);
    rig.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      rig.push_back({0, true, static_cast<int>(i % 3), 0, 0, 1, 0, 5000});
      // The row helpers below leave partRow at 0. Giving row i part i puts the turrets on parts of
      // their own, so that destroying one part takes down one turret.
      rows[i].partRow = static_cast<int>(i);
    }
    g.bossParts = rig;
    g.bossTurs = rows;
    // Parts come first because a turret is placed on the tip of its part.
    g.spawnBossParts();
    g.spawnTurrets();
  }

  Turret& tur(int i = 0) { return g.turs[static_cast<std::size_t>(i)]; }
  plat::Clip& clip(int i = 0) { return *tur(i).clip; }
  // The reference points into the turret's clip, so fetch it again after a step that may destroy
  // the turret. The "beams" child is not part of the art registered above; the game adds it.
  const Graphics& beams(int i = 0) { return clip(i).getChildByName("beams")->graphics(); }

  // Keeps only the line style commands, so the size of the result is the number of strokes set up.
  // In such a command `a` is the width, beside `rgb` and `alpha`.
  static std::vector<Graphics::Cmd> styles(const Graphics& gr) {
    std::vector<Graphics::Cmd> out;
    for (const auto& c : gr.commands())
      if (c.op == Graphics::Op::LineStyle) out.push_back(c);
    return out;
  }
  int fx(EffectKind kind) const {
    return static_cast<int>(std::count_if(g.fxSpawn.begin(), g.fxSpawn.end(),
                                          [&](const EffectRequest& e) { return e.fxKind == kind; }));
  }
};

TurretRow gun(int off, int on, double shotList, double bulletType, int hp = 3000) {
  return {turretGun, 0, hp, off, on, {shotList, bulletType}};
}
// For a sweeping laser the params are the starting rotation, the other bound and the degrees
// turned a step: {60, 40, 5} swings between 60 and 40 by 5. With the default list the laser starts
// at 0 and turns toward the ship by 0.5 a step while idle.
TurretRow laser(int off, int on, std::vector<double> params = {0, 90, 0.5}) {
  return {turretLaser, 0, 3000, off, on, std::move(params)};
}
// `gap` is the count the shot timer must exceed before a launch, and `limit` is one more than the
// launches in an active period.
TurretRow rocket(int off, int on, double gap, double limit) { return {turretRocket, 0, 3000, off, on, {gap, limit}}; }
TurretRow wing(int off, int on) { return {turretWing, 0, 3000, off, on, {0}}; }
TurretRow primary(int off, int on) { return {turretPrimary, 0, 3000, off, on, {0}}; }
TurretRow healer(int off, int on, int hp = 3000) { return {turretHealer, 0, hp, off, on, {0}}; }

// --- Creation and the pass ------------------------------------------------------------------

TEST_F(TurretTest, CreatesEachTurretOnItsPartsTip) {
  build({gun(10, 20, 0, 0, 1500), gun(1, 2, 0, 10), laser(3, 90, {60, 30, 5}), rocket(4, 5, 2, 3), wing(1, 1),
         healer(1, 1)});
  ASSERT_EQ(g.turs.size(), 6u);
  struct Expect {
    const char* clip;
    int x;
    double rotation;
    const char* hidden;  // child made transparent
  };
  const Expect want[] = {
      {"turret_7_0", 250, 0, nullptr}, {"turret_7_0a", 350, 0, nullptr}, {"turret_7_1", 150, 60, "glow"},
      {"turret_7_2", 250, 0, nullptr}, {"turret_7_3", 350, 0, "cir"},    {"turret_7_5", 150, 0, "glow"},
  };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const Turret& t = tur(i);
    EXPECT_EQ(t.clip->className, want[i].clip);
    // The parts list runs opposite to the rows. With six parts, turret 0 rides parts[5] and turret
    // 5 rides parts[0]; with two, parts[0] carries turret 1.
    EXPECT_EQ(t.partIndex, 5 - i);
    EXPECT_EQ(t.turretRow, i);
    EXPECT_EQ(t.turretKind, rows[static_cast<std::size_t>(i)].turretKind);
    EXPECT_EQ(t.health, rows[static_cast<std::size_t>(i)].fullHp);
    EXPECT_EQ(t.fullHp, rows[static_cast<std::size_t>(i)].fullHp);
    EXPECT_EQ(t.offTicks, rows[static_cast<std::size_t>(i)].offTicks);
    EXPECT_EQ(t.onTicks, rows[static_cast<std::size_t>(i)].onTicks);
    EXPECT_EQ(t.turretParams, rows[static_cast<std::size_t>(i)].turretParams);
    EXPECT_EQ(t.clip->x, want[i].x);
    EXPECT_EQ(t.clip->y, 140);
    EXPECT_EQ(t.clip->rotation(), want[i].rotation);
    EXPECT_DOUBLE_EQ(t.clip->alpha, 0.5);
    if (want[i].hidden) {
      EXPECT_EQ(t.clip->getChildByName(want[i].hidden)->alpha, 0);
    }
    // Turrets lie above every part.
    EXPECT_GT(g.enemyClip->childIndex(t.clip), g.enemyClip->childIndex(g.parts.front().clip));
  }
  EXPECT_EQ(tur(3).clip->getChildByName("glow")->alpha, 1) << "the rocket's muzzle fire keeps its alpha";
}

TEST_F(TurretTest, TurretsFollowTheirPartsButWaitForTheBossToBeReady) {
  build({healer(0, 50)});
  g.bossReady = false;
  for (int i = 0; i < 5; ++i) {
    g.theBoss->x += 10;
    g.droneLoop();
    g.loopTurrets();
  }
  EXPECT_EQ(clip().x, 300);
  // Had the boss been ready, this healer would have idled for one pass and healed 10 on the other
  // four, ending at 5040. Unchanged health and a timer at 0 show that the cycle did not start,
  // although the turret followed the boss from 250 to 300.
  EXPECT_EQ(tur().offTimer, 0);
  EXPECT_EQ(g.bossHealth, 5000);
}

struct DestroyCase {
  // True when rate, speed and spread all stand at weaponMax. One of them below it, here spread at
  // 2 of 3, is enough for the drop to be a power-up instead of cash.
  bool capped;
  int drop;
};

TEST_F(TurretTest, ADestroyedTurretDropsAndRestoresTheSurvivorsAboveFiveHundred) {
  for (const DestroyCase c : {DestroyCase{false, powerPurple}, DestroyCase{true, cash1000}}) {
    SCOPED_TRACE(c.capped ? "capped" : "below the cap");
    // The second case builds a new rig in the same game. Leftover entries would shift the indices
    // tur() uses, and leftover sounds, drops and effects would spoil the counts.
    g.turs.clear();
    g.parts.clear();
    g.soundsList.clear();
    g.bonusSpawn.clear();
    g.fxSpawn.clear();
    g.weaponMax = 3;
    g.wRate = g.wSpeed = 3;
    g.wSpread = c.capped ? 3 : 2;
    build({laser(5, 5), gun(5, 5, 0, 0), gun(5, 5, 0, 0), gun(5, 5, 0, 0, 450)});
    tur(1).health = 1200;  // restored to 3000
    tur(2).health = 400;   // worn down to 500 or less: kept
    tur(3).health = 450;   // a row of 500 or less: never restored
    // The test holds its own pointers because the turret gives up its clip when it dies. Without
    // them there would be nothing left to ask for a parent.
    plat::ClipPtr dying = tur(0).clip;
    plat::ClipPtr glow = dying->getChildByName("glow");
    tur(0).health = 0;
    g.shakeTicks = 0;
    g.loopTurrets();

    // An empty clip is what marks a turret as destroyed. Its entry stays, so the indices of the
    // others hold, and code that walks g.turs must check the clip before using it.
    EXPECT_FALSE(tur(0).clip);
    EXPECT_EQ(dying->parent(), nullptr);
    EXPECT_EQ(glow->parent(), nullptr);
    EXPECT_EQ(std::count(g.soundsList.begin(), g.soundsList.end(), "boom"), 1);
    EXPECT_EQ(g.shakeTicks, 7);
    ASSERT_EQ(g.bonusSpawn.size(), 1u);
    EXPECT_EQ(g.bonusSpawn[0].bonusType, c.drop);
    EXPECT_EQ(g.bonusSpawn[0].posX, 250);
    EXPECT_EQ(g.bonusSpawn[0].posY, 140);
    ASSERT_EQ(fx(EffectKind::boom1), 1);
    EXPECT_DOUBLE_EQ(g.fxSpawn[0].fxScale, 0.6);
    EXPECT_EQ(tur(1).health, 3000);
    EXPECT_EQ(tur(2).health, 400);
    EXPECT_EQ(tur(3).health, 450);

    g.loopTurrets();
    EXPECT_EQ(g.bonusSpawn.size(), 1u) << "destroyed once";
    EXPECT_EQ(g.turs.size(), 4u) << "entries stay in the list";
  }
}

TEST_F(TurretTest, ATurretDiesInTheSameStepAsItsPart) {
  build({gun(5, 5, 0, 0), gun(5, 5, 0, 0)});
  g.parts[0].health = 0;  // carries turret 1
  g.droneLoop();
  g.loopTurrets();
  EXPECT_FALSE(tur(1).clip);
  EXPECT_TRUE(tur(0).clip);
  // The part's one circle drops first, then the turret.
  ASSERT_EQ(g.bonusSpawn.size(), 2u);
  EXPECT_EQ(g.bonusSpawn[1].posX, 350);
}

// --- The idle/active cycle, seen through a healer (it heals on active steps only) -----------

struct CycleCase {
  // A period lasts one step longer than its scaled length, as the timer has to pass it, and a
  // reset step closes the cycle. For {2, 2, 1, 1.5} that is 2 + 1 = 3 idle steps, 2 * 1.5 + 1 = 4
  // active ones and one reset: IIIAAAAR.
  int offTicks, onTicks;
  double delayMod, onMod;
  std::string pattern;  // I idle, A active, R reset
};

// One pass, read off the healer: A healed, R both timers went back to 0, else I.
char step(GameRoot& g) {
  const Turret& tu = g.turs.front();
  const int hp = g.bossHealth;
  // Taken before the pass, since zero timers afterwards are not enough to tell a reset. In slow
  // motion the first passes leave both timers at 0 without having run, and those must read as I.
  const bool running = tu.offTimer != 0 || tu.onTimer != 0;
  g.loopTurrets();
  if (g.bossHealth > hp) return 'A';
  return running && tu.offTimer == 0 && tu.onTimer == 0 ? 'R' : 'I';
}

std::string trace(GameRoot& g, int calls) {
  std::string out;
  for (int i = 0; i < calls; ++i) out += step(g);
  return out;
}

TEST_F(TurretTest, IdleAndActivePeriodsFollowTheTimersAndFactors) {
  const CycleCase cases[] = {
      {3, 2, 1, 1, "IIIIAAAR" "IIIIAAAR"},
      {4, 2, 0.5, 1, "IIIAAAR" "IIIAAAR"},
      {2, 2, 1, 1.5, "IIIAAAAR" "IIIAAAAR"},
      {10, 0, 0.1, 1, "IIAR" "IIAR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    g.turs.clear();
    g.parts.clear();
    g.bossDelayMod = c.delayMod;
    g.bossOnMod = c.onMod;
    build({healer(c.offTicks, c.onTicks)});
    EXPECT_EQ(trace(g, static_cast<int>(c.pattern.size())), c.pattern);
  }
}

TEST_F(TurretTest, SlowMotionStretchesTheCycleButNotTheWork) {
  build({healer(0, 0)});
  EXPECT_EQ(trace(g, 3), "IAR");

  g.addActive = true;
  g.addType = addSlowMo;
  g.slowFactor = 0.1;
  std::string out;
  // Timers move only on the pass that sees 10. The idle timer therefore passes 0 at i = 4 and the
  // active timer at i = 10. Passes 5 to 10 are active and heal 10 apiece, giving 60, and the reset
  // at i = 11 does not wait for the next 10.
  const int steps[] = {2, 4, 6, 8, 10, 0};  // the special's divider: counters move at 10
  const int hp0 = g.bossHealth;
  for (int i = 0; i < 12; ++i) {
    g.slowTimer = steps[i % 6];
    out += step(g);
  }
  // Five idle steps up to the open one, six active ones that all heal, then the reset.
  EXPECT_EQ(out, "IIIIIAAAAAAR");
  EXPECT_EQ(g.bossHealth - hp0, 60);
}

// --- Gun --------------------------------------------------------------------------------------

TEST_F(TurretTest, AGunWithOnlyZeroDelaysFiresItsWholeListEachActiveStep) {
  // SetUp() has already handed this table to the game, which refers to it, so filling it here is
  // enough. The leading 0 of a row is its delay.
  shots = {{{0, 11, 2, 0, 0, 4}, {0, 12, 2, 0, 0, 4}, {0, 13, 2, 0, 0, 4}}};
  build({gun(0, 1, 0, 3)});
  std::vector<int> perCall;
  for (int i = 0; i < 5; ++i) {
    g.eShotSpawn.clear();
    g.loopTurrets();
    perCall.push_back(static_cast<int>(g.eShotSpawn.size()));
  }
  // With periods of 0 and 1 the passes are idle, active, active, reset, idle. The sixth call, made
  // below, is the first active step of the second cycle.
  EXPECT_EQ(perCall, (std::vector<int>{0, 3, 3, 0, 0}));
  g.eShotSpawn.clear();
  g.loopTurrets();  // active again
  ASSERT_EQ(g.eShotSpawn.size(), 3u);
  const ShotRequest& r = g.eShotSpawn[1];
  EXPECT_EQ(r.shotRow.shotPattern, 12);
  EXPECT_EQ(r.posX, 250);
  EXPECT_EQ(r.posY, 140);
  EXPECT_EQ(r.bulletType, 3);
}

TEST_F(TurretTest, TheDifficultyStretchesAGunsDelays) {
  shots = {{{10, 11, 2, 0, 0, 4}}};
  // The row's delay of 10 is multiplied by the rate: 10 * 1.3 = 13 active steps before the shot.
  // The active period of 100 is long enough for all three, and the limit of 50 ends the loop if no
  // shot comes.
  for (const auto& [rate, step] : {std::pair{1.0, 10}, {1.3, 13}, {0.3, 3}}) {
    SCOPED_TRACE(rate);
    g.turs.clear();
    g.parts.clear();
    g.eShotSpawn.clear();
    g.difRate = rate;
    build({gun(0, 100, 0, 0)});
    g.loopTurrets();  // the one idle step
    int active = 0;
    while (g.eShotSpawn.empty() && active < 50) {
      g.loopTurrets();
      ++active;
    }
    EXPECT_EQ(active, step);
  }
}

TEST_F(TurretTest, AnAimedGunFacesTheShipAndShowsEightPastItWhileActive) {
  g.player->x = 400;
  g.player->y = 290;  // 45 degrees below and right of (250, 140)
  // Bullet type 10 makes the first gun aim, and the second one just spins 3 degrees a step. Both
  // show 8 more while active: -45 + 8 = -37 for the first, 3 + 3 + 8 = 14 for the second.
  build({gun(0, 5, 0, 10), gun(0, 5, 0, 0)});
  g.loopTurrets();  // idle
  EXPECT_NEAR(clip(0).rotation(), -45, 1e-9);
  EXPECT_NEAR(clip(1).rotation(), 3, 1e-9);
  g.loopTurrets();  // active
  EXPECT_NEAR(clip(0).rotation(), -37, 1e-9);
  EXPECT_NEAR(clip(1).rotation(), 14, 1e-9);
}

// --- Laser ------------------------------------------------------------------------------------

class LaserTest : public TurretTest {
 protected:
  // A laser at (250, 140) whose one idle step leaves it facing straight down, then the charge.
  void SetUp() override {
    // The override replaces the base version, so it has to be called by hand; without it there
    // would be no art, boss or ship to build on.
    TurretTest::SetUp();
    g.player->x = 250;
    g.player->y = 400;
    build({laser(0, 90)});
    g.loopTurrets();  // idle
    clip().setRotation(0);
  }
  void activeSteps(int n) {
    for (int i = 0; i < n; ++i) g.loopTurrets();
  }
};

// Of 90 active steps the charge takes two fifths, steps 1 to 36, and the beam the next fifth,
// steps 37 to 54; the fade fills the rest. While charging, alpha grows by 0.002 a step and the
// width is 80 times alpha, so step 36 has 0.072 and 5.76. The fade starts from width 3 and alpha
// 0.3 and loses 0.03 of both a step.
TEST_F(LaserTest, ChargesFiresAndFadesOverTheFifthsOfItsActivePeriod) {
  g.player->x = 480;  // out of the beam's way
  g.hitDelay = 99;
  struct Want {
    int step;
    int lines;
    std::uint32_t rgb;
    double width, alpha;  // of the first line
  };
  const Want want[] = {
      {1, 1, 0xFF0000, 0.16, 0.002}, {36, 1, 0xFF0000, 80 * 0.072, 0.072}, {37, 4, 0x990000, 12, 0.1},
      {54, 4, 0x990000, 12, 0.1},    {55, 1, 0xFF0000, 2.97, 0.27},        {56, 1, 0xFF0000, 2.94, 0.24},
  };
  int done = 0;
  for (const auto& w : want) {
    SCOPED_TRACE(w.step);
    // The steps in the table count from the start of the active period, so only the difference to
    // the last one checked is run. Rows must stay in rising order.
    activeSteps(w.step - done);
    done = w.step;
    const auto s = styles(beams());
    ASSERT_EQ(static_cast<int>(s.size()), w.lines);
    EXPECT_EQ(s[0].rgb, w.rgb);
    EXPECT_NEAR(s[0].a, w.width, 1e-9);
    // The beam's alpha is accepted anywhere from 0 to 0.2, whereas charge and fade must match
    // their formulas.
    EXPECT_NEAR(s[0].alpha, w.alpha, w.lines == 4 ? 0.1 : 1e-9);
    const auto& last = beams().commands().back();
    EXPECT_EQ(last.op, Graphics::Op::LineTo);
    EXPECT_EQ(last.b, 900);
  }
  // The reset step draws nothing.
  activeSteps(91 - done);
  // A period of 90 has 91 active steps, all spent by now, which makes this pass the reset.
  g.loopTurrets();
  EXPECT_TRUE(beams().empty());
}

struct BeamHitCase {
  const char* name;
  double x, y;  // the ship
  int hitDelay;
  bool shield, panel;
  bool hit;
  int sparks;
  int score;
};

TEST_F(LaserTest, TheBeamHitsOrGrazesTheShip) {
  // The beam runs down x = 250, so the ship's distance from it is its x less 250: 5 is a hit, 25 a
  // graze and 41 a miss. A hitDelay of 1 no longer protects the ship, while 5 does.
  const BeamHitCase cases[] = {
      {"on the beam", 255, 400, 0, false, false, true, 0, 0},
      {"beyond its end, within 10 of it", 250, 945, 1, false, false, true, 0, 0},
      {"protected after a hit", 255, 400, 5, false, false, false, 0, 0},
      {"shield", 255, 400, 0, true, false, false, 0, 0},
      {"solar panel", 255, 400, 0, false, true, false, 0, 0},
      {"graze", 275, 400, 0, false, false, false, 3, 25},
      {"graze behind the start", 250, 110, 0, false, false, false, 3, 25},
      {"graze under the shield", 275, 400, 0, true, false, false, 3, 25},
      {"graze with the solar panel", 275, 400, 0, false, true, false, 1, 0},
      {"clear of the beam", 291, 400, 0, false, false, false, 0, 0},
  };
  activeSteps(36);  // to the end of the charge
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Turret& t = tur();
    // Both timers go back to the last charge step, so the pass below is the first beam step in all
    // cases, however many ran before.
    t.shotTimer = 36;
    t.onTimer = 36;
    clip().setRotation(0);
    g.player->x = c.x;
    g.player->y = c.y;
    g.hitDelay = c.hitDelay;
    g.addActive = c.shield;
    g.addType = addShield;
    g.cardLaser = c.panel;
    g.playerHealth = 60;
    g.scoreAdd = 0;
    g.playerTension = 0;
    g.statLaser = 0;
    g.fxSpawn.clear();
    // The shield case leaves the flash on frame 2, so it is wound back before the next case looks
    // at it.
    auto flash = g.hud->find("purpleFlash");
    flash->gotoAndStop(1);

    g.loopTurrets();  // a beam step

    EXPECT_EQ(g.playerHealth, c.hit ? 50 : 60);
    EXPECT_EQ(g.hitDelay, c.hit ? 60 : c.hitDelay);
    EXPECT_EQ(fx(EffectKind::phit), c.hit ? 1 : 0);
    // The shield flashes only when it stops a direct hit. A graze under the shield leaves the
    // flash alone and still pays out.
    EXPECT_EQ(flash->currentFrame() == 2, c.shield && c.sparks == 0);
    EXPECT_EQ(fx(EffectKind::spark), c.sparks);
    EXPECT_EQ(g.scoreAdd, c.score);
    EXPECT_EQ(g.playerTension, c.score ? 15 : 0);
    EXPECT_NEAR(g.statLaser, c.score ? 0.033 : 0, 1e-12);
    if (c.sparks == 3 && c.x == 275) {
      // 20 px out from the beam toward the ship, fanned around the direction to the beam.
      const double rot[] = {172, 180, 188};
      for (int i = 0; i < 3; ++i) {
        const EffectRequest& s = g.fxSpawn[static_cast<std::size_t>(i)];
        EXPECT_NEAR(s.posX, 270, 1e-9);
        EXPECT_NEAR(s.posY, 400, 1e-9);
        EXPECT_NEAR(s.fxRotation, rot[i], 1e-9);
        EXPECT_EQ(s.fxParam.frame, c.shield ? 6 : 1);
      }
    }
  }
}

TEST_F(LaserTest, SlowMotionGrazesMakeOneSparkInFiveAndNoScore) {
  activeSteps(36);
  g.player->x = 275;
  g.addActive = true;
  // In slow motion the shot timer does not advance, so the test puts it inside the beam's range of
  // 37 to 54 itself. sparkDelay carries over between calls and must start at 0 for ten grazes to
  // give exactly two sparks.
  g.addType = addSlowMo;
  g.slowFactor = 0.1;
  g.slowTimer = 2;  // counters hold: every call is a beam step
  g.sparkDelay = 0;
  int sparks = 0;
  for (int i = 0; i < 10; ++i) {
    tur().shotTimer = 40;
    g.fxSpawn.clear();
    g.loopTurrets();
    sparks += fx(EffectKind::spark);
  }
  EXPECT_EQ(sparks, 2);
  EXPECT_EQ(g.scoreAdd, 0);
}

TEST_F(LaserTest, AStrikeSendsTheLaserIdleAndLeavesItsActiveStepsSpent) {
  // 36 steps of charge and 4 of beam, so the strike comes while the laser is firing.
  activeSteps(40);
  ASSERT_FALSE(beams().empty());
  const int spent = tur().onTimer;
  g.addActive = true;
  g.addType = addStrike;
  for (int i = 0; i < 30; ++i) g.loopTurrets();
  EXPECT_TRUE(beams().empty());
  EXPECT_EQ(tur().shotTimer, 0);
  EXPECT_EQ(tur().onTimer, spent);
  EXPECT_EQ(clip().getChildByName("glow")->alpha, 0);
}

TEST_F(TurretTest, AnIdleLaserTurnsHalfADegreeTowardTheShip) {
  g.player->x = 600;  // target -45 from (250, 140) toward (600, 490)
  g.player->y = 490;
  // An idle period of 10 outlasts the four passes, so the rotation moves by 4 * 0.5 = 2 degrees
  // and stays far short of the target.
  build({laser(10, 5)});
  for (int i = 0; i < 4; ++i) g.loopTurrets();
  EXPECT_NEAR(clip().rotation(), -2, 1e-9);
}

TEST_F(TurretTest, ASweepingLaserSwingsBetweenItsBoundsDuringTheBeam) {
  build({laser(0, 90, {60, 40, 5})});
  g.player->x = 480;  // nowhere near
  g.loopTurrets();    // idle: a sweeping laser does not turn
  EXPECT_EQ(clip().rotation(), 60);
  for (int i = 0; i < 36; ++i) g.loopTurrets();  // charge
  std::vector<double> seen;
  for (int i = 0; i < 8; ++i) {
    g.loopTurrets();
    seen.push_back(clip().rotation());
  }
  // A bound costs one step without movement: the first beam step still shows 60, and 40 shows
  // twice before the laser swings back.
  EXPECT_EQ(seen, (std::vector<double>{60, 55, 50, 45, 40, 40, 45, 50}));
  EXPECT_EQ(tur().turretParams[2], 5);
  EXPECT_EQ(rows[0].turretParams[2], 5) << "the table row keeps its own list";
}

// --- Rocket -----------------------------------------------------------------------------------

TEST_F(TurretTest, ARocketTurretLaunchesOneFewerThanItsLimitPerActivePeriod) {
  for (const auto& [limit, launched] : {std::pair{2.0, 1}, {3.0, 2}, {4.0, 3}}) {
    SCOPED_TRACE(limit);
    // Clearing the list alone would leave the old rockets on the display, so their clips are
    // detached first.
    for (auto& r : g.eRockets) r.clip->removeFromParent();
    g.eRockets.clear();
    g.turs.clear();
    g.parts.clear();
    build({rocket(0, 30, 2, limit)});
    // 1 idle + 31 active + 1 reset = 33 passes. The second loop stops at 32, at the end of the
    // next active period and before its reset.
    for (int i = 0; i < 33; ++i) g.loopTurrets();  // one idle step, the active period, the reset
    EXPECT_EQ(static_cast<int>(g.eRockets.size()), launched);
    for (int i = 0; i < 32; ++i) g.loopTurrets();  // the next period launches as many again
    EXPECT_EQ(static_cast<int>(g.eRockets.size()), 2 * launched);
  }
}

TEST_F(TurretTest, ARocketLeavesTwentyFiveOutAlongTheTurretsFacing) {
  g.player->x = 250;
  g.player->y = 500;  // straight below: the target rotation is 0
  build({rocket(0, 30, 0, 2)});
  clip().setRotation(20);
  g.loopTurrets();  // idle
  g.loopTurrets();  // active: 20 is more than 5 above 0, so one degree back; shotTimer 1 > 0
  ASSERT_EQ(g.eRockets.size(), 1u);
  EXPECT_NEAR(clip().rotation(), 19, 1e-9);
  const EnemyRocket& r = g.eRockets.front();
  // Rotation 0 points down the screen, while an angle of 0 points right, hence the 90 added to
  // turn a facing into a direction. The rocket's own art points the other way, so its clip reads
  // 19 - 180 = -161.
  const double a = (19 + 90) * kDeg;
  EXPECT_NEAR(r.clip->x, 250 + 25 * std::cos(a), 1e-9);
  EXPECT_NEAR(r.clip->y, 140 + 25 * std::sin(a), 1e-9);
  EXPECT_NEAR(r.velX, 1.25 * std::cos(a), 1e-9);
  EXPECT_NEAR(r.velY, 1.25 * std::sin(a), 1e-9);
  EXPECT_NEAR(r.clip->rotation(), 19 - 180, 1e-9);
  EXPECT_EQ(r.age, 0);
  EXPECT_FALSE(r.homing);
  EXPECT_EQ(r.clip->className, "eRocket_1");
  EXPECT_EQ(r.clip->parent(), g.eBulletClip.get());
  EXPECT_EQ(std::count(g.soundsList.begin(), g.soundsList.end(), "rocket"), 1);
  EXPECT_EQ(clip().getChildByName("glow")->currentFrame(), 2);
  // Within 5 degrees it snaps to the target.
  clip().setRotation(4);
  g.loopTurrets();
  EXPECT_NEAR(clip().rotation(), 0, 1e-9);
}

// --- Disabling beams --------------------------------------------------------------------------

struct DisableCase {
  const char* name;
  bool wingmen;
  double startRotation;
  double shipX, shipY, moveX;  // the ship and its latest move
  bool silenced, beam;
};

TEST_F(TurretTest, ADisablingTurretSilencesExactlyWhileLocked) {
  // A turret locks once it is within 5 degrees of its aim point. Wing turrets aim 30 to the right
  // of the ship: (280, 500) seen from (250, 140) is -4.8, near enough to a start of 0 but not to
  // 60. The weapon case aims at 240 + 2 * 5 = 250, straight below.
  const DisableCase cases[] = {
      {"wingmen: locked at once", true, 0, 250, 500, 0, true, true},
      {"weapon: leads the ship by twice its move", false, 0, 240, 500, 5, true, true},
      {"wingmen: too far round, still turning", true, 60, 250, 500, 0, false, false},
      // Up and to the left of (250, 140): facing (210, -200) is 178.3, just across 180 from -179.
      {"target up and to the left: locks the short way round", true, -179, 210, -200, 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g.turs.clear();
    g.parts.clear();
    g.fxSpawn.clear();
    g.allowWings = g.allowWeps = true;
    g.player->x = c.shipX;
    g.player->y = c.shipY;
    g.weaponX = c.moveX;
    g.weaponY = 0;
    build({c.wingmen ? wing(0, 5) : primary(0, 5)});
    clip().setRotation(c.startRotation);
    g.loopTurrets();  // idle
    EXPECT_EQ(clip().getChildByName("cir")->alpha, 0);
    // A copy of the generator taken just before the active pass gives the same numbers the turret
    // is about to draw, without using up the game's own. Nothing may draw from g.pf.random between
    // this line and that pass.
    plat::Random draws = g.pf.random;
    g.loopTurrets();  // active

    EXPECT_EQ(c.wingmen ? g.allowWings : g.allowWeps, !c.silenced);
    if (c.silenced) {
      // The jitter is 0.05u - 0.05v of the next two draws, u first, whatever the compiler.
      const double u = draws.next();
      const double v = draws.next();
      EXPECT_EQ(tur().shotIndex, 0.05 * u - 0.05 * v);
    }
    EXPECT_TRUE(c.wingmen ? g.allowWeps : g.allowWings) << "only its own flag";
    EXPECT_EQ(clip().getChildByName("cir")->alpha, 1);
    const auto s = styles(beams());
    ASSERT_EQ(s.size(), c.beam ? 2u : 0u);
    EXPECT_EQ(fx(EffectKind::coin), c.beam ? 1 : 0);
    if (!c.beam) continue;
    const double aimX = c.wingmen ? c.shipX + 30 : c.shipX + 2 * c.moveX;
    EXPECT_NEAR(clip().rotation(), std::remainder(std::atan2(c.shipY - 140, aimX - 250) / kDeg - 90, 360), 1e-9);
    EXPECT_EQ(s[0].rgb, 0x00CBFFu);
    EXPECT_EQ(s[0].a, c.wingmen ? 14 : 20);
    EXPECT_EQ(s[1].rgb, 0xFFFFFFu);
    EXPECT_EQ(s[1].a, c.wingmen ? 6 : 8);
    EXPECT_NEAR(s[0].alpha, 0.05, 0.05);
    // The line is drawn in the turret's own turned axes, so its end lies straight ahead at the
    // plain distance: for the first case the root of 30² + 360², about 361.
    EXPECT_NEAR(beams().commands().back().b, std::hypot(aimX - 250, c.shipY - 140), 1e-9);
    const EffectRequest& text = g.fxSpawn.front();
    EXPECT_EQ(text.fxParam.text, c.wingmen ? "Wingmen Disabled" : "Weapon Disabled");
    EXPECT_EQ(text.fxParam.textColor, 0x6CCFF7u);
    EXPECT_EQ(text.posX, c.shipX);

    // The warning shows once per active period.
    g.fxSpawn.clear();
    g.loopTurrets();
    EXPECT_EQ(fx(EffectKind::coin), 0);
  }
}

// --- Healer -----------------------------------------------------------------------------------

TEST_F(TurretTest, AHealerBeamsEveryOtherStepAndHealsOnEveryActiveOne) {
  build({healer(0, 10)});
  g.loopTurrets();  // idle
  EXPECT_EQ(clip().rotation(), 0);
  EXPECT_EQ(clip().getChildByName("glow")->alpha, 0);

  g.loopTurrets();  // first active step: the clock reaches 1, no beam yet
  EXPECT_EQ(g.bossHealth, 5010);
  EXPECT_TRUE(g.fxClip->graphics().empty());

  // The second active step brings the beam, drawn on the shared fxClip and not on a child of the
  // turret. Either body circle may be its end, so the checks below take the end point from the
  // drawing and compare text position and rotation with it.
  g.loopTurrets();  // the beam
  EXPECT_EQ(g.bossHealth, 5020);
  const auto s = styles(g.fxClip->graphics());
  ASSERT_EQ(s.size(), 4u);
  const std::uint32_t rgb[] = {0x000066, 0x3300DD, 0x3300DD, 0xA738F1};
  const double width[] = {12, 8, 6, 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s[i].rgb, rgb[i]);
    EXPECT_EQ(s[i].a, width[i]);
  }
  const auto& cmds = g.fxClip->graphics().commands();
  const auto& end = cmds.back();
  ASSERT_EQ(end.op, Graphics::Op::LineTo);
  // At one of the body's circles: (250, 100) or (270, 110).
  EXPECT_TRUE((end.a == 250 && end.b == 100) || (end.a == 270 && end.b == 110));
  ASSERT_EQ(fx(EffectKind::coin), 1);
  EXPECT_EQ(g.fxSpawn.front().fxParam.text, "+");
  EXPECT_EQ(g.fxSpawn.front().posX, end.a);
  EXPECT_EQ(clip().getChildByName("glow")->alpha, 1);
  EXPECT_NEAR(clip().rotation(), std::atan2(end.b - 140, end.a - 250) / kDeg - 90, 1e-9);
}

TEST_F(TurretTest, AHealerStopsAtFullHealthButMayEndOneStepAbove) {
  build({healer(0, 10)});
  g.loopTurrets();  // idle
  // One below the maximum of 10000 still counts as hurt, and the full 10 is added without
  // trimming: 10009. The next pass finds the health above the maximum and adds nothing.
  g.bossHealth = 9999;
  g.loopTurrets();
  EXPECT_EQ(g.bossHealth, 10009);
  g.loopTurrets();
  EXPECT_EQ(g.bossHealth, 10009);
}

}  // namespace
