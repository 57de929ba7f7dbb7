// The boss's rig: building it, the part pass (pivots, spin, tips, hit circles) and the deaths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "support/game_harness.hpp"

namespace {

class PartRigTest : public ::testing::Test {
 protected:
  // Tables first: the game refers to them and must go before they do.
  BossRow row;
  // partType, onBoss, anchor, partRot, spinFrom, spinTo, spin, partHp
  BossParts rig{
      {1, true, 1, 0, 0, 1, 2, 1000},     // row 0: connector on mount 1, pointing down
      {0, false, 0, -90, 0, 1, 1, 2000},  // row 1: arm hanging from row 0, pointing right
      {2, false, 1, 0, 0, 1, 1, 1500},    // row 2: knob at the arm's tip
  };
  GameHarness h;
  GameRoot& g = h.game();

  void SetUp() override {
    g.bossPartData = {
        {100, {{0, 800}, {50, 800}, {100, 800}}},  // 0: arm
        {50, {}},                                  // 1: connector
        {0, {{0, 450}}},                           // 2: knob
    };
    row.mounts = {{0, 0}, {40, 10}};
    g.boss = row;
    g.theBoss = plat::Clip::make("boss_3");
    g.theBoss->x = 250;
    g.theBoss->y = 100;
    g.currentLevel = 3;
    g.bossLevel = phaseTurrets;
    g.soundsList.clear();
    g.fxSpawn.clear();
    g.bonusSpawn.clear();
    g.delayBoom.clear();
  }

  void spawn() {
    g.bossParts = rig;
    g.spawnBossParts();
  }
  BossPart& entry(int k) { return g.parts[static_cast<std::size_t>(k)]; }
  // Entry indices: 0 knob (row 2), 1 arm (row 1), 2 connector (row 0).
  static constexpr int kKnob = 0, kArm = 1, kConnector = 2;

  int booms() const { return static_cast<int>(std::count(g.soundsList.begin(), g.soundsList.end(), "boom")); }
};

TEST_F(PartRigTest, BuildsTheRigLastRowFirstWithChainedTips) {
  spawn();
  ASSERT_EQ(g.parts.size(), 3u);

  struct Expect {
    const char* clip;
    bool onBoss;
    int anchor;
    int x, y, tipX, tipY, health;
  };
  const Expect want[] = {
      {"part_3_3", false, 1, 390, 160, 390, 160, 1500},
      {"part_3_1", false, 2, 290, 160, 390, 160, 2000},
      {"invisiblePart", true, 1, 290, 110, 290, 160, 1000},
  };
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const BossPart& p = entry(k);
    const Expect& w = want[k];
    ASSERT_TRUE(p.clip);
    EXPECT_EQ(p.clip->className, w.clip);
    EXPECT_EQ(p.onBoss, w.onBoss);
    EXPECT_EQ(p.anchor, w.anchor);
    EXPECT_NEAR(p.clip->x, w.x, 1e-9);
    EXPECT_NEAR(p.clip->y, w.y, 1e-9);
    EXPECT_EQ(p.tipX, w.tipX);
    EXPECT_EQ(p.tipY, w.tipY);
    EXPECT_EQ(p.health, w.health);
    EXPECT_EQ(p.deathTicks, 0);
    EXPECT_DOUBLE_EQ(p.clip->alpha, 0.5);
  }
  // Earlier rows lie above later ones.
  EXPECT_GT(g.enemyClip->childIndex(entry(kConnector).clip), g.enemyClip->childIndex(entry(kArm).clip));
  EXPECT_GT(g.enemyClip->childIndex(entry(kArm).clip), g.enemyClip->childIndex(entry(kKnob).clip));
}

struct SpinCase {
  const char* name;
  bool spins;     // spinFrom == spinTo
  bool slowMo;
  double turned;  // degrees after one pass
};

TEST_F(PartRigTest, EachPassTurnsPlacesTheChainAndRebuildsTheCircles) {
  const SpinCase cases[] = {
      {"spinning", true, false, 2},
      {"spinning in slow motion", true, true, 0.2},
      {"spin bounds differ: no turning", false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g.parts.clear();
    rig[0].spinTo = c.spins ? rig[0].spinFrom : rig[0].spinFrom + 1;
    g.addActive = c.slowMo;
    g.addType = c.slowMo ? addSlowMo : addShield;
    g.slowFactor = 0.1;
    spawn();
    g.theBoss->x = 260;  // the body has moved: the connector follows its mount
    g.droneLoop();

    const BossPart& con = entry(kConnector);
    EXPECT_NEAR(con.clip->rotation(), c.turned, 1e-9);
    EXPECT_NEAR(con.clip->x, 300, 1e-9);
    const double a = (c.turned + 90) * std::numbers::pi / 180;
    const int tipX = toInt(300 + 50 * std::cos(a)), tipY = toInt(110 + 50 * std::sin(a));
    EXPECT_EQ(con.tipX, tipX);
    EXPECT_EQ(con.tipY, tipY);
    // The arm takes the connector's tip of this very pass, the knob the arm's.
    const BossPart& arm = entry(kArm);
    EXPECT_EQ(arm.clip->x, tipX);
    EXPECT_EQ(arm.clip->y, tipY);
    EXPECT_EQ(entry(kKnob).clip->x, arm.tipX);
    EXPECT_EQ(arm.tipX, tipX + 100);

    // Row order, each part's circles in list order; the connector has none.
    ASSERT_EQ(g.partCols.size(), 4u);
    const int dist[] = {0, 50, 100};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(g.partCols[i].partIndex, kArm);
      EXPECT_EQ(g.partCols[i].posX, tipX + dist[i]);
      EXPECT_EQ(g.partCols[i].posY, tipY);
      EXPECT_EQ(g.partCols[i].hitRad, 800);
    }
    EXPECT_EQ(g.partCols[3].partIndex, kKnob);
    EXPECT_EQ(g.partCols[3].hitRad, 450);

    g.droneLoop();
    EXPECT_EQ(g.partCols.size(), 4u) << "rebuilt from empty";
  }
}

