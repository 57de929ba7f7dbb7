// The four projectile primary weapons: Shuriken (fireLarge), Classic, Wave and Curved.
// Each pass fires (when the shared rule allows), moves every bullet, hits and removes the
// spent ones. They run before the enemy side in the step, so they hit what stood there at the
// end of the previous tick.
#include <algorithm>
#include <cmath>
#include <string>

#include "shell/game_root.hpp"
#include "shell/sweep.hpp"

namespace {

// Clip names, thresholds and colours exist for shop levels 1..5 only.
int clampLevel(int level) { return std::clamp(level, 1, 5); }

// The bullet is tested at its position cut to whole units.
int cut(double v) { return toInt(v); }

bool within(double bx, double by, double tx, double ty, double threshold) {
  const double dx = tx - bx, dy = ty - by;
  return 2 * (dx * dx + dy * dy) <= threshold;
}

}  // namespace

bool GameRoot::primaryShotLeaves() {
  wTimer += 1;
  const int rate = std::clamp(wRate, 1, 10);
  if (wTimer < pWep->rateTicks[static_cast<std::size_t>(rate)]) return false;
  // Ready: the timer restarts whether or not a shot leaves.
  wTimer = 0;
  if (!autoFire && !mouseD) return false;
  if (weaponsOff) return false;
  // A weapon-disabling turret holds the trigger too.
  if (!allowWeps) return false;
  return true;
}

int GameRoot::primaryDamage(int weapon) const {
  const int level = weaponLevel;
  const auto spread = static_cast<std::size_t>(std::clamp(wSpread, 1, 10));
  switch (weapon) {
    case wepShuriken:
      return 100 + (level == 1 ? 50 : 0) + (level == 5 ? 20 : 0) + (cardPrimaryDamage ? 20 : 0);
    case wepClassic:
      // The bonus follows the level being played, not the weapon's shop level.
      return 50 + (currentLevel == 1 ? 30 : 0) + (cardPrimaryDamage ? 10 : 0);
    case wepWave:
      return 120 + toInt(5 * pWep->waveStep[spread]) + (cardPrimaryDamage ? 22 : 0);
    case wepCurved:
      return 145 + (cardPrimaryDamage ? 23 : 0);
    default:
      return 0;
  }
}

void GameRoot::fireLarge() {
  if (primaryShotLeaves() && player && pBulletClip) {
    const int level = clampLevel(weaponLevel);
    const int n = wSpread >= 2 * level ? 2 * level : 2 * level - 1;
    waveDir = waveDir > 360 ? 0 : waveDir + 10;
    PlayerBullet b;
    b.clip = pf.library.create("bullet_1_" + std::to_string(n));
    b.velY = pWep->bulletSpeed[static_cast<std::size_t>(std::clamp(wSpeed, 1, 10))];
    b.hitsLeft = wSpread / 2;
    b.clip->x = player->x;
    b.clip->y = player->y - b.hitsLeft;
    b.clip->setRotation(waveDir);
    pBulletClip->addChild(b.clip);
    pBullets.push_back(std::move(b));
    soundsList.emplace_back("pgun");
  }
  movePrimaryBullets(wepShuriken);
}

void GameRoot::fireClassic() {
  if (primaryShotLeaves() && player && pBulletClip) {
    const std::string name = "bullet_2_" + std::to_string(clampLevel(weaponLevel));
    const double speed = pWep->bulletSpeed[static_cast<std::size_t>(std::clamp(wSpeed, 1, 10))];
    for (const ClassicBullet& cb : pWep->spreadPattern[static_cast<std::size_t>(std::clamp(wSpread, 1, 10))]) {
      PlayerBullet b;
      b.clip = pf.library.create(name);
      b.velX = cb.dirX * speed;
      b.velY = cb.dirY * speed;
      b.clip->x = player->x + cb.muzzleDx;
      b.clip->y = player->y - 15;
      b.clip->setRotation(cb.bulletRot);
      pBulletClip->addChild(b.clip);
      pBullets.push_back(std::move(b));
    }
    soundsList.emplace_back("pgun");
  }
  movePrimaryBullets(wepClassic);
}

void GameRoot::fireWave() {
  if (primaryShotLeaves() && player && pBulletClip) {
    waveDir = waveDir == -1 ? 1 : -1;
    PlayerBullet b;
    b.clip = pf.library.create("bullet_3_" + std::to_string(clampLevel(weaponLevel)));
    b.velY = pWep->bulletSpeed[static_cast<std::size_t>(std::clamp(wSpeed, 1, 10))];
    b.side = waveDir;
    b.phase = -60.1;
    b.clip->x = player->x + 5;
    b.clip->y = player->y - 10;
    pBulletClip->addChild(b.clip);
    pBullets.push_back(std::move(b));
    soundsList.emplace_back("pgun");
  }
  movePrimaryBullets(wepWave);
}

void GameRoot::fireCurved() {
  // The drift follows the ship's sideways steps and always swings back toward 0, so the
  // stream bends with the ship and never flies quite straight.
  curve += weaponX * pWep->curveFactor[static_cast<std::size_t>(std::clamp(wSpread, 1, 10))] * 0.1;
  curve += curve > 0 ? -0.4 : 0.4;
  curve = std::clamp(curve, -12.0, 12.0);

  if (primaryShotLeaves() && player && pBulletClip) {
    const std::string name = "bullet_4_" + std::to_string(clampLevel(weaponLevel));
    const double speed = pWep->bulletSpeed[static_cast<std::size_t>(std::clamp(wSpeed, 1, 10))];
    for (double dx : {15.0, -15.0}) {
      PlayerBullet b;
      b.clip = pf.library.create(name);
      b.velY = speed;
      b.clip->x = player->x + dx;
      b.clip->y = player->y - 5;
      pBulletClip->addChild(b.clip);
      pBullets.push_back(std::move(b));
    }
    soundsList.emplace_back("pgun");
  }
  movePrimaryBullets(wepCurved);
}

