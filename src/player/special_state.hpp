/*
 * Plain state for the meter and the one special that can run at a time. Each ship's strike counts
 * its phases in the same allyTicks fields, so their meaning changes with the ship.
 */
#pragma once
// Adrenaline, specials, strikes and tension.
#include <vector>

#include "platform/clip.hpp"
#include "player/player_types.hpp"
#include "shell/enums.hpp"

struct AdrenalineState {
  double playerAdd = 0;
  int playerAddMax = 1200;
  bool addOn = false;  // pending special request
  int delayAddOn = 0;
  bool addActive = false;
  int addType = addShield;
  int addTimer = 0;
  int addMax = 1;
  int addLast = 1;
  plat::ClipPtr addClip;
  double slowFactor = 0.5;
  int slowTimer = 0;
  std::vector<StrikeShot> bombBullets;
  // Indices queued in ascending order; bombBulletsOff corrects them as erasures shift the list.
  std::vector<int> bombBullets_Splice;
  int bombBulletsOff = 0;
  int allyTicks = 0;
  int allyTicks2 = 0;
  int allyTicks3 = 0;
  int allyTicks4 = 0;
  double allyTicks5 = 0;
  int allyDir = 1;
  int playerTension = 0;
  int playerTensionMax = 1000;
  int tensionLoss = 0;
  int playerHealthLast = 0;
  int playerTensionLast = 0;
  int playerAddLast = 0;
};
