#pragma once
// A ship in a bare field: the weapon passes are called directly, targets are placed by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "player/weapon_kinds.hpp"
#include "support/field_fixture.hpp"

class WeaponField : public TargetField {
 protected:
  void SetUp() override {
    // Row 0 small, row 1 large (any bulletType marks a large enemy).
    types.assign(2, EnemyType{});
    types[1].bulletType = 3;
    clearField();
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
    g.pBullets.clear();
    g.pBulletClip->removeAllChildren();
    g.soundsList.clear();
  }

  // Armed and fired as level load and the game step do it, through the game's own rows.
  void arm(int weapon) {
    g.weaponType = weapon;
    g.pWep = weaponStats(g, weapon);
  }

  void pass() {
    const WeaponKind* w = weaponKind(g.weaponType);
    if (!w) {
      ADD_FAILURE() << "no pass for weaponType " << g.weaponType;
      return;
    }
    std::invoke(w->run, g);
  }

  int pgunCount() const { return static_cast<int>(std::count(g.soundsList.begin(), g.soundsList.end(), "pgun")); }

  Enemy& addEnemy(double x, double y, double health, int typeRow = 0) {
    Enemy& e = TargetField::addEnemy(x, y, health);
    e.typeRow = typeRow;
    return e;
  }

  // A part with one circle of radius r at (x, y).
  void addPart(double x, double y, int health, int r) {
    newPart(health);
    addPartCircle(static_cast<int>(x), static_cast<int>(y), r);
  }
};
