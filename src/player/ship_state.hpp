#pragma once
// The player's ship.
#include "platform/clip.hpp"
#include "shell/enums.hpp"

struct ShipState {
  plat::ClipPtr player;
  int playerType = shipBeam;
  int playerHealth = 5;
  int playerHealthMax = 5;
  int playerSpeed = 12;
  int playerLives = 3;
  bool playerHit = false;
  int hitDelay = 0;
  bool shipInvulnerable = false;  // the runner's test option only: hits do no harm
  bool playerDead = false;
  int playerDeadTicks = 0;
  plat::ClipPtr hitbox;
  bool absorbBullets = false;
  bool weaponsOff = false;
  double weaponX = 0;
  double weaponY = 0;
  bool mouseD = false;
};
