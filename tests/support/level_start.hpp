#pragma once
// A real level in normal play on the harness, for the tests that watch the main loop at work.
#include <gtest/gtest.h>

#include "support/game_harness.hpp"

// Loads (stage, level) in normal play and lets its tables arrive; the touch gate is still shut.
inline void loadNormalLevel(GameHarness& h, int stage, int level) {
  GameRoot& g = h.game();
  g.gameMode = modeNormal;
  g.currentStage = stage;
  g.currentLevel = level;
  g.loadGame();
  h.tick(20);  // the level's tables come half a second after the load
  ASSERT_TRUE(g.player) << "the level did not load";
}

// (stage, level) with the touch gate opened by a tap on the ship.
inline void tapIntoLevel(GameHarness& h, int stage, int level) {
  loadNormalLevel(h, stage, level);
  GameRoot& g = h.game();
  if (!g.player) return;
  h.press(g.player->x, g.player->y);
  h.release(g.player->x, g.player->y);
}

// Level 1 of stage 1 past the touch gate, the finger kept down on the ship as a player's is.
inline void startFirstLevel(GameHarness& h) {
  loadNormalLevel(h, 1, 1);
  GameRoot& g = h.game();
  if (!g.player) return;
  h.press(g.player->x, g.player->y);
  h.tick(1);
}

// The script held and its enemies gone: the field is the test's.
inline void takeOverField(GameRoot& g) {
  g.pauseSpawn = true;
  for (const Enemy& e : g.enemies)
    if (e.clip) e.clip->removeFromParent();
  g.enemies.clear();
}

// A level script of the test's own in place of the level's, started at its first row. The game
// keeps references to the tables, so they must outlive the run.
inline void runOwnScript(GameRoot& g, const std::vector<EnemyType>& types, const std::vector<Path>& paths,
                         const std::vector<WeaponSet>& sets, const std::vector<SpawnRow>& script) {
  g.enemyData = types;
  g.paths = paths;
  g.enemyWeapons = sets;
  g.mapData = script;
  g.currentSpawn = 0;
  g.spawnTime = 0;
}

// A boss of the test's own in place of the level's, called in on a field the test holds: the
// entrance builds its rig from these tables. The game keeps references to them, so they must
// outlive the fight.
inline void callInOwnBoss(GameRoot& g, const BossRow& row, const BossCols& cols, const BossPath& path,
                          const BossWeps& weps, const BossShots& shots, const BossParts& rig,
                          const BossTurs& turrets) {
  g.boss = row;
  g.bossCols = cols;
  g.bossPath = path;
  g.bossWeps = weps;
  g.bossShots = shots;
  g.bossParts = rig;
  g.bossTurs = turrets;
  g.bossHealth = g.bossHealthMax = row.bossHp;
  takeOverField(g);
  g.endBoss = false;
  g.bossMode = true;
}
