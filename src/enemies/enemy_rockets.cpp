// Enemy homing rockets: straight out of the launcher, then homing on the ship for a fixed
// window. Letting one come close without being hit throws it off for good (a dodge).
#include <cmath>

#include "shell/game_root.hpp"

namespace {

constexpr int kHomingStart = 15;  // the age at which homing begins...
constexpr int kHomingAge = 21;    // ...jumps to this
constexpr int kHomingEnd = 300;   // above this age a rocket flies straight
constexpr double kHitRange = 10;
constexpr double kHomingSpeed = 5;

}  // namespace

void GameRoot::heavyShipHit() { takeShipHit(60); }

void GameRoot::takeShipHit(int recoveryTicks) {
  if (shipInvulnerable) return;
  hitDelay = recoveryTicks;
  playerHealth -= 10;
  playerAdd += 50;
  if (playerHealth < 20) hudMessage("Shield Low", 0xFF0066);
  scoreMult /= 2;
  if (scoreMult < 1.3) scoreMult = 1.03293;
  hudParts.fastFlash->gotoAndPlay(2);
  fxSpawn.push_back(effectAt(EffectKind::phit, player ? player->x : 0, player ? player->y : 0));
}

void GameRoot::launchEnemyRocket(double x, double y, double rotation, double velX, double velY) {
  const double f = slowMoRunning() ? slowFactor : 1;
  EnemyRocket r;
  r.clip = pf.library.create("eRocket_1");
  r.clip->x = x;
  r.clip->y = y;
  r.clip->setRotation(rotation);
  if (eBulletClip) eBulletClip->addChild(r.clip);
  r.velX = velX * f;
  r.velY = velY * f;
  eRockets.push_back(std::move(r));
}

void GameRoot::move_eRockets() {
  const double dodge = cardRocket ? 100 : 50;
  const bool slow = slowMoRunning();
  const double turn = slow ? 3 * slowFactor : 3;
  const bool strike = addActive && addType == addStrike;
  const bool shield = addActive && addType == addShield;
  // The trail stays off after a slow motion until another special has ended.
  const bool trail = extraFx && !addActive && addType != addSlowMo;
  const double sx = player ? player->x : 0;
  const double sy = player ? player->y : 0;
  auto& rnd = pf.random;

  const int n = static_cast<int>(eRockets.size());
  for (int i = 0; i < n; ++i) {
    EnemyRocket& r = eRockets[static_cast<std::size_t>(i)];
    if (strike || !r.clip) {
      eRockets_Splice.push_back(i);
      continue;
    }
    plat::Clip& clip = *r.clip;

    if (r.homing && trail && ++r.tailTicks > 2) {
      r.tailTicks = 0;
      const double jx = rnd.spread(4);
      const double jy = rnd.spread(4);
      const double scale = 1 + 0.5 * rnd.next();
      fxSpawn.push_back(effectAt(EffectKind::etail, clip.x + jx, clip.y + jy, scale));
    }

    clip.x += r.velX;
    clip.y += r.velY;

    if (++r.age == kHomingStart) {
      r.age = kHomingAge;
      r.homing = true;
    }
    if (r.age > kHomingEnd) {
      r.homing = false;
      clip.gotoAndStop(1);
    }

    const double d = std::hypot(clip.x - sx, clip.y - sy);
    if (d <= kHitRange) {
      if (shield) {
        hudParts.purpleFlash->gotoAndPlay(2);
      } else if (hitDelay <= 1) {
        heavyShipHit();
        fxSpawn.push_back(effectAt(EffectKind::boom1, clip.x, clip.y, 0.3));
        eRockets_Splice.push_back(i);
      }
      continue;
    }

    if (r.homing) {
      if (d <= dodge) {
        r.homing = false;
        clip.gotoAndStop(1);
        playerTension += 305;
        soundsList.emplace_back("rocketoff");
        continue;
      }
      // a: nose to tail; b: ship to rocket. Bringing a toward b points the nose at the ship.
      double a = (clip.rotation() + 90) * degToRad;
      double b = std::atan2(clip.y - sy, clip.x - sx);
      if (a < 0) a += 6;
      if (b < 0) b += 6;
      double rot = clip.rotation();
      if (a < 1.5 && b > 4.5) rot -= turn;
      else if (b < 1.5 && a > 4.5) rot += turn;
      else if (a < b) rot += turn;
      else rot -= turn;
      clip.setRotation(rot);
      const double a2 = (clip.rotation() + 90) * degToRad;
      const double speed = slow ? kHomingSpeed * slowFactor : kHomingSpeed;
      r.velX = -std::cos(a2) * speed;
      r.velY = -std::sin(a2) * speed;
      continue;
    }

    if (clip.x > 610 || clip.x < -110 || clip.y > 710 || clip.y < -110) eRockets_Splice.push_back(i);
  }

  for (int idx : eRockets_Splice) {
    const int at = idx - eRocketsOff;
    if (at < 0 || at >= static_cast<int>(eRockets.size())) continue;
    auto it = eRockets.begin() + at;
    if (it->clip) it->clip->removeFromParent();
    eRockets.erase(it);
    ++eRocketsOff;
  }
  eRockets_Splice.clear();
  eRocketsOff = 0;
}
