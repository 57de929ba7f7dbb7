// Enemy homing rockets: the homing window, steering, dodges, hits and removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "support/game_harness.hpp"

namespace {

// Calls move_eRockets directly on hand-placed rockets, without loading a level or ticking the
// harness, so one call is one pass over the list. The ship, the special and the effect and sound
// queues start from known states, and the checks then read what the passes changed in them.
class RocketTest : public ::testing::Test {
 protected:
  GameHarness h;
  GameRoot& g = h.game();

  // The ship stands at (250, 500), and the tests place their rockets relative to that. The
  // special's type matters even while inactive: a leftover addSlowMo would suppress the smoke
  // trail, so it is set to addShield.
  void SetUp() override {
    g.player = plat::Clip::make("player");
    g.player->x = 250;
    g.player->y = 500;
    g.hitDelay = 0;
    g.addActive = false;
    g.addType = addShield;
    g.extraFx = true;
    g.soundsList.clear();
    g.fxSpawn.clear();
  }

  // Puts the clip under eBulletClip as well as the rocket in the list, because removal has to undo
  // both. The returned reference points into the list itself, so callers copy the clip before
  // launching again. With the default age of 0 a rocket does not home within a single pass; tests
  // that need steering pass an age such as 30 and homing true.
  EnemyRocket& launch(double x, double y, double rotation, double vx = 0, double vy = 0, int age = 0,
                      bool homing = false) {
    EnemyRocket r;
    r.clip = h.platform().library.create("eRocket_1");
    r.clip->x = x;
    r.clip->y = y;
    r.clip->setRotation(rotation);
    g.eBulletClip->addChild(r.clip);
    r.age = age;
    r.velX = vx;
    r.velY = vy;
    r.homing = homing;
    g.eRockets.push_back(std::move(r));
    return g.eRockets.back();
  }

