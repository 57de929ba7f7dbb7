// A boss rig of our own, played with real ticks on the first level: the parts come in with the
// boss and spin, the player's fire wears them down, turrets cycle, the rocket turret's rockets
// home and are dodged or land, the wing turret silences the wingmen, and a part that breaks
// off takes its chain and its turret with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "support/level_start.hpp"

namespace {

class RigPlay : public ::testing::Test {
 protected:
  BossRow row;
  BossCols cols{{0, 0, 2000}};
  BossPath path{{{250, 100, 1000}}, {{250, 100, 1000}}};
  BossWeps weps{{}, {}, {}};
  BossShots shots;
  // partType, onBoss, anchor, partRot, spinFrom, spinTo, spin, partHp
  BossParts rig{
      {0, true, 0, 0, 0, 0, 0, 4000},     // row 0: arm hanging down the middle
      {1, false, 0, 0, 0, 1, 0, 4000},    // row 1: knob at the arm's tip
      {0, true, 1, 0, 0, 0, 2, 100000},   // row 2: arm on the right, turning 2 degrees a step
  };
  // kind, partRow, fullHp, offTicks, onTicks, params
  BossTurs turrets{
      {turretWing, 1, 6000, 5, 40, {0}},
      {turretRocket, 2, 6000, 10, 60, {5, 3}},
  };
  GameHarness h;
  GameRoot& g = h.game();

  void SetUp() override {
    tapIntoLevel(h, 1, 1);
    ASSERT_TRUE(g.player);
    h.move(250, 550);

    // Our boss instead of the level's: the entrance builds the rig from these.
    g.bossPartData = {{100, {{0, 800}, {50, 800}, {100, 800}}}, {0, {{0, 450}}}};
    row = {60000, 0, 1000, 500, {{0, 40}, {90, 0}}, "Mini Boss", 0.1, 0.1};
    callInOwnBoss(g, row, cols, path, weps, shots, rig, turrets);
  }

  void tick() {
    g.playerHealth = g.playerHealthMax;  // the ship outlives the test
    h.tick(1);
  }
};

TEST_F(RigPlay, PartsSpinAndTakeHitsTurretsWorkRocketsHomeAndABrokenChainTakesItsTurret) {
  // The entrance: the rig is built on its first tick and turns from then on, but the turrets
  // hold fire until the boss is ready.
  int ticks = 0;
  while (!g.bossReady && ticks < 400) {
    tick();
    ++ticks;
    if (!g.parts.empty()) {
      for (const Turret& t : g.turs) {
        const BossPart& p = g.parts[static_cast<std::size_t>(t.partIndex)];
        EXPECT_EQ(t.clip->x, p.tipX);
        EXPECT_EQ(t.clip->y, p.tipY);
      }
      EXPECT_TRUE(g.eRockets.empty());
      EXPECT_TRUE(g.allowWings);
    }
  }
  ASSERT_TRUE(g.bossReady);
  ASSERT_EQ(g.parts.size(), 3u);
  ASSERT_EQ(g.turs.size(), 2u);
  const BossPart& spinner = g.parts[0];  // row 2
  EXPECT_NE(spinner.clip->rotation(), 0);
  EXPECT_DOUBLE_EQ(spinner.clip->alpha, 1);
  EXPECT_EQ(g.partCols.size(), 7u);

  // The fight.
  int launched = 0, steered = 0, dodges = 0, silenced = 0, free = 0, hits = 0;
  const int middleArm = 2;  // row 0
  const int armHp = g.parts[middleArm].health;
  std::size_t rocketsBefore = 0;
  for (int i = 0; i < 400; ++i) {
    // The homing rockets' headings by clip id: a rocket gone moves the next ones up the list.
    std::map<std::uint64_t, double> headings;
    for (const auto& r : g.eRockets)
      if (r.homing) headings[r.clip->id()] = r.clip->rotation();
    const int hitDelayBefore = g.hitDelay;
    tick();
    if (g.eRockets.size() > rocketsBefore) ++launched;
    rocketsBefore = g.eRockets.size();
    for (const auto& r : g.eRockets)
      if (auto it = headings.find(r.clip->id()); it != headings.end() && r.homing && r.clip->rotation() != it->second)
        ++steered;
    const int off = static_cast<int>(std::count(g.soundsList.begin(), g.soundsList.end(), "rocketoff"));
    dodges += off;
    if (off > 0) {
      // A dodged rocket shows its still first frame.
      for (const auto& r : g.eRockets)
        if (!r.homing && r.age >= 21) { EXPECT_FALSE(r.clip->isPlaying()); }
    }
    if (g.hitDelay == 60 && hitDelayBefore <= 1) ++hits;
    (g.allowWings ? free : silenced) += 1;
  }
  EXPECT_GE(launched, 2);
  EXPECT_GT(steered, 10);
  EXPECT_GE(dodges, 1);
  EXPECT_GE(hits, 1) << "a dodged rocket flies on straight and can still land";
  EXPECT_GT(silenced, 0);
  EXPECT_GT(free, 0);
  EXPECT_LT(g.parts[middleArm].health, armHp) << "the player's fire wears the part down";

  // The arm breaks off: its knob dies with it, and the wing turret on the knob goes too.
  g.parts[middleArm].health = 0;
  const int cursor = g.ranPow;
  tick();
  EXPECT_LE(g.parts[1].health, 0);
  EXPECT_FALSE(g.turs[0].clip);
  EXPECT_TRUE(g.turs[1].clip);
  EXPECT_TRUE(g.allowWings);
  EXPECT_EQ((g.ranPow - cursor + 199) % 199, 4) << "one drop per circle of the two parts";
  EXPECT_EQ(g.partCols.size(), 3u) << "only the spinner's circles remain";
  for (int i = 0; i < 9; ++i) tick();
  EXPECT_FALSE(g.parts[middleArm].clip);
  EXPECT_FALSE(g.parts[1].clip);
  EXPECT_TRUE(g.parts[0].clip);
}

}  // namespace