struct DropCase {
  bool capped;
  std::vector<int> drops;  // bonus types queued, in order
};

TEST_F(PartRigTest, ADeadPartTakesItsChainWithBoomsAndDrops) {
  const DropCase cases[] = {
      {false, {powerRed, cash10, powerPurple, cash50}},
      {true, {cash10, cash50}},  // capped power-ups are skipped but use up their cursor step
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capped ? "weapon at its cap" : "weapon below its cap");
    g.parts.clear();
    g.soundsList.clear();
    g.bonusSpawn.clear();
    g.delayBoom.clear();
    g.ranPow = 0;
    g.ranPow4.rows[4][1] = powerRed;
    g.ranPow4.rows[4][2] = cash10;
    g.ranPow4.rows[4][3] = powerPurple;
    g.ranPow4.rows[4][4] = cash50;
    g.weaponMax = 2;
    g.wRate = g.wSpeed = g.wSpread = c.capped ? 2 : 1;
    spawn();

    entry(kArm).health = 0;
    g.shakeTicks = 0;
    g.droneLoop();

    EXPECT_LE(entry(kKnob).health, 0) << "dies with its parent in the same pass";
    EXPECT_GT(entry(kConnector).health, 0);
    EXPECT_EQ(booms(), 2);
    EXPECT_EQ(g.shakeTicks, 7);
    EXPECT_TRUE(g.partCols.empty());
    EXPECT_EQ(g.ranPow, 4);
    // The arm's circles from the last to the first, then the knob's.
    const double bx[] = {390, 340, 290, 390};
    ASSERT_EQ(g.delayBoom.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(g.delayBoom[i].posX, bx[i]);
      EXPECT_EQ(g.delayBoom[i].posY, 160);
      EXPECT_GE(g.delayBoom[i].boomDelay, 5);
      EXPECT_LT(g.delayBoom[i].boomDelay, 15);
    }
    ASSERT_EQ(g.bonusSpawn.size(), c.drops.size());
    for (std::size_t i = 0; i < c.drops.size(); ++i) EXPECT_EQ(g.bonusSpawn[i].bonusType, c.drops[i]);
    for (int k : {kKnob, kArm}) {
      EXPECT_EQ(entry(k).deathTicks, 1);
      EXPECT_DOUBLE_EQ(entry(k).clip->alpha, 0.2);
    }
  }
}

TEST_F(PartRigTest, AFadedPartShowsEightStepsAndStaysInTheList) {
  spawn();
  entry(kKnob).health = -5;
  plat::ClipPtr clip = entry(kKnob).clip;
  for (int pass = 1; pass <= 8; ++pass) {
    g.droneLoop();
    EXPECT_EQ(entry(kKnob).deathTicks, pass);
    EXPECT_EQ(clip->parent(), g.enemyClip.get());
  }
  g.droneLoop();
  EXPECT_EQ(entry(kKnob).deathTicks, 100);
  EXPECT_FALSE(entry(kKnob).clip);
  EXPECT_EQ(clip->parent(), nullptr);
  g.droneLoop();
  EXPECT_EQ(entry(kKnob).deathTicks, 101);
  EXPECT_EQ(g.parts.size(), 3u);
  EXPECT_EQ(booms(), 1);
}

TEST_F(PartRigTest, AConnectorDiesWithoutExplosionsOrDropsButTakesItsChain) {
  spawn();
  const int cursor = g.ranPow;
  entry(kConnector).health = 0;
  g.droneLoop();
  EXPECT_EQ(booms(), 3);
  // Only the arm's three circles and the knob's one explode and drop.
  EXPECT_EQ(g.delayBoom.size(), 4u);
  EXPECT_EQ((g.ranPow - cursor + 199) % 199, 4);
}

TEST_F(PartRigTest, TheBreakupPhaseShakesFromTheRotationBeforeIt) {
  rig[1].spinTo = rig[1].spinFrom + 1;  // the arm never turns by itself
  rig[1].spin = -1;
  spawn();
  g.bossLevel = phaseBreakup;
  double wander = 0;
  for (int pass = 0; pass < 60; ++pass) {
    g.fxSpawn.clear();
    const double before = entry(kArm).clip->rotation();
    g.droneLoop();
    const BossPart& arm = entry(kArm);
    const double after = arm.clip->rotation();
    EXPECT_LE(std::abs(after - before), 4 + 1e-9);
    // This pass's circles still lie along the rotation from before the shake.
    const double a = (before + 90) * std::numbers::pi / 180;
    EXPECT_EQ(g.partCols[2].posX, toInt(arm.clip->x + 100 * std::cos(a)));
    EXPECT_EQ(g.partCols[2].posY, toInt(arm.clip->y + 100 * std::sin(a)));
    for (const auto& fx : g.fxSpawn) {
      EXPECT_EQ(fx.fxKind, EffectKind::bossdeath);
      const bool atATip = (fx.posX == arm.tipX && fx.posY == arm.tipY) ||
                          (fx.posX == entry(kKnob).tipX && fx.posY == entry(kKnob).tipY) ||
                          (fx.posX == entry(kConnector).tipX && fx.posY == entry(kConnector).tipY);
      EXPECT_TRUE(atATip);
    }
    wander = std::max(wander, std::abs(after - (-90)));
  }
  EXPECT_GT(wander, 4) << "the shaking accumulates";
}

}  // namespace
