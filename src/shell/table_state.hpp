#pragma once
// Built-in tables, written once by start-up (the survival ones, cards and weaponLevels change
// in play). Families are arrays by episode, level and boss kind: map_[E][L] is map_E_L,
// boss_[E][L][N] is boss_E_L_N. Index 0 of a level is unused; boss episode 0 is the set the
// survival selection names.
#include <array>
#include <vector>

#include "data/boss_types.hpp"
#include "data/level_types.hpp"
#include "data/weapon_types.hpp"
#include "enemies/shot_pattern_types.hpp"

template <class T>
using PerLevel = std::array<std::array<T, 6>, 4>;  // [episode 0..3][level 0..5]
template <class T>
using PerBoss = std::array<std::array<std::array<T, 3>, 6>, 4>;  // [episode][level][kind 0..2]

struct TableState {
  PerLevel<std::vector<SpawnRow>> map_;
  PerLevel<std::vector<EnemyType>> enemies_;
  PerLevel<std::vector<Path>> paths_;
  PerLevel<std::vector<WeaponSet>> enemyWeapons_;
  // Survival (episode 99), generated before use.
  std::vector<SpawnRow> map_99_1, map_99_2;
  std::vector<EnemyType> enemies_99_1, enemies_99_2;
  std::vector<Path> paths_99_1, paths_99_2;
  std::vector<WeaponSet> enemyWeapons_99_1, enemyWeapons_99_2;

  PerBoss<BossRow> boss_;
  PerBoss<BossPath> bossPath_;
  PerBoss<BossWeps> bossWeps_;
  PerBoss<BossShots> bossShots_;
  PerBoss<BossParts> bossParts_;
  PerBoss<BossTurs> bossTurs_;
  PerBoss<BossCols> bossCols_;
  std::vector<BossPartKind> bossPartData;

  std::vector<BulletBehaviour> specialBullets;
  std::vector<SurvivalEnemy> enemyStats;

  WeaponStats weaponLarge{};
  WeaponStats weaponClassic{};
  WeaponStats weaponWave{};
  WeaponStats weaponCurved{};
  WeaponStats weaponFlame{};

  DropTable ranPow1{}, ranPow2{}, ranPow3{}, ranPow4{};

  std::array<DifficultyRow, 6> diffData{};
  std::array<double, 6> upgradeCost{};
  std::array<std::array<CardEntry, 5>, 5> cardData{};

  std::vector<ShotPattern> enemyShots;  // 4,320 patterns from genShots
};