namespace {

// Every built-in boss: its rig and turrets are built and run a fight's worth of passes with
// every kind at work, and each turret keeps riding its part's tip.
TEST(BuiltInRigs, EveryBossBuildsItsRigAndRunsItsPasses) {
  GameHarness h;
  GameRoot& g = h.game();
  g.player = plat::Clip::make("player");
  g.player->x = 250;
  g.player->y = 500;
  int bosses = 0;
  for (int e = 1; e <= 3; ++e) {
    for (int l = 1; l <= 5; ++l) {
      for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(testing::Message() << "boss " << e << "_" << l << "_" << n);
        if (g.bossParts_[e][l][n].empty()) continue;
        ++bosses;
        g.currentStage = e;
        g.currentLevel = l;
        g.selectBossTables(n);
        g.theBoss = h.platform().library.create((n == 1 ? "mini_" : "boss_") + std::to_string(l));
        g.theBoss->x = 250;
        g.theBoss->y = 100;
        g.bossReady = true;
        g.bossHealth = g.bossHealthMax = g.boss->bossHp;
        g.spawnBossParts();
        g.spawnTurrets();
        ASSERT_EQ(g.parts.size(), g.bossParts.size());
        ASSERT_EQ(g.turs.size(), g.bossTurs.size());
        for (int step = 0; step < 400; ++step) {
          g.allowWings = g.allowWeps = true;
          g.droneLoop();
          g.loopTurrets();
          g.move_eRockets();
          g.eShotSpawn.clear();
          g.fxSpawn.clear();
          g.bonusSpawn.clear();
          g.delayBoom.clear();
          g.soundsList.clear();
          g.fxClip->graphics().clear();
        }
        EXPECT_FALSE(g.partCols.empty());
        for (const Turret& t : g.turs) {
          ASSERT_GE(t.partIndex, 0);
          ASSERT_LT(t.partIndex, static_cast<int>(g.parts.size()));
          const BossPart& p = g.parts[static_cast<std::size_t>(t.partIndex)];
          EXPECT_EQ(t.clip->x, p.tipX);
          EXPECT_EQ(t.clip->y, p.tipY);
        }
        // The end of the fight: everything dies with its drops, as newBoss and the clean-up do.
        for (auto& t : g.turs) t.health = 0;
        for (auto& p : g.parts) p.health = 0;
        g.droneLoop();
        g.loopTurrets();
        for (const Turret& t : g.turs) EXPECT_FALSE(t.clip);
        for (auto& p : g.parts)
          if (p.clip) p.clip->removeFromParent();
        g.parts.clear();
        g.turs.clear();
        g.partCols.clear();
        for (auto& r : g.eRockets) r.clip->removeFromParent();
        g.eRockets.clear();
      }
    }
  }
  EXPECT_EQ(bosses, 30);
}

}  // namespace
