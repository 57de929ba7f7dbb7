#pragma once
// A ship parked in a bare field with targets put down by hand, for the passes that shoot at
// enemies, turrets, boss parts and the boss body. The passes are called directly; nothing
// moves the targets unless a test asks.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/game_harness.hpp"

// An enemy bullet at (x, y) on the bullet layer, otherwise as built; it moves only as a test
// sets it moving.
inline EnemyBullet& addEnemyBullet(GameRoot& g, double x, double y) {
  EnemyBullet b;
  b.clip = plat::Clip::make("eBullet_0");
  b.clip->x = x;
  b.clip->y = y;
  g.eBulletClip->addChild(b.clip);
  g.eBullets.push_back(std::move(b));
  return g.eBullets.back();
}

class TargetField : public ::testing::Test {
 protected:
  static constexpr double kShipX = 250, kShipY = 500;

  // Tables first: the game refers to them and must go before they do.
  std::vector<EnemyType> types;
  BossCols cols;
  GameHarness h;
  GameRoot& g = h.game();

  // The ship at (kShipX, kShipY), no targets, no fight, the score counters at rest.
  void clearField() {
    g.enemyData = types;
    g.bossCols = cols;
    g.player = g.pf.library.create("player_1");
    g.player->x = kShipX;
    g.player->y = kShipY;
    g.bossMode = g.bossReady = false;
    g.bossHealth = 100000;
    g.enemies.clear();
    g.turs.clear();
    g.parts.clear();
    g.partCols.clear();
    g.scoreAdd = 0;
    g.scoreMult = 1;
    g.playerAdd = 0;
    g.playerTension = 0;
    g.statKillsLevel = 0;
  }

  Enemy& addEnemy(double x, double y, double health) { return put(g.enemies, "enemy", x, y, health); }
  Turret& addTurret(double x, double y, int health) { return put(g.turs, "turret", x, y, health); }

  // A part with no hit circle yet; its clip stands at the origin.
  BossPart& newPart(int health) {
    BossPart p;
    p.clip = plat::Clip::make("part");
    p.clip->setTotalFrames(5);
    p.health = health;
    g.parts.push_back(std::move(p));
    return g.parts.back();
  }
  // A hit circle of radius r at (x, y) for the part added last.
  void addPartCircle(int x, int y, int r) {
    g.partCols.push_back(PartCircle{static_cast<int>(g.parts.size()) - 1, x, y, 2 * r * r});
  }

  // The boss body at (x, y), ready and fighting; its circles are added with addBossCircle.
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
  void addBossCircle(int dx, int dy, int r = 20) {
    cols.push_back(BossCircle{dx, dy, 2 * r * r});
    g.bossCols = cols;
  }

 private:
  template <class T, class Health>
  static T& put(std::vector<T>& list, const char* clipName, double x, double y, Health health) {
    T t;
    t.clip = plat::Clip::make(clipName);
    t.clip->setTotalFrames(5);
    t.clip->x = x;
    t.clip->y = y;
    t.health = health;
    list.push_back(std::move(t));
    return list.back();
  }
};