  int count(EffectKind kind) const {
    return static_cast<int>(std::count_if(g.fxSpawn.begin(), g.fxSpawn.end(),
                                          [&](const EffectRequest& e) { return e.fxKind == kind; }));
  }
  int queued(const std::string& sound) const {
    return static_cast<int>(std::count(g.soundsList.begin(), g.soundsList.end(), sound));
  }
};

// Age is not a plain tick count. It rises by one per pass up to 14, jumps to 21 on the pass that
// starts the homing, then rises by one again, so pass 294 gives 21 + 279 = 300 and pass 295 ends
// the homing at 301.
TEST_F(RocketTest, HomesFromItsFifteenthTickUntilItsTwoHundredNinetyFifth) {
  launch(100, 100, 180, 0, 1);
  for (int tick = 1; tick <= 295; ++tick) {
    // Held in place with the ship out of reach, so it steers all the way and stays in bounds.
    auto& c = *g.eRockets.front().clip;
    c.x = 100;
    c.y = 100;
    g.player->x = 400;
    g.player->y = 100;
    g.move_eRockets();
    ASSERT_EQ(g.eRockets.size(), 1u);
    const EnemyRocket& r = g.eRockets.front();
    if (tick == 14) {
      EXPECT_EQ(r.age, 14);
      EXPECT_FALSE(r.homing);
    }
    if (tick == 15) {
      EXPECT_EQ(r.age, 21);
      EXPECT_TRUE(r.homing);
    }
    if (tick == 294) {
      EXPECT_EQ(r.age, 300);
      EXPECT_TRUE(r.homing);
    }
  }
  const EnemyRocket& r = g.eRockets.front();
  EXPECT_EQ(r.age, 301);
  EXPECT_FALSE(r.homing);
  // Losing the homing also stops the clip on its first frame.
  EXPECT_EQ(r.clip->currentFrame(), 1);
  EXPECT_FALSE(r.clip->isPlaying());
}

// Rotation 180 points down the screen and 90 points right. The offsets are added to the ship's
// (250, 500), so a dy of -300 puts the rocket above it.
struct SteerCase {
  const char* name;
  double dx, dy;     // rocket relative to the ship
  double rotation;   // before
  double expected;   // after one steering pass
};

TEST_F(RocketTest, SteersThreeDegreesTowardTheShip) {
  const SteerCase cases[] = {
      {"above, flying down: turns away first", 0, -300, 180, 177},
      {"left of the ship, heading a little down", -150, 0, 100, 97},
      {"up-right, across the zero line of a", 150, -150, -45, -48},
      {"down-right, across the zero line of b", 150, 150, -120, -117},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g.eRockets.clear();
    // Homing already, motionless, so the test point is where it stands.
    launch(250 + c.dx, 500 + c.dy, c.rotation, 0, 0, 30, true);
    g.move_eRockets();
    const EnemyRocket& r = g.eRockets.front();
    EXPECT_NEAR(r.clip->rotation(), c.expected, 1e-9);
    // The velocity follows the rotation after the turn, not the one before. For 177 the angle is
    // 267 degrees, which gives about (0.26, 4.99): nearly straight down at speed 5.
    const double a = (c.expected + 90) * std::numbers::pi / 180;
    EXPECT_NEAR(r.velX, -std::cos(a) * 5, 1e-9);
    EXPECT_NEAR(r.velY, -std::sin(a) * 5, 1e-9);
  }
}

// The factor scales both the turn and the speed: 3 degrees become 0.3, so 180 turns to 179.7, and
// 5 units become 0.5.
TEST_F(RocketTest, SlowMotionSteersAndFliesAtATenth) {
  g.addActive = true;
  g.addType = addSlowMo;
  g.slowFactor = 0.1;
  launch(250, 200, 180, 0, 0, 30, true);
  g.move_eRockets();
  const EnemyRocket& r = g.eRockets.front();
  EXPECT_NEAR(r.clip->rotation(), 179.7, 1e-9);
  EXPECT_NEAR(std::hypot(r.velX, r.velY), 0.5, 1e-9);
  EXPECT_EQ(count(EffectKind::etail), 0);
}

struct DodgeCase {
  bool scrambler;
  double distance;
  bool dodged;
};

// The cases bracket the dodge distance from both sides: it lies between 40 and 60 units normally,
// and between 90 and 110 with cardRocket set. A dodge ends the homing, adds 305 tension and queues
// one sound.
TEST_F(RocketTest, AHomingRocketLetCloseIsDodgedForGood) {
  const DodgeCase cases[] = {{false, 40, true}, {false, 60, false}, {true, 90, true}, {true, 110, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scrambler " << c.scrambler << " at " << c.distance);
    g.eRockets.clear();
    g.soundsList.clear();
    g.playerTension = 0;
    g.cardRocket = c.scrambler;
    launch(250, 500 - c.distance, 180, 0, 0, 30, true);
    g.move_eRockets();
    const EnemyRocket& r = g.eRockets.front();
    EXPECT_EQ(r.homing, !c.dodged);
    EXPECT_EQ(g.playerTension, c.dodged ? 305 : 0);
    EXPECT_EQ(queued("rocketoff"), c.dodged ? 1 : 0);
    if (!c.dodged) continue;
    // Never steered again, and no second reward on later passes.
    const double rot = r.clip->rotation();
    g.move_eRockets();
    EXPECT_EQ(g.eRockets.front().clip->rotation(), rot);
    EXPECT_EQ(g.playerTension, 305);
  }
}

// The ship is protected either by a hitDelay still running or by an active shield. The type
// addShield with active false gives no protection, as the first two cases show.
struct HitCase {
  const char* name;
  int hitDelay;
  int addType;  // with addActive
  bool active;
  double multBefore;
  bool lands;
  bool stays;
  double multAfter;
};

// All rockets here are 5 units from the ship and not homing, so contact alone decides. A landed
// hit costs 10 health, adds 50 to playerAdd and sets hitDelay to 60. The multiplier is halved, 3
// to 1.5, but 2.5 would give 1.25 and drops to 1.03293 instead.
TEST_F(RocketTest, ARocketWithinTenUnits) {
  const HitCase cases[] = {
      {"lands, multiplier halved", 0, addShield, false, 3, true, false, 1.5},
      {"lands, low multiplier falls to its floor", 1, addShield, false, 2.5, true, false, 1.03293},
      {"still protected after a hit", 5, addShield, false, 3, false, true, 3},
      {"shield: only the flash", 0, addShield, true, 3, false, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g.eRockets.clear();
    g.fxSpawn.clear();
    g.soundsList.clear();
    g.hitDelay = c.hitDelay;
    g.addActive = c.active;
    g.addType = c.addType;
    g.scoreMult = c.multBefore;
    g.playerHealth = 60;
    g.playerAdd = 0;
    auto flash = g.hud->find("purpleFlash");
    flash->gotoAndStop(1);
    // Holds its own pointer to the clip, because a landed hit erases the rocket and the parent is
    // checked afterwards.
    plat::ClipPtr clip = launch(250, 495, 0, 0, 0).clip;
    g.move_eRockets();

    EXPECT_EQ(g.playerHealth, c.lands ? 50 : 60);
    EXPECT_EQ(g.hitDelay, c.lands ? 60 : c.hitDelay);
    EXPECT_EQ(g.playerAdd, c.lands ? 50 : 0);
    EXPECT_DOUBLE_EQ(g.scoreMult, c.multAfter);
    EXPECT_EQ(count(EffectKind::phit), c.lands ? 1 : 0);
    EXPECT_EQ(count(EffectKind::boom1), c.lands ? 1 : 0);
    if (c.lands) {
      EXPECT_DOUBLE_EQ(g.fxSpawn.back().fxScale, 0.3);
    }
    EXPECT_TRUE(g.soundsList.empty()) << "a rocket hit queues no sound";
    EXPECT_EQ(g.eRockets.size(), c.stays ? 1u : 0u);
    EXPECT_EQ(clip->parent() != nullptr, c.stays);
    EXPECT_EQ(flash->currentFrame() == 2, c.active);
  }
}

TEST_F(RocketTest, LowShieldIsAnnouncedOnTheHit) {
  g.playerHealth = 25;
  launch(250, 495, 0);
  g.move_eRockets();
  EXPECT_EQ(g.playerHealth, 15);
  EXPECT_EQ(g.hud->find("diag.inClip.inText")->text, "Shield Low");
}

// The strike takes precedence over contact: the rocket 5 units from the ship disappears without
// costing health, and the homing one goes without a dodge sound.
TEST_F(RocketTest, AStrikeTakesEveryRocketWithoutReward) {
  launch(100, 100, 0, 0, 1);
  launch(250, 495, 0);  // even one on the ship
  launch(400, 300, 0, 0, 0, 40, true);
  g.addActive = true;
  g.addType = addStrike;
  g.move_eRockets();
  EXPECT_TRUE(g.eRockets.empty());
  EXPECT_EQ(g.eBulletClip->numChildren(), 0);
  EXPECT_EQ(g.playerHealth, g.playerHealthMax);
  EXPECT_TRUE(g.fxSpawn.empty());
  EXPECT_TRUE(g.soundsList.empty());
}

// A homing rocket may stray outside and come back, so the one at x -200 stays while those at x 615
// and y 720 go. The one at y -100 is still within the bounds.
TEST_F(RocketTest, OnlyRocketsThatNoLongerHomeLeaveByTheBounds) {
  // Removed in one pass from the middle of the list: the others keep their clips.
  plat::ClipPtr keep1 = launch(100, 100, 0).clip;
  plat::ClipPtr out1 = launch(615, 100, 0).clip;
  plat::ClipPtr homingOut = launch(-200, 300, 0, 0, 0, 30, true).clip;
  plat::ClipPtr out2 = launch(200, 720, 0).clip;
  plat::ClipPtr keep2 = launch(300, -100, 0).clip;
  g.move_eRockets();
  ASSERT_EQ(g.eRockets.size(), 3u);
  EXPECT_EQ(g.eRockets[0].clip, keep1);
  EXPECT_EQ(g.eRockets[1].clip, homingOut);
  EXPECT_EQ(g.eRockets[2].clip, keep2);
  EXPECT_EQ(out1->parent(), nullptr);
  EXPECT_EQ(out2->parent(), nullptr);
  // The removal bookkeeping must be empty again after the pass, or the next pass would start with
  // stale entries.
  EXPECT_TRUE(g.eRockets_Splice.empty());
  EXPECT_EQ(g.eRocketsOff, 0);
}

TEST_F(RocketTest, AHomingRocketPuffsEveryThirdTickOnlyWithoutSpecials) {
  launch(100, 100, 180, 0, 0, 30, true);
  int puffs = 0;
  for (int i = 0; i < 9; ++i) {
    g.fxSpawn.clear();
    // Keeps the ship 300 units to the right, well beyond the dodge distance, so the homing lasts
    // through all nine passes.
    g.player->x = g.eRockets.front().clip->x + 300;
    const double x = g.eRockets.front().clip->x, y = g.eRockets.front().clip->y;
    g.move_eRockets();
    if (count(EffectKind::etail) == 1) {
      ++puffs;
      const EffectRequest& e = g.fxSpawn.front();
      // At the position before the move, jittered by at most 4.
      EXPECT_LE(std::abs(e.posX - x), 4);
      EXPECT_LE(std::abs(e.posY - y), 4);
      EXPECT_GE(e.fxScale, 1);
      EXPECT_LT(e.fxScale, 1.5);
    }
  }
  EXPECT_EQ(puffs, 3);

  // A slow motion that has ended still keeps the trail off.
  g.addActive = false;
  g.addType = addSlowMo;
  g.fxSpawn.clear();
  // Six passes would give two puffs if the trail looked only at addActive; the leftover type alone
  // has to stop it.
  for (int i = 0; i < 6; ++i) g.move_eRockets();
  EXPECT_EQ(count(EffectKind::etail), 0);
}

}  // namespace
