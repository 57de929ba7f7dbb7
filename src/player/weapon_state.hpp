#pragma once
// The primary weapon.
#include <array>
#include <vector>

#include "data/level_types.hpp"
#include "data/weapon_types.hpp"
#include "player/player_types.hpp"
#include "shell/enums.hpp"
#include "shell/table_ref.hpp"

struct WeaponState {
  int weaponType = wepShuriken;
  int weaponLevel = 1;
  int weaponMax = 2;
  int wRate = 1;
  int wSpeed = 1;
  int wSpread = 1;
  int bRed = 0;
  int bGreen = 0;
  int bBlue = 0;
  int wTimer = 0;
  TableRef<WeaponStats> pWep;  // the equipped weapon's stat table
  bool allowWeps = true;
  std::vector<PlayerBullet> pBullets;
  std::vector<int> pBullets_Splice;
  int pBulletsOff = 0;
  double curve = 0;
  int waveDir = 1;
  // Carried stat levels by WeaponType; row 0 is never read.
  std::array<WeaponLevelRow, 6> weaponLevels{{{0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
};
