#pragma once
// Generated enemy shot patterns: enemyShots[(a * 8 + w) * 9 + n] is one fan or ring.
#include <vector>

struct BulletDir {
  double dirX = 0;    // cos of the angle, floored to hundredths
  double dirY = 0;    // sin of the angle, floored to hundredths
  int bulletRot = 0;  // whole degrees + 90; may exceed 360
};

using ShotPattern = std::vector<BulletDir>;
