#pragma once
// Small boss sets of our own, written into the game's boss families, and a level loaded
// around them so the boss passes see a real display, HUD and layers.
#include <gtest/gtest.h>

#include <string>

#include "support/game_harness.hpp"

class BossFixture : public ::testing::Test {
 public:
  GameHarness h;
  GameRoot& g = h.game();

  // One shot straight down, then a pair that leave together.
  BossShots shots{{{0, 1143, 0, 0, 0, 4}}, {{2, 1143, 1, 0, 0, 4}, {0, 1143, 2, 0, 0, 4}}};
  BossWeps weps{{{1, 0, 0, 0, 30}}, {{1, 1, 0, 0, 30}}, {{1, 1, 0, 0, 30}}};
  BossPath path{{{250, 100, 30}, {100, 100, 30}}, {{250, 100, 30}, {400, 100, 30}}};
  BossCols cols{{0, 0, 80 * 80 * 2}};

  // Writes a set into family (e, l, n); its row names it by hit points and name.
  void installSet(int e, int l, int n, int hp, const std::string& name) {
    BossRow r;
    r.bossHp = hp;
    r.phase1Hp = hp / 2;
    r.phase2Hp = hp / 4;
    r.mounts = {{0, 0}, {-40, 20}};
    r.bossName = name;
    r.delayStep = 0.1;
    r.onStep = 0.3;
    g.boss_[e][l][n] = r;
    g.bossPath_[e][l][n] = path;
    g.bossWeps_[e][l][n] = weps;
    g.bossShots_[e][l][n] = shots;
    g.bossCols_[e][l][n] = cols;
    g.bossParts_[e][l][n].clear();
    g.bossTurs_[e][l][n].clear();
  }

  // Every one of the thirty sets, with hit points e*100 + l*10 + n to tell them apart.
  void installAllSets() {
    for (int e = 1; e <= 3; ++e)
      for (int l = 1; l <= 5; ++l)
        for (int n = 1; n <= 2; ++n)
          installSet(e, l, n, hpOf(e, l, n), n == 1 ? "Mini Boss" : (l == 5 ? "Last Boss" : "Main Boss"));
  }
  static int hpOf(int e, int l, int n) { return e * 100 + l * 10 + n; }

  // Loads (stage, level) in `mode` with its tables selected, the gate still closed.
  void loadLevel(int mode, int stage, int level) {
    g.gameMode = mode;
    g.currentStage = stage;
    g.currentLevel = level;
    if (g.cards[0][g.slt1 - 1] == 0) g.cards[0][g.slt1 - 1] = 1;
    g.loadGame();
    h.tick(20);  // the delayed selection
    ASSERT_TRUE(g.levelTablesReady);
  }

  // Opens the touch gate with the finger on the ship.
  void openGate() {
    ASSERT_TRUE(g.player);
    h.move(g.player->x, g.player->y);
    h.tick();
    ASSERT_TRUE(g.gameLoaded) << "the touch gate did not open";
  }

  // A boss called in, not yet ready, from the family (stage, level, kind) with nothing else on.
  void callIn(int kind, bool mainBoss) {
    g.newBoss(0, 0, kind);
    g.bossMode = true;
    g.endBoss = mainBoss;
    g.bossWaitLimit = 0;
  }

  // Runs only the boss pass until the boss is ready; returns the passes taken.
  int untilReady(int guard = 1000) {
    int n = 0;
    while (!g.bossReady && n < guard) {
      g.bossLoop();
      ++n;
    }
    return n;
  }

  // A ready boss of `kind` at its entrance position, with `turrets` and `parts` alive.
  void readyBoss(int kind, int turrets = 2, int parts = 2) {
    callIn(kind, kind == mainBoss);
    untilReady();
    ASSERT_TRUE(g.bossReady);
    g.eShotSpawn.clear();
    for (int i = 0; i < turrets; ++i) {
      Turret t;
      t.health = 500;
      g.turs.push_back(t);
    }
    for (int i = 0; i < parts; ++i) {
      BossPart p;
      p.health = 1000;
      g.parts.push_back(p);
    }
  }
};
