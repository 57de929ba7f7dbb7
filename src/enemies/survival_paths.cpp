// Survival enemies fly any path and fire any weapon set of the fifteen regular levels.
#include "shell/game_root.hpp"

// Paths and weapon sets are views into the literal storage, so the pools share them.
void GameRoot::setSurvivalPaths() {
  paths_99_1.clear();
  paths_99_2.clear();
  enemyWeapons_99_1.clear();
  enemyWeapons_99_2.clear();
  for (int e = 1; e <= 3; ++e) {
    for (int l = 1; l <= 5; ++l) {
      for (const Path& p : paths_[e][l]) {
        paths_99_1.push_back(p);
        paths_99_2.push_back(p);
      }
      for (const WeaponSet& w : enemyWeapons_[e][l]) {
        enemyWeapons_99_1.push_back(w);
        enemyWeapons_99_2.push_back(w);
      }
    }
  }
}
