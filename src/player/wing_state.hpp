/*
 * Wingman loadout, shots, laser targets and counters. The laser and the rockets both count their
 * pause in wingTimer, so its meaning depends on the wingman flown.
 */
#pragma once
// Wingmen.
#include <vector>

#include "platform/clip.hpp"
#include "player/player_types.hpp"
#include "shell/enums.hpp"

struct WingState {
  int wingType = wingmanLaser;
  int wingLevel = 1;
  plat::ClipPtr wings;
  bool fireWings = false;
  bool allowWings = true;
  std::vector<WingShot> pRockets;
  std::vector<int> pRockets_Splice;
  int pRocketsOff = 0;
  std::vector<LaserTarget> wingTargets;
  int wingTimer = 0;
  int wingTimer2 = 0;
  int wingTimer3 = 0;
  bool wingLeftRight = false;
  bool targetFound = false;
  int wingCount = 0;
  int wingDist = 0;
};
