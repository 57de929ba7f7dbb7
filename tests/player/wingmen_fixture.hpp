#pragma once
// A ship with a wingman in a bare field: the wingman passes are called directly, as the main
// loop calls them, and targets are placed by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/game_harness.hpp"

constexpr double kShipX = 250, kShipY = 500;

class WingField : public ::testing::Test {
 protected:
  GameHarness h;
  GameRoot& g = h.game();
  std::vector<EnemyType> types = std::vector<EnemyType>(1);
  BossCols cols;

  void SetUp() override { reset(wingmanLaser, 1); }

  void reset(int type, int level) {
    g.enemyData = types;
    cols.clear();
    g.bossCols = cols;
    g.player = g.pf.library.create("player_1");
    g.player->x = kShipX;
    g.player->y = kShipY;
    g.weaponY = 0;
    g.wingType = type;
    g.wingLevel = level;
    g.wings = g.pf.library.create("wingMen" + std::to_string(type));
    g.wings->x = kShipX;
    g.wings->y = kShipY;
    g.fireWings = true;
    g.allowWings = true;
    g.weaponsOff = false;
    g.cardWingDamage = false;
    g.wingTimer = g.wingTimer2 = g.wingTimer3 = 0;
    g.targetFound = false;
    g.wingLeftRight = false;
    g.wingTargets.clear();
    g.pRockets.clear();
    g.pRockets_Splice.clear();
    g.pRocketsOff = 0;
    g.wingClip->removeAllChildren();
    g.wingClip->graphics().clear();
    g.wingClip->props.clear();
    g.bossMode = g.bossReady = false;
    g.bossLevel = 0;
    g.bossHealth = 100000;
    g.theBoss.reset();
    g.enemies.clear();
    g.turs.clear();
    g.parts.clear();
    g.partCols.clear();
    g.fxSpawn.clear();
    g.scoreAdd = 0;
    g.scoreMult = 1;
    g.playerAdd = 0;
    g.playerTension = 0;
    g.statKillsLevel = 0;
  }

  // One wingman step, chosen as the main loop chooses it.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      switch (g.wingType) {
        case wingmanLaser: g.wingLaser(); break;
        case wingmanRocket: g.wingLevel <= 2 ? g.wingRocketSimple() : g.wingRocketComplex(); break;
        case wingmanShower: g.wingRay(); break;
        case wingmanElectric: g.wingElectric(); break;
        default: g.wingTarget(); break;
      }
    }
  }

  Enemy& addEnemy(double x, double y, double health, double vx = 0, double vy = 0) {
    Enemy e;
    e.clip = plat::Clip::make("enemy");
    e.clip->setTotalFrames(5);
    e.clip->x = x;
    e.clip->y = y;
    e.health = health;
    e.velX = vx;
    e.velY = vy;
    e.segmentLength = 9999;  // held in place by the enemy pass
    g.enemies.push_back(std::move(e));
    return g.enemies.back();
  }
  Turret& addTurret(double x, double y, int health) {
    Turret t;
    t.clip = plat::Clip::make("turret");
    t.clip->setTotalFrames(5);
    t.clip->x = x;
    t.clip->y = y;
    t.health = health;
    g.turs.push_back(std::move(t));
    return g.turs.back();
  }
  // A part whose pivot is its clip, with its tip and one hit circle at the tip.
  BossPart& addPart(int tipX, int tipY, int health, bool circle = true) {
    BossPart p;
    p.clip = plat::Clip::make("part");
    p.clip->setTotalFrames(5);
    p.clip->x = tipX;
    p.clip->y = tipY;
    p.tipX = tipX;
    p.tipY = tipY;
    p.health = health;
    g.parts.push_back(std::move(p));
    if (circle) g.partCols.push_back(PartCircle{static_cast<int>(g.parts.size()) - 1, tipX, tipY, 800});
    return g.parts.back();
  }
  void setBoss(double x, double y, int health) {
    g.theBoss = plat::Clip::make("boss");
    auto body = plat::Clip::make();
    body->name = "boss";
    body->setTotalFrames(5);
    g.theBoss->addChild(body);
    g.theBoss->x = x;
    g.theBoss->y = y;
    g.bossHealth = health;
    g.bossMode = g.bossReady = true;
  }
  void addBossCircle(int dx, int dy) {
    cols.push_back(BossCircle{dx, dy, 800});
    g.bossCols = cols;
  }
  // A rocket or particle already in flight at (x, y), not moving.
  WingShot& addShot(double x, double y, int target = 0) {
    WingShot s;
    s.clip = plat::Clip::make("shot");
    s.clip->x = x;
    s.clip->y = y;
    s.launchTicks = 0;
    s.climbTicks = 0;
    s.velX = s.velY = 0;
    s.target = target;
    g.wingClip->addChild(s.clip);
    g.pRockets.push_back(std::move(s));
    return g.pRockets.back();
  }
  int booms() const {
    return static_cast<int>(std::count_if(g.fxSpawn.begin(), g.fxSpawn.end(),
                                          [](const EffectRequest& r) { return r.fxKind == "boom1"; }));
  }
  int lineCount() const {
    const auto& cmds = g.wingClip->graphics().commands();
    return static_cast<int>(std::count_if(cmds.begin(), cmds.end(),
                                          [](const plat::Graphics::Cmd& c) { return c.op == plat::Graphics::Op::LineTo; }));
  }
};
