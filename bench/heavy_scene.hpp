#pragma once
// The heaviest scene found in play: episode 2 level 5's main boss with its 24 parts and 12
// turrets, 600 enemy bullets around the ship (the closest ones grazing it, so the field is
// full of sparks), the Particle Shower at level 5 and the Classic at level 5 with its stats at
// the top, firing. The step, the full tick and the renders all time this one scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "assets/effects.hpp"
#include "bench_support.hpp"

namespace bench {

class HeavyScene {
 public:
  static constexpr std::size_t kBullets = 600;
  static constexpr std::size_t kParts = 24;
  static constexpr std::size_t kTurrets = 12;

  // False (and the benchmark marked skipped) when the scene could not be built.
  bool build(benchmark::State& state) {
    // The sparks' looks and lives come from the art's own noise, which runs on across
    // repetitions: start it over, or each repetition times a different field.
    assets::restartVisualNoise();
    g_ = startLevel(state, f_, 5, [](GameRoot& game) {
      game.currentStage = 2;
      game.gameDifficulty = 3;
      game.cards[1][wingmanShower - 1] = 5;
      game.slt2 = wingmanShower;
    });
    if (!g_) return false;
    GameRoot& g = *g_;
    if (g.wingType != wingmanShower || g.wingLevel != 5) {
      state.SkipWithError("the level did not start with the Particle Shower at level 5");
      return false;
    }
    g.weaponType = wepClassic;
    g.pWep = g.weaponClassic;
    g.weaponLevel = 5;
    g.weaponMax = 10;
    g.wRate = g.wSpeed = g.wSpread = 10;
    // Straight to the main boss, on a field without enemies.
    g.currentSpawn = static_cast<int>(g.mapData.size());
    for (auto& e : g.enemies) e.clip->removeFromParent();
    g.enemies.clear();
    g.newBoss(0, 0, mainBoss);
    g.bossMode = true;
    g.endBoss = true;
    for (int i = 0; i < 400 && !g.bossReady; ++i) {
      g.playerHealth = g.playerHealthMax;
      f_.hp->tick(1);
    }
    if (!g.bossReady || g.parts.size() != kParts || g.turs.size() != kTurrets) {
      state.SkipWithError(("the boss came with " + std::to_string(g.parts.size()) + " parts and " +
                           std::to_string(g.turs.size()) + " turrets")
                              .c_str());
      return false;
    }
    g.eBullets.reserve(kBullets * 2);
    // Until the sparks, the player's bullets and the particles come and go at their steady rate.
    for (int i = 0; i < 60; ++i) {
      layOut();
      g.gameStep();
    }
    return true;
  }

  // Every step alike: the bullets laid out again around the ship, the boss and its rig at
  // full strength, the ship unhurt.
  void layOut() {
    GameRoot& g = *g_;
    // The ship sits at the middle of a grid cell: the nearest bullets (10 away) graze it, none hits.
    layOutEnemyBullets(g, kBullets, g.player->y - 114, g.player->x - 232);
    restoreBossFight(g);
  }

  // Play going on by itself, step after step: bullets fly their course and leave the field or
  // hit the ship, new ones come in at the top each at a place of its own, sparks come and go;
  // only the fight is held at full strength. With `flash` the ship is hurt whenever a bullet
  // reaches it (the hit flash stands, as above); without, hits do it no harm.
  void keepPlaying(bool flash) {
    GameRoot& g = *g_;
    g.shipInvulnerable = !flash;
    for (int fresh = 0; fresh < 4 && g.eBullets.size() < kBullets; ++fresh, ++made_) {
      EnemyBullet b;
      b.clip = g.pf.library.create("eBullet_" + std::to_string(made_ % 30));
      b.hitRad = g.eBullet_Rad_2;
      b.colourIndex = 1 + static_cast<int>(made_ % 5);
      b.stopTicks = -1;
      b.clip->x = 10 + std::fmod(static_cast<double>(made_) * 61.7, 480.0);
      b.clip->y = -4 - std::fmod(static_cast<double>(made_) * 3.3, 8.0);
      b.velX = b.baseVelX = (made_ % 3 == 0) ? 0.7 : -0.4;
      b.velY = b.baseVelY = 2.5;
      g.eBulletClip->addChild(b.clip);
      g.eBullets.push_back(std::move(b));
    }
    int hitDelay = g.hitDelay;
    restoreBossFight(g);
    if (!flash) g.hitDelay = hitDelay;
  }

  GameRoot& game() { return *g_; }
  plat::HeadlessPlatform& platform() { return *f_.hp; }

  void count(benchmark::State& state) {
    GameRoot& g = *g_;
    state.counters["bullets"] = static_cast<double>(g.eBullets.size());
    state.counters["effects"] = static_cast<double>(g.fx.size());
    state.counters["player_bullets"] = static_cast<double>(g.pBullets.size());
    state.counters["particles"] = static_cast<double>(g.pRockets.size());
  }

 private:
  Field f_;
  GameRoot* g_ = nullptr;
  std::size_t made_ = 0;  // bullets brought in by keepPlaying
};

}  // namespace bench
