#pragma once
// A ship in a bare field: the weapon passes are called directly, targets are placed by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/game_harness.hpp"

class WeaponField : public ::testing::Test {
 protected:
  static constexpr double kShipX = 250, kShipY = 500;

  GameHarness h;
  GameRoot& g = h.game();
  // Row 0 small, row 1 large (any bulletType marks a large enemy).
  std::vector<EnemyType> types = std::vector<EnemyType>(2);
  BossCols cols;

  void SetUp() override {
    types[1].bulletType = 3;
    g.enemyData = types;
    g.bossCols = cols;
    g.player = g.pf.library.create("player_1");
    g.player->x = kShipX;
    g.player->y = kShipY;
    g.weaponX = g.weaponY = 0;
    g.weaponLevel = 1;
    g.weaponMax = 10;
    g.wRate = g.wSpeed = g.wSpread = 1;
    g.wTimer = 0;
    g.autoFire = true;
    g.mouseD = false;
    g.weaponsOff = false;
    g.allowWeps = true;
    g.cardPrimaryDamage = false;
    g.currentLevel = 2;
    g.curve = 0;
    g.waveDir = 1;
    g.bossMode = g.bossReady = false;
    g.bossHealth = 100000;
    g.enemies.clear();
    g.turs.clear();
    g.parts.clear();
    g.partCols.clear();
    g.pBullets.clear();
    g.pBulletClip->removeAllChildren();
    g.soundsList.clear();
    g.scoreAdd = 0;
    g.scoreMult = 1;
    g.playerAdd = 0;
    g.playerTension = 0;
    g.statKillsLevel = 0;
  }

  void arm(int weapon) {
    g.weaponType = weapon;
    switch (weapon) {
      case wepShuriken: g.pWep = g.weaponLarge; break;
      case wepClassic: g.pWep = g.weaponClassic; break;
      case wepWave: g.pWep = g.weaponWave; break;
      case wepCurved: g.pWep = g.weaponCurved; break;
      default: g.pWep = g.weaponFlame; break;
    }
  }

  void pass() {
    switch (g.weaponType) {
      case wepShuriken: g.fireLarge(); break;
      case wepClassic: g.fireClassic(); break;
      case wepWave: g.fireWave(); break;
      case wepCurved: g.fireCurved(); break;
      default: g.fireFlame(); break;
    }
  }

  int pgunCount() const { return static_cast<int>(std::count(g.soundsList.begin(), g.soundsList.end(), "pgun")); }

  Enemy& addEnemy(double x, double y, double health, int typeRow = 0) {
    Enemy e;
    e.clip = plat::Clip::make("enemy");
    e.clip->setTotalFrames(5);
    e.clip->x = x;
    e.clip->y = y;
    e.health = health;
    e.typeRow = typeRow;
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

  // A part with one circle of radius r at (x, y).
  void addPart(double x, double y, int health, int r) {
    BossPart p;
    p.clip = plat::Clip::make("part");
    p.clip->setTotalFrames(5);
    p.health = health;
    g.parts.push_back(std::move(p));
    g.partCols.push_back(PartCircle{static_cast<int>(g.parts.size()) - 1, static_cast<int>(x), static_cast<int>(y),
                                    2 * r * r});
  }

  // The boss body at (x, y); circles are added with addBossCircle.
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
  void addBossCircle(int dx, int dy, int r) {
    cols.push_back(BossCircle{dx, dy, 2 * r * r});
    g.bossCols = cols;
  }
};
