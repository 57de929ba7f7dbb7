/*
 * Holds the shared state of the enemy passes: they append to the entity lists, note doomed indices
 * in the matching _Splice list, and empty that list once the entries are removed.
 */
#pragma once
// Enemies, waves and enemy fire.
#include <vector>

#include "data/level_types.hpp"
#include "enemies/enemy_types.hpp"
#include "shell/table_ref.hpp"

struct EnemyState {
  std::vector<Enemy> enemies;
  std::vector<int> enemies_Splice;
  int enemiesOff = 0;
  // The level tables in use (chosen by setupEnemies; never copies).
  TableRef<std::vector<SpawnRow>> mapData;
  TableRef<std::vector<EnemyType>> enemyData;
  TableRef<std::vector<Path>> paths;
  TableRef<std::vector<WeaponSet>> enemyWeapons;
  int currentSpawn = 0;
  int spawnTime = 0;
  bool pauseSpawn = false;
  // Drop cursor, advanced before each draw and shared by all drop tables, so switching tables does
  // not restart the cycle.
  int ranPow = 0;
  int eSheildLimit = 0;
  std::vector<ShotRequest> eShotSpawn;
  std::vector<EnemyBullet> eBullets;
  std::vector<int> eBullets_Splice;
  int eBulletsOff = 0;
  std::vector<EnemyRocket> eRockets;
  std::vector<int> eRockets_Splice;
  int eRocketsOff = 0;
  int sparkDelay = 0;
};
