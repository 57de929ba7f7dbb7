#pragma once
// A small level of our own for the enemy passes: one straight path down the middle, one
// weapon set, a handful of enemy types, and the ship parked near the bottom.
#include <gtest/gtest.h>

#include <vector>

#include "support/game_harness.hpp"

class EnemyFieldTest : public ::testing::Test {
 public:
  GameHarness h;
  GameRoot& g = h.game();

  // Paths: 0 straight down through the field; 1 a short hop that ends inside the field.
  std::vector<PathPoint> downPoints{{250, -60, 180, 0, 1, 400}, {250, 340, 180, 0, 1, 400}, {250, 740, 180, 0, 1, 0}};
  std::vector<PathPoint> hopPoints{{100, -60, 180, 0, 1, 100}, {100, 40, 90, 1, 0, 20}, {120, 40, 90, 1, 0, 0}};
  std::vector<Path> pathList{Path(downPoints), Path(hopPoints)};
  // Set 0: one shot of pattern 1143 (one bullet straight down).
  std::vector<ShotRow> set0{{0, 1143, 0, 0, 0, 4}};
  std::vector<WeaponSet> sets{WeaponSet(set0)};
  std::vector<EnemyType> types{
      // gfx, set, volleys, reload, first, path, speed, offX, offY, hp, bulletType, code, teleport
      {1, 0, 0, 10, 10, 0, 5, 0, 0, 100, 0, 0, 0},
  };
  std::vector<SpawnRow> script;

  void SetUp() override {
    if (!g.player) g.player = plat::Clip::make("player");
    g.player->x = 250;
    g.player->y = 500;
    g.gameDifficulty = 2;
    g.difRate = 1;
    g.difAmt = 0;
    g.difHp = 1;
    useTables();
  }

  void useTables() {
    g.mapData = script;
    g.enemyData = types;
    g.paths = pathList;
    g.enemyWeapons = sets;
  }

  void clearField() {
    for (auto& e : g.enemies)
      if (e.clip) e.clip->removeFromParent();
    g.enemies.clear();
  }

  // Puts an enemy of type `row` at (x, y), flying no path yet and firing nothing.
  Enemy& place(double x, double y, int row = 0) {
    Enemy e;
    e.clip = plat::Clip::make("enemy");
    e.clip->x = x;
    e.clip->y = y;
    e.typeRow = row;
    e.segmentLength = 9999;
    e.health = 100;
    e.volleysLeft = -2;
    g.enemyClip->addChild(e.clip);
    g.enemies.push_back(std::move(e));
    return g.enemies.back();
  }
};
