// Boss turrets in real play: turning toward a ship up and to their left, and what they do once
// their boss is dead, on our own rig and on the shipped bosses.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/level_start.hpp"

namespace {

constexpr double kDeg = std::numbers::pi / 180;

// The rotation that faces (px, py) from (x, y), as a rotation reads back: (-180, 180].
double facing(double x, double y, double px, double py) {
  return std::remainder(std::atan2(py - y, px - x) / kDeg - 90, 360);
}

// The shorter way from a to b, in degrees.
double apart(double a, double b) { return std::abs(std::remainder(b - a, 360)); }

void keepAlive(GameRoot& g) { g.playerHealth = g.playerHealthMax; }

// Ticks until the boss called in is ready; fails the test past `guard`.
void untilReady(GameHarness& h, int guard = 1500) {
  GameRoot& g = h.game();
  for (int t = 0; t < guard && !g.bossReady; ++t) {
    keepAlive(g);
    h.tick(1);
  }
  ASSERT_TRUE(g.bossReady) << "the boss never became ready";
}

// Three long arms from the boss (250, 100) hold a laser, a rocket turret and a wing turret at
// (100, 350), (250, 350) and (400, 350); the ship flies up to (60, 150), above and to the left
// of all three, where each turret's facing lies across 180 from where it starts.
class TurnPlay : public ::testing::Test {
 protected:
  BossRow row;
  BossCols cols{{0, 0, 2000}};
  BossPath path{{{250, 100, 5000}}, {{250, 100, 5000}}};
  BossWeps weps{{}, {}, {}};
  BossShots shots;
  BossParts rig{{0, true, 0, 0, 0, 1, 0, 100000}, {0, true, 1, 0, 0, 1, 0, 100000}, {0, true, 2, 0, 0, 1, 0, 100000}};
  // The laser idles the whole test, turning; the other two are active from their second step
  // and the launcher never reaches its gap.
  BossTurs turrets{{turretLaser, 0, 100000, 5000, 90, {0, 90, 0.5}},
                   {turretRocket, 1, 100000, 0, 5000, {5000, 2}},
                   {turretWing, 2, 100000, 0, 5000, {0}}};
  GameHarness h;
  GameRoot& g = h.game();