void GameRoot::movePrimaryBullets(int weapon) {
  const auto spread = static_cast<std::size_t>(std::clamp(wSpread, 1, 10));
  const double waveWidth = pWep->waveWidth[spread];
  const double waveStep = pWep->waveStep[spread];
  const double rise = weaponY < 0 ? weaponY : 0;  // bullets take the ship's upward step only
  const int damage = primaryDamage(weapon);
  const int level = clampLevel(weaponLevel);

  // Thresholds against small and large enemies.
  double smallRad = lBullet_Rad_1, largeRad = lBullet_Rad_1_1;
  if (weapon == wepShuriken) {
    const int small[] = {lBullet_Rad_1, lBullet_Rad_2, lBullet_Rad_3, lBullet_Rad_4, lBullet_Rad_5};
    const int large[] = {lBullet_Rad_1_1, lBullet_Rad_2_1, lBullet_Rad_3_1, lBullet_Rad_4_1, lBullet_Rad_5_1};
    smallRad = small[level - 1];
    largeRad = large[level - 1];
  } else if (weapon == wepClassic) {
    smallRad = lBullet_Rad_3;
    largeRad = lBullet_Rad_3_1;
  }

  enemyProbes_.clear();
  for (const Enemy& e : enemies) {
    EnemyProbe ep;
    if (e.clip) {
      const int row = e.typeRow;
      const bool large = row >= 0 && static_cast<std::size_t>(row) < enemyData.size() &&
                         enemyData[static_cast<std::size_t>(row)].bulletType != 0;
      ep = EnemyProbe{e.clip->x, e.clip->y, large ? largeRad : smallRad};
    }
    enemyProbes_.push_back(ep);
  }

  const EnemyProbe* const probes = enemyProbes_.data();
  const std::size_t probeCount = enemyProbes_.size();

  const bool bossTargets = bossMode && bossReady;
  const int hitFlags = kHitShow | kHitPrimary | kHitPayBonus;

  for (std::size_t i = 0; i < pBullets.size(); ++i) {
    PlayerBullet& b = pBullets[i];
    plat::Clip& c = *b.clip;
    c.y += b.velY + rise;
    switch (weapon) {
      case wepShuriken: c.setRotation(c.rotation() + 2 * b.velY); break;
      case wepClassic: c.x += b.velX; break;
      case wepWave:
        c.x += b.side * std::sin(b.phase) * waveWidth;
        b.phase += waveStep;
        break;
      case wepCurved: c.x += curve; break;
      default: break;
    }
    if (c.y < -20) {
      pBullets_Splice.push_back(static_cast<int>(i));
      continue;
    }

    const int bxi = cut(c.x), byi = cut(c.y);
    const double bx = bxi, by = byi;
    // Returns true when this hit spends the bullet.
    auto spend = [&]() {
      if (weapon != wepShuriken) return true;
      b.hitsLeft -= 1;
      return b.hitsLeft <= 0;
    };
    bool spent = false;

    if (bossTargets) {
      for (std::size_t t = 0; t < turs.size() && !spent; ++t) {
        const Turret& tu = turs[t];
        if (!tu.clip || tu.health <= 0) continue;
        if (!within(bx, by, tu.clip->x, tu.clip->y, bossTurret_Rad)) continue;
        applyHit(HitOn::turret, static_cast<int>(t), damage, hitFlags);
        spent = spend();
      }
      // The boss is checked once per bullet: a Shuriken that takes it below 0 on one circle
      // still hits its other circles.
      if (!spent && bossHealth > 0 && theBoss) {
        const double ox = theBoss->x, oy = theBoss->y;
        for (std::size_t k = 0; k < bossCols.size() && !spent; ++k) {
          const BossCircle& bc = bossCols[k];
          if (!within(bx, by, ox + bc.circleDx, oy + bc.circleDy, bc.hitRad)) continue;
          applyHit(HitOn::bossCircle, static_cast<int>(k), damage, hitFlags);
          spent = spend();
        }
      }
      for (std::size_t k = 0; k < partCols.size() && !spent; ++k) {
        const PartCircle& pc = partCols[k];
        if (!within(bx, by, pc.posX, pc.posY, pc.hitRad)) continue;
        applyHit(HitOn::part, pc.partIndex, damage, hitFlags);
        spent = spend();
      }
    }

    for (std::size_t k = 0; k < probeCount && !spent; ++k) {
      const EnemyProbe& ep = probes[k];
      const double dx = ep.x - bx;
      if (2 * dx * dx > ep.threshold) continue;
      const double dy = ep.y - by;
      if (2 * (dx * dx + dy * dy) > ep.threshold) continue;
      applyHit(HitOn::enemy, static_cast<int>(k), damage, hitFlags);
      spent = spend();
    }

    if (spent) pBullets_Splice.push_back(static_cast<int>(i));
  }

  if (pBullets_Splice.empty()) return;
  // Indices are queued in ascending order; drop those entries and their clips in one sweep.
  sweepOut(pBullets, pBullets_Splice, pBulletClip.get(), false);
  pBullets_Splice.clear();
  pBulletsOff = 0;
}
