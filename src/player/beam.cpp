// The Beams: two instant beams straight up that strike the nearest target above the ship in a
// narrow column. They run late in the step, after the ship and the enemy side have moved, so
// they hit what stands there this tick.
#include <algorithm>
#include <cstdint>

#include "shell/game_root.hpp"

namespace {

struct BeamColours {
  std::uint32_t core, glow;
};
constexpr BeamColours kBeamColours[5] = {
    {0xFF3333, 0xFFE6E6}, {0x33FF33, 0xE6FFE6}, {0x3333FF, 0xE6E6FF},
    {0xFF6600, 0xFFFF00}, {0x7DDFF8, 0x6CCFF7},
};

}  // namespace

void GameRoot::fireFlame() {
  // Cleared every pass, so the beams vanish in the first tick the weapon stops.
  if (pBulletClip) pBulletClip->graphics().clear();

  int damage = (wRate + wSpeed + wSpread) * 4 + 30;
  if (cardPrimaryDamage) damage = toInt(damage * 1.25);

  if (!primaryShotLeaves() || !player) return;

  const double shipX = player->x, shipY = player->y;
  const int sx = toInt(shipX);
  int best = 0;
  HitOn on = HitOn::enemy;
  int target = -1;
  // Nearest above the ship wins; on equal heights the one examined first keeps it.
  auto consider = [&](double px, double py, HitOn kind, int index) {
    const int cx = toInt(px), cy = toInt(py);
    if (cy < shipY - 10 && cx > sx - 25 && cx < sx + 25 && cy > best) {
      best = cy;
      on = kind;
      target = index;
    }
  };

  if (bossMode && bossReady) {
    for (std::size_t t = 0; t < turs.size(); ++t) {
      const Turret& tu = turs[t];
      if (tu.clip && tu.health > 0) consider(tu.clip->x, tu.clip->y, HitOn::turret, static_cast<int>(t));
    }
    if (bossHealth > 0 && theBoss) {
      for (std::size_t k = 0; k < bossCols.size(); ++k) {
        const BossCircle& bc = bossCols[k];
        consider(theBoss->x + bc.circleDx, theBoss->y + bc.circleDy, HitOn::bossCircle, static_cast<int>(k));
      }
    }
    for (const PartCircle& pc : partCols) consider(pc.posX, pc.posY, HitOn::part, pc.partIndex);
  }
  for (std::size_t k = 0; k < enemies.size(); ++k) {
    const Enemy& e = enemies[k];
    if (e.clip) consider(e.clip->x, e.clip->y, HitOn::enemy, static_cast<int>(k));
  }

  if (target >= 0) applyHit(on, target, damage, kHitShow | kHitPrimary | kHitPayBonus);

  if (!pBulletClip) return;
  const double a1 = 0.4 + 0.4 * pf.random.next();
  const double a2 = 0.1 + 0.3 * pf.random.next();
  const double w = wSpread / 2.0;
  const BeamColours& col = kBeamColours[std::clamp(weaponLevel, 1, 5) - 1];
  plat::Graphics& g = pBulletClip->graphics();
  for (double x : {shipX - 5, shipX + 5}) {
    g.lineStyle(2 + w, col.core, a1);
    g.moveTo(x, shipY);
    g.lineTo(x, best);
    g.lineStyle(8 + w, col.glow, a2);
    g.moveTo(x, shipY);
    g.lineTo(x, best);
  }
}