  void SetUp() override {
    tapIntoLevel(h, 1, 1);
    ASSERT_TRUE(g.player);
    h.tick(1);  // the gate opens while the pointer is still on the ship
    h.move(60, 200);
    g.bossPartData = {{250, {{0, 800}}}};
    row = {60000, 0, 1000, 500, {{-150, 0}, {0, 0}, {150, 0}}, "Mini Boss", 0, 0};
    callInOwnBoss(g, row, cols, path, weps, shots, rig, turrets);
  }
};

TEST_F(TurnPlay, TurretsTurnTheShortWayToAShipAboveAndToTheirLeft) {
  untilReady(h);
  ASSERT_NEAR(g.player->x, 60, 1);
  ASSERT_NEAR(g.player->y, 150, 1);
  ASSERT_EQ(g.turs.size(), 3u);

  struct Turning {
    const char* kind;
    double aimX;   // the point it faces: the ship, or 30 beside it on the turret's side
    double rate;   // degrees a step
    double snap;   // within this it jumps onto the target
    double near;   // how close it then stays
    int from;      // the first step it turns on
  };
  const Turning turning[] = {{"laser", 60, 0.5, 0, 0.5, 1}, {"rocket", 60, 1, 5, 0, 2}, {"wing", 90, 1, 5, 0, 2}};
  int needed[3];
  double target[3];
  for (int i = 0; i < 3; ++i) {
    const plat::Clip& c = *g.turs[static_cast<std::size_t>(i)].clip;
    target[i] = facing(c.x, c.y, turning[i].aimX, g.player->y);
    // Written as a facing below -180, the target lies up and to the left of the turret.
    ASSERT_LT(std::atan2(g.player->y - c.y, turning[i].aimX - c.x) / kDeg - 90, -180) << turning[i].kind;
    needed[i] = turning[i].from + static_cast<int>(std::ceil((apart(c.rotation(), target[i]) - turning[i].snap) / turning[i].rate));
  }

  for (int t = 1; t <= needed[0] + 30; ++t) {
    keepAlive(g);
    h.tick(1);
    for (int i = 0; i < 3; ++i) {
      if (t < needed[i]) continue;
      SCOPED_TRACE(turning[i].kind);
      const plat::Clip& c = *g.turs[static_cast<std::size_t>(i)].clip;
      const double aimX = turning[i].aimX + (g.player->x - 60);
      ASSERT_LE(apart(c.rotation(), facing(c.x, c.y, aimX, g.player->y)), turning[i].near)
          << "off target " << t - needed[i] << " steps after the shorter way was turned";
    }
  }
  EXPECT_FALSE(g.allowWings) << "the wing turret holds its lock";
  EXPECT_FALSE(g.turs[2].clip->getChildByName("beams")->graphics().empty()) << "and draws its beam";
}

// The last boss of the third episode: ten guns and two healers. A hit leaves it at exactly 0
// while a healer works: it dies, its turrets stand idle through the death, and the level ends.
TEST(DeadBossTurrets, StandIdleThroughTheDeathAndTheLevelEnds) {
  GameHarness h;
  GameRoot& g = h.game();
  tapIntoLevel(h, 3, 5);
  ASSERT_TRUE(g.player);
  h.tick(1);
  h.move(250, 560);
  takeOverField(g);
  g.newBoss(0, 0, mainBoss);
  g.bossMode = true;
  g.endBoss = true;
  untilReady(h, 2000);

  auto healing = [&] {
    for (const Turret& t : g.turs)
      if (t.turretKind == turretHealer && t.clip && t.offTimer > t.offTicks * g.bossDelayMod && t.onTimer > 1) return true;
    return false;
  };
  for (int t = 0; t < 2000 && !healing(); ++t) {
    keepAlive(g);
    g.bossHealth = g.bossHealthMax - 20000;  // the healers have work to do
    for (Turret& tu : g.turs) tu.health = std::max(tu.health, 1);
    h.tick(1);
  }
  ASSERT_TRUE(healing()) << "no healer became active";
  ASSERT_EQ(g.bossLevel, phaseTurrets);
  g.applyHit(HitOn::bossCircle, 0, g.bossHealth, kHitShow);
  ASSERT_EQ(g.bossHealth, 0);

  keepAlive(g);
  h.tick(1);
  EXPECT_TRUE(g.bossDying) << "a boss at 0 dies, healer or not";
  EXPECT_EQ(g.bossLevel, phaseTurrets);
  int bulletsInDeath = 0, aliveTurrets = 0, above = 0;
  for (const Turret& t : g.turs) aliveTurrets += t.clip != nullptr;
  EXPECT_GT(aliveTurrets, 8) << "the rig stands through the death";
  for (int t = 0; t < 101 && !g.levelDone; ++t) {
    keepAlive(g);
    h.tick(1);
    bulletsInDeath += static_cast<int>(g.eBullets.size());
    above += g.bossHealth > -999;
    for (const Turret& tu : g.turs) {
      auto beams = tu.clip ? tu.clip->getChildByName("beams") : nullptr;
      if (beams) {
        EXPECT_TRUE(beams->graphics().empty());
      }
    }
  }
  EXPECT_EQ(bulletsInDeath, 0) << "no turret fired into the death";
  EXPECT_EQ(above, 0) << "no healer lifted the dead boss";
  EXPECT_TRUE(g.levelDone);
  for (int t = 0; t < 600 && g.gameLoaded; ++t) {
    keepAlive(g);
    h.tick(1);
  }
  EXPECT_FALSE(g.gameLoaded) << "the level ended";
}

// The mini boss of the first episode's fourth level carries two wing turrets. Killed while one
// holds the wingmen, it lets them go: the wingman fires again once the boss is gone.
TEST(DeadBossTurrets, TheWingmanFiresAgainAfterItsBossDiesWithAWingTurretLocked) {
  GameHarness h;
  GameRoot& g = h.game();
  g.cards[1][wingmanRocket - 1] = 1;
  g.slt2 = wingmanRocket;
  loadNormalLevel(h, 1, 4);
  ASSERT_TRUE(g.player);
  h.press(g.player->x, g.player->y);  // the finger stays down: the wingman fires while it does
  h.tick(1);
  h.move(250, 500);
  ASSERT_EQ(g.wingType, wingmanRocket);
  takeOverField(g);
  g.bossMode = true;
  untilReady(h);

  bool locked = false;
  for (int t = 0; t < 3000 && !locked; ++t) {
    keepAlive(g);
    g.bossHealth = g.bossHealthMax;  // the fight goes on until a wing turret locks
    for (Turret& tu : g.turs)
      if (tu.clip) tu.health = tu.fullHp;
    h.tick(1);
    locked = !g.allowWings;
  }
  ASSERT_TRUE(locked) << "no wing turret locked on";
  g.applyHit(HitOn::bossCircle, 0, g.bossHealth + 5000, kHitShow);  // far past what a healer gives back

  for (int t = 0; t < 200 && g.bossMode; ++t) {
    keepAlive(g);
    h.tick(1);
  }
  ASSERT_FALSE(g.bossMode) << "the death sequence ended";
  ASSERT_EQ(g.theBoss->className, "boss_4") << "the main boss is prepared";
  std::size_t shots = 0;
  for (int t = 0; t < 60; ++t) {
    keepAlive(g);
    h.tick(1);
    shots = std::max(shots, g.pRockets.size());
  }
  EXPECT_TRUE(g.allowWings);
  EXPECT_EQ(g.wings->alpha, 1) << "not shown dimmed";
  EXPECT_GT(shots, 0u) << "the wingman fires";
}

}  // namespace
