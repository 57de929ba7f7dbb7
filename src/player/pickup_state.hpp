/*
 * Pick-ups pass from request queue to live list to removal indices.
 */
#pragma once
// Pick-ups.
#include <vector>

#include "player/player_types.hpp"

struct PickupState {
  std::vector<PickupRequest> bonusSpawn;
  std::vector<Pickup> bonus;
  std::vector<int> bonus_Splice;
  int bonusOff = 0;
  bool bonusLR = false;
};
