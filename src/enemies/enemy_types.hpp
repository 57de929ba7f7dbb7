#pragma once
// Enemy-side entities and requests. Plain records, members in slot order.
#include <variant>
#include <vector>

#include "data/ability_kinds.hpp"
#include "data/level_types.hpp"
#include "platform/clip.hpp"

// Ability states, held in Enemy::specialState: one `<Name>State` per kind of
// data/ability_kinds.hpp, and the minion's. holdTicks: 9999 while approaching on the first
// segment, 0..H while held, H + 1 once released.

struct ShieldState {
  plat::ClipPtr shieldClip;  // child of the enemy's clip
  double guardHp = 0;        // restored while the guard is up; -1 lets a forced kill stand
  int cycleTicks = 0;
  bool guardUp = true;
  int holdTicks = 9999;
};

struct SpawnerState {
  int holdTicks = 9999;
  int spawnTicks = 0;
  int spawnCount = 0;
  int spawnSide = 0;  // 0 or 1
};

struct ReflectState {
  int holdTicks = 9999;
  int reflectTicks = 0;
  double lastHp = 0;
};

struct CoreState {
  int holdTicks = 9999;
  int growTicks = 0;
  double lastHp = 0;
};

struct VortexState {
  int reserved0 = 0;
  double guardHp = 0;  // same slot as the shield's: forced kills write both alike
  int cycleTicks = 0;
  bool guardUp = true;
  int holdTicks = 9999;
  int swallowTicks = 0;
};

struct LaserBeam {
  double angle = 0;  // radians
  double dx = 0;     // end point relative to the enemy
  double dy = 0;
};

struct LaserState {
  int holdTicks = 9999;
  int beamTicks = 9999;  // 9999: idle
  std::vector<LaserBeam> beams;
  double beamAlpha = 0;
  int reserved4 = 0;
};

struct RocketState {
  int holdTicks = 9999;
  int fireTicks = 9999;
  int firedCount = 0;
  int muzzle = 1;  // 1..6
  int reserved4 = 0;
};

struct MinionState {
  int age = 0;
  int steerTicks = 0;
  int spin = 7;  // degrees per tick of circling, -7 or +7
  int reserved3 = 0;
};

// An ordinary enemy carries no ability state.
using NoAbility = std::monostate;

// In list order, so a kind's alternative sits at the same index in every build.
#define LD_ABILITY_STATE(name, ...) name##State,
using AbilityState = std::variant<NoAbility, LD_ABILITY_KINDS(LD_ABILITY_STATE) MinionState>;
#undef LD_ABILITY_STATE

// Marks a minion: free flight, no path, no ability.
inline constexpr int kMinionSegment = 99999;

struct Enemy {
  plat::ClipPtr clip;        // on enemyClip; its x, y are the enemy's position
  int typeRow = 0;           // row of enemyData
  int pathIndex = 0;         // index into paths
  int segment = 0;           // current path segment; kMinionSegment for a minion
  double segmentTicks = 0;   // scaled by slow motion
  double segmentLength = 0;  // 9999 while an ability holds the enemy
  double velX = 0;
  double velY = 0;
  double health = 0;         // at 0 or below the next enemy pass kills it
  int weaponSet = 0;         // index into enemyWeapons
  int volleyDelay = 0;
  int volleysLeft = 0;       // a volley starts only while this is above difAmt
  bool firing = false;
  int shotIndex = 0;
  int shotTimer = 0;
  AbilityState specialState;
  bool killCounted = false;  // the player's hit routine counts a kill once
};

struct EnemyBullet {
  plat::ClipPtr clip;  // on eBulletClip
  double velX = 0;
  double velY = 0;
  int hitRad = 0;       // r*r + r*r
  int colourIndex = 1;  // 1..5, also the spark frame
  int absorbTicks = 0;
  int stopTicks = 0;    // -1 once the base velocity is back
  double accel = 0;
  int accelTicks = 0;
  double baseVelX = 0;
  double baseVelY = 0;
  int dropTicks = 0;
  double dropVelX = 0;
  double dropVelY = 0;
  bool wrapOnce = false;
  int wrapCount = 0;    // wraps and bounces share one allowance
  bool bounceOnce = false;
  double gravity = 0;
};

struct EnemyRocket {
  plat::ClipPtr clip;  // eRocket_1 on eBulletClip; rotation = heading + 90
  int age = 0;
  double velX = 0;
  double velY = 0;
  int tailTicks = 0;
  bool homing = false;
};

// One shot of a weapon set, queued for the bullet step. The row is held by value so a table
// swapped mid-pass leaves nothing dangling.
struct ShotRequest {
  ShotRow shotRow;
  double posX = 0;
  double posY = 0;
  int bulletType = 0;
};

struct Turret {
  plat::ClipPtr clip;  // null once destroyed
  int partIndex = 0;   // index in parts
  int health = 0;
  int turretRow = 0;   // row of bossTurs
  int offTimer = 0;    // steps of the idle period
  int offTicks = 0;
  int onTimer = 0;     // steps of the active period
  int onTicks = 0;
  std::vector<double> turretParams;  // only a sweeping laser changes it
  int shotTimer = 0;
  double shotIndex = 0;  // a counter, or a laser's charge value
  int turretKind = 0;
  int fullHp = 0;        // what a survivor is restored to when another turret dies
  bool killCounted = false;
};

struct BossPart {
  plat::ClipPtr clip;  // null once removed
  bool onBoss = false;
  int anchor = 0;      // mount index, or the parent's index in parts
  int tipX = 0;
  int tipY = 0;
  int partType = 0;
  double spinFrom = 0;
  double spinTo = 0;
  double spin = 0;
  int health = 0;
  int deathTicks = 0;
  int spare = 0;
  bool killCounted = false;
};

struct PartCircle {
  int partIndex = 0;
  int posX = 0;
  int posY = 0;
  int hitRad = 0;
};
