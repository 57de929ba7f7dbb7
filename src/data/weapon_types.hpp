#pragma once
// The primary weapon stat tables.
#include <array>
#include <vector>

// One bullet of a Classic shot.
struct ClassicBullet {
  double dirX = 0;
  double dirY = -1;
  double bulletRot = 0;  // degrees
  double muzzleDx = 0;   // x offset from the ship's centre
};

// One weapon's table. Every row is indexed by a stat level 1..10; index 0 is a placeholder no
// level reaches. Rows a weapon does not use stay zero (the Shuriken's spread acts through its
// hit count, the Beams use only rateTicks).
struct WeaponStats {
  using Row = std::array<double, 11>;
  Row rateTicks{};      // ticks between shots, by wRate
  Row bulletSpeed{};    // units per tick, by wSpeed (Classic: factor on its unit directions)
  Row waveStep{};       // Wave, by wSpread
  Row waveWidth{};      // Wave, by wSpread
  Row curveFactor{};    // Curved, by wSpread
  std::array<std::vector<ClassicBullet>, 11> spreadPattern{};  // Classic, by wSpread
};
