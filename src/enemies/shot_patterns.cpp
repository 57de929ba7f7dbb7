// The 4,320 enemy shot patterns, generated once at start-up.
#include <cmath>

#include "shell/game_root.hpp"

namespace {
constexpr int kStarts = 60;  // start angle 6a degrees
constexpr double kWidths[8] = {5, 10, 30, 60, 90, 180, 270, 360};
constexpr int kCounts[9] = {1, 2, 3, 4, 6, 12, 18, 36, 72};
}  // namespace

// Index (a * 8 + w) * 9 + n. A fan stops short of its far edge (the last bullet at
// S + W (N - 1) / N), so only the full ring closes. The floor to hundredths is toward minus
// infinity, which turns cos 270 degrees into -0.01: the bullets rely on it as it is.
void GameRoot::genShots() {
  enemyShots.clear();
  enemyShots.reserve(kStarts * 8 * 9);
  for (int a = 0; a < kStarts; ++a) {
    const double S = 6.0 * a;
    for (double W : kWidths) {
      const double s = S * degToRad;
      const double e = (S + W) * degToRad;
      for (int N : kCounts) {
        ShotPattern pattern;
        pattern.reserve(N);
        for (int k = 0; k < N; ++k) {
          const double A = s + (e - s) * (static_cast<double>(k) / N);
          BulletDir d;
          d.dirX = std::floor(100 * std::cos(A)) / 100;
          d.dirY = std::floor(100 * std::sin(A)) / 100;
          d.bulletRot = static_cast<int>(std::floor(A * radToDeg + 0.5)) + 90;
          pattern.push_back(d);
        }
        enemyShots.push_back(std::move(pattern));
      }
    }
  }
}
