#pragma once
// The stop every ability enemy makes at the end of the first segment of its path.
#include <algorithm>
#include <cmath>

#include "enemies/enemy_types.hpp"

namespace ability {

inline constexpr int kHolding = 9999;  // holdTicks while still approaching

struct HoldStep {
  bool halted = false;   // this pass stopped the enemy
  bool counted = false;  // this pass raised holdTicks
};

// Halts the enemy when its first segment runs out, holds it `hold` passes, then lets the path
// step of the same pass take up segment 1. The counters run every pass, slow motion or not.
inline HoldStep holdStep(Enemy& e, int& holdTicks, int hold) {
  HoldStep r;
  if (e.segment != 0) return r;
  if (e.segmentTicks > e.segmentLength) {
    holdTicks = 0;
    e.segmentLength = 9999;
    e.segmentTicks = 0;
    e.velX = 0;
    e.velY = 0;
    if (e.clip) {
      e.clip->setRotation(180);
      e.clip->x = std::floor(e.clip->x);
      e.clip->y = std::floor(e.clip->y);
    }
    r.halted = true;
  }
  if (holdTicks < hold) {
    ++holdTicks;
    r.counted = true;
  } else if (holdTicks == hold) {
    holdTicks = hold + 1;
    e.segmentLength = 0;
    e.segmentTicks = 99;
  }
  return r;
}

// Per-grade value; grades outside 1..3 (a hand-made table) take the nearest grade.
template <class T, std::size_t N>
inline T byGrade(const T (&v)[N], int grade) {
  return v[static_cast<std::size_t>(std::clamp(grade, 1, static_cast<int>(N)) - 1)];
}

}  // namespace ability
