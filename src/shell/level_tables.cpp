// Which built-in tables the level in play uses: references, never copies.
#include "shell/game_root.hpp"

void GameRoot::setupEnemies() {
  clearLevelTables();

  if (gameMode == modeSurvival) {
    // Survival never fights a boss: no boss set, and the boss health at rest.
    const bool bonus = currentLevel == 1;
    mapData = bonus ? map_99_1 : map_99_2;
    enemyData = bonus ? enemies_99_1 : enemies_99_2;
    enemyWeapons = bonus ? enemyWeapons_99_1 : enemyWeapons_99_2;
    paths = bonus ? paths_99_1 : paths_99_2;
    clearBossTables();
    bossHealth = kNoBossHp;
    bossHealthMax = kNoBossHp;
    return;
  }
  const int E = (currentStage == 1 || currentStage == 2) ? currentStage : 3;
  const int L = currentLevel;
  if (L < 1 || L > 5) return;  // no such level (the boss rush ends at 6): nothing to select
  mapData = map_[E][L];
  enemyData = enemies_[E][L];
  enemyWeapons = enemyWeapons_[E][L];
  paths = paths_[E][L];
  bindBossTables(E, L, miniBoss);
  // The level's first boss starts with its own hit points.
  bossHealth = boss->bossHp;
  bossHealthMax = boss->bossHp;
}
