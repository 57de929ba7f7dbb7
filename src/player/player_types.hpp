#pragma once
// Player-side entities and requests.
#include "platform/clip.hpp"

// Entry of pBullets. Only one primary weapon runs per level, so each weapon uses its own
// slots: Shuriken clip/velY/hitsLeft, Classic clip/velX/velY, Wave clip/velY/side/phase,
// Curved clip/velY.
struct PlayerBullet {
  plat::ClipPtr clip;
  double velY = 0;
  double velX = 0;
  int hitsLeft = 0;
  int side = 1;        // +1 or -1
  double phase = 0;    // radians
};

// Entry of pRockets; the layout depends on the wingman (rocket, particle ray, dart).
struct WingShot {
  plat::ClipPtr clip;
  int launchTicks = 15;   // rocket
  double velY = 0;
  double velX = 0;
  int target = 0;         // rocket: 99 none yet, 999 unguided, 9999 boss body; dart: by targetKind
  int climbTicks = 11;    // rocket levels 1-2
  int age = 0;            // dart throw ticks
  int targetKind = 0;     // dart: 0 enemy, 1 turret, 2 boss circle, 3 boss part
};

// Entry of wingTargets: 0 serves the left of the ship, 1 the right.
struct LaserTarget {
  int target = 99;  // 99 none; enemies index, or in a boss fight a parts index / 1 for the body
  double beamX = 0;
  double beamY = 0;
  double driftX = 0;
  double driftY = 0;
};

// Entry of bombBullets: ship 2 ally shot or ship 3 missile.
struct StrikeShot {
  plat::ClipPtr clip;
  double velX = 0;
  double velY = 0;
  int target = 999;  // missile: enemies index, parts index in a boss fight, 999 boss body
};

// Entry of bonusSpawn.
struct PickupRequest {
  double posX = 0;
  double posY = 0;
  int bonusType = 1;  // BonusType 1..9
};

// Entry of bonus.
struct Pickup {
  plat::ClipPtr clip;
  int bonusType = 1;
  double velY = -6;
  int maxFall = 3;
  double velX = 0;
  bool attracted = false;
};

// One enemy as the bullet passes see it: position and squared threshold (-1: not a target).
struct EnemyProbe {
  double x = 0;
  double y = 0;
  double threshold = -1;
};

// What a player weapon hit, for the one hit routine every weapon shares. The index is into
// turs, parts (for a part circle: its partIndex) or enemies; the boss needs none.
enum class HitOn { turret, bossCircle, part, enemy };

// How a hit is applied.
inline constexpr int kHitShow = 1;      // the target plays its hit frames
inline constexpr int kHitPrimary = 2;   // a primary hit: scoreAdd + 1, tension decay kept slow
inline constexpr int kHitPayBonus = 4;  // a turret or part killed pays its kill bonus
