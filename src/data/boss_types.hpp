#pragma once
// Rows of the boss tables. Slots are positional: members are declared in column order.
#include <string>
#include <vector>

#include "data/level_types.hpp"

// A pivot on the boss body: offset from the boss centre.
struct MountPoint {
  int mountDx = 0;
  int mountDy = 0;
};

// The single row of a boss_E_L_N table.
struct BossRow {
  int bossHp = 0;
  int unused1 = 0;
  int phase1Hp = 0;
  int phase2Hp = 0;
  std::vector<MountPoint> mounts;
  std::string bossName;
  double delayStep = 0;
  double onStep = 0;
};

// A fight position and how long the boss waits there.
struct BossWaypoint {
  int pointX = 0;
  int pointY = 0;
  int waitTicks = 0;
};

// One weapon of a phase: plays shot list shotList with behaviour bulletType from the muzzle.
struct BossWeapon {
  int tickDivisor = 0;
  int shotList = 0;
  int bulletType = 0;
  int muzzleDx = 0;
  int muzzleDy = 0;
};

// One part of the rig. onBoss: anchor is a mount index; otherwise an earlier row of the table.
struct BossPartRow {
  int partType = 0;
  bool onBoss = false;
  int anchor = 0;
  int partRot = 0;
  int spinFrom = 0;
  int spinTo = 0;
  int spin = 0;
  int partHp = 0;
};

// A hit circle along a part's axis; hitRad is r*r + r*r.
struct AxisCircle {
  int circleDist = 0;
  int hitRad = 0;
};

// Row of bossPartData, index = partType.
struct BossPartKind {
  int tipLength = 0;
  std::vector<AxisCircle> hitCircles;
};

// One turret, riding on the tip of part row partRow.
struct TurretRow {
  int turretKind = 0;
  int partRow = 0;
  int fullHp = 0;
  int offTicks = 0;
  int onTicks = 0;
  std::vector<double> turretParams;  // by kind: gun [shotList, bulletType], laser [from, to, speed], rocket [gap, limit]
};

// A body hit circle, offset from the boss centre; hitRad is r*r + r*r.
struct BossCircle {
  int circleDx = 0;
  int circleDy = 0;
  int hitRad = 0;
};

// The seven tables of one boss set.
using BossPath = std::vector<std::vector<BossWaypoint>>;   // list 0: phases 0 and 1; list 1: phase 2
using BossWeps = std::vector<std::vector<BossWeapon>>;     // one list per phase
using BossShots = std::vector<std::vector<ShotRow>>;       // shot lists by index
using BossParts = std::vector<BossPartRow>;
using BossTurs = std::vector<TurretRow>;
using BossCols = std::vector<BossCircle>;
