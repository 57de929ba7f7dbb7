#pragma once
// A ship with a wingman in a bare field: the wingman passes are called directly, as the main
// loop calls them, and targets are placed by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <string>
#include <vector>

#include "player/weapon_kinds.hpp"
#include "support/field_fixture.hpp"

class WingField : public TargetField {
 protected:
  void SetUp() override { reset(wingmanLaser, 1); }

  void reset(int type, int level) {
    types.assign(1, EnemyType{});
    cols.clear();
    clearField();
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
    g.bossLevel = 0;
    g.theBoss.reset();
    g.fxSpawn.clear();
  }

  // One wingman step, chosen by the game's own rows as the game step chooses it.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      const WingKind* w = wingKind(g.wingType, g.wingLevel);
      if (!w) {
        ADD_FAILURE() << "no pass for wingType " << g.wingType;
        return;
      }
      std::invoke(w->run, g);
    }
  }

  Enemy& addEnemy(double x, double y, double health, double vx = 0, double vy = 0) {
    Enemy& e = TargetField::addEnemy(x, y, health);
    e.velX = vx;
    e.velY = vy;
    e.segmentLength = 9999;  // held in place by the enemy pass
    return e;
  }
  // A part whose pivot is its clip, with its tip and one hit circle at the tip.
  BossPart& addPart(int tipX, int tipY, int health, bool circle = true) {
    BossPart& p = newPart(health);
    p.clip->x = tipX;
    p.clip->y = tipY;
    p.tipX = tipX;
    p.tipY = tipY;
    if (circle) addPartCircle(tipX, tipY, 20);
    return p;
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
                                          [](const EffectRequest& r) { return r.fxKind == EffectKind::boom1; }));
  }
  int lineCount() const {
    const auto& cmds = g.wingClip->graphics().commands();
    return static_cast<int>(std::count_if(cmds.begin(), cmds.end(),
                                          [](const plat::Graphics::Cmd& c) { return c.op == plat::Graphics::Op::LineTo; }));
  }
};
