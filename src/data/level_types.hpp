#pragma once
// Rows of the level tables: scripts, enemy types, paths, enemy weapon sets, bullet behaviours,
// survival enemy types, drops, shop cards, difficulty rows.
//
// Slots are positional: members are declared in column order. The literal tables live in the
// data library for the whole run and never change, so paths and weapon sets are handed out as
// views into that storage; a survival pool joins the same views instead of copying points.
#include <array>
#include <cstddef>
#include <span>
#include <string>

// One row of a level script.
struct SpawnRow {
  int spawnDelay = 0;   // ticks after the previous row's spawn
  int typeRow = 0;      // row of the level's enemy types
  int bossTrigger = 0;  // 1 on the row that also starts the mini boss
};

// One enemy type of a level.
struct EnemyType {
  int enemyGfx = 0;     // clip enemy_<n>; 0 on ability rows
  int weaponSet = 0;    // index into the level's weapon sets
  int volleys = 0;
  int reloadTicks = 0;
  int firstDelay = 0;
  int pathIndex = 0;    // index into the level's paths
  int pathSpeed = 0;    // never 0
  int offsetX = 0;
  int offsetY = 0;
  int enemyHp = 0;
  int bulletType = 0;   // row of specialBullets; non-zero also marks a large enemy
  int specialCode = 0;  // ability * 10 + grade, 0 for an ordinary enemy
  int teleportIn = 0;   // 1: placed at its start point at once
};

// One corner of a path; the last point only marks the end.
struct PathPoint {
  double pointX = 0;
  double pointY = 0;
  double pointRot = 0;   // whole degrees: direction angle + 90
  double dirX = 0;       // unit direction of the segment that begins here
  double dirY = 0;
  double segLength = 0;  // whole pixels
};

// One shot of an enemy weapon set or a boss shot list.
struct ShotRow {
  int shotDelay = 0;    // clock ticks after the previous row (scaled by difRate)
  int shotPattern = 0;  // index into enemyShots
  int bulletGfx = 0;    // 0..29
  int sideOffset = 0;
  int fwdOffset = 0;
  int shotSpeed = 0;
};

// A path and a weapon set: views into the literal storage (see above).
using Path = std::span<const PathPoint>;
using WeaponSet = std::span<const ShotRow>;

// How a fired bullet moves after it leaves its pattern; row index = bulletType.
struct BulletBehaviour {
  int stopTicks = 0;
  double accel = 0;
  int accelTicks = 0;
  int dropTicks = 0;
  bool wrapOnce = false;
  bool bounceOnce = false;
  bool unused6 = false;
  double gravity = 0;
  bool unused8 = false;
  int unused9 = 0;
  int unused10 = 0;
  int unused11 = 0;
  bool aimed = false;
};

// Row of enemyStats: one tier of a survival enemy group.
struct SurvivalEnemy {
  int enemyGfx = 0;
  int enemyHp = 0;
  int pathSpeed = 0;
};

// Bullet graphics come in groups of five that share a shape, hit radius and turning rule.
struct BulletGfxGroup {
  int firstGfx = 0;
  int lastGfx = 0;
  int radiusField = 0;  // n of the eBullet_Rad_<n> field the group uses
  int radius = 0;       // r of that field's hitRad
  bool turned = false;  // clip turned to the pattern direction
};

// One of the four drop sequences: a row per level, each a cycle of 199 BonusType values.
struct DropTable {
  static constexpr int kRows = 5;
  static constexpr int kCycle = 199;
  using Row = std::array<int, kCycle>;
  std::array<Row, kRows> rows{};
  const Row& operator[](std::size_t row) const { return rows[row]; }
};

// One cell of the shop grid.
struct CardEntry {
  std::string cardName;
  int cardPrice = 0;
  std::string cardText;
};

// Stat levels a primary weapon carries between levels (a row of weaponLevels).
struct WeaponLevelRow {
  int wRate = 0;
  int wSpeed = 0;
  int wSpread = 0;
};

// One difficulty; columns are named after the fields they fill.
struct DifficultyRow {
  double difRate = 1;
  double difAmt = 0;
  double difHp = 1;
  int playerLives = 0;
};
