#pragma once
// The game's enumerations. Fields that hold them stay plain ints (the game stores and compares
// numbers), so these are unscoped with a fixed underlying int; GamePhase is only derived and
// gets its own scope. The effect kinds are their own list (presentation/effect_kinds.hpp).
#include "data/ability_kinds.hpp"  // EnemyAbility, from the one list of ability kinds

enum GameMode : int {
  modeNormal = 1,
  modeBosses = 2,
  modeSurvival = 3,
  modeArcade = 4,
  modeEndurance = 5,
};

enum GameDifficulty : int {
  difEasy = 1,
  difMedium = 2,
  difHard = 3,
  difIntense = 4,
  difQuorvel = 5,
};

enum PlayerType : int {
  shipBeam = 1,
  shipAllies = 2,
  shipRockets = 3,
  shipComet = 4,
  shipBlackHole = 5,
};

enum WeaponType : int {
  wepShuriken = 1,
  wepClassic = 2,
  wepWave = 3,
  wepCurved = 4,
  wepBeams = 5,
};

enum WingType : int {
  wingmanNone = 0,
  wingmanLaser = 1,
  wingmanRocket = 2,
  wingmanShower = 3,
  wingmanElectric = 4,
  wingmanTargeted = 5,
};

enum AddType : int {
  addShield = 1,
  addSlowMo = 2,
  addStrike = 3,
};

enum BossKind : int {
  miniBoss = 1,
  mainBoss = 2,
};

enum BossPhase : int {
  phaseTurrets = 0,
  phaseBreakup = 1,
  phaseBare = 2,
};

enum TurretKind : int {
  turretGun = 0,
  turretLaser = 1,
  turretRocket = 2,
  turretWing = 3,
  turretPrimary = 4,
  turretHealer = 5,
};

enum BonusType : int {
  cash10 = 1,
  cash50 = 2,
  cash100 = 3,
  cash200 = 4,
  cash1000 = 5,
  powerRed = 6,
  powerGreen = 7,
  powerBlue = 8,
  powerPurple = 9,
};

// Stored render quality (the display itself always runs low).
enum GameQuality : int {
  qualityLow = 1,
  qualityMedium = 2,
  qualityHigh = 3,
};

// Derived from gamePaused, gameLoaded, playerDelay, pausePauseDelay, levelDone and playerDead.
enum class GamePhase {
  inMenus,
  touchGate,
  playing,
  paused,
  resumeCountdown,
  levelEnd,
  dying,
};
