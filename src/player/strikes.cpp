// The five ship strikes. Ships 1, 4 and 5 act on their targets directly each working tick;
// ships 2 and 3 launch projectiles into bombBullets that outlive the special. No strike hit
// pays score, multiplier, tension or adrenaline: the enemy side pays for the kills it removes.
#include <cmath>
#include <numbers>

#include "shell/game_root.hpp"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBigEnemy = 4000;
constexpr double kHoleX = 250, kHoleY = 200;

bool within(double dx, double dy, double threshold) { return 2 * (dx * dx + dy * dy) <= threshold; }

// Strictly between lo and hi once truncated, as the beam's band is tested.
bool inBand(double x, double centre, double half) {
  const double t = std::trunc(x);
  return t > centre - half && t < centre + half;
}

}  // namespace

bool GameRoot::strikeBossFight() const { return bossMode && bossReady; }

void GameRoot::strikeDrain(int enemyIndex, double damage, int hitFlags) {
  if (enemyIndex < 0 || enemyIndex >= static_cast<int>(enemies.size())) return;
  Enemy& e = enemies[static_cast<std::size_t>(enemyIndex)];
  // The shared routine counts a kill for any hit that empties an enemy; these hits must not.
  const bool counted = e.killCounted;
  e.killCounted = true;
  applyHit(HitOn::enemy, enemyIndex, damage, hitFlags);
  enemies[static_cast<std::size_t>(enemyIndex)].killCounted = counted;
}

void GameRoot::spliceBombBullets() {
  for (int idx : bombBullets_Splice) {
    const int at = idx - bombBulletsOff;
    if (at < 0 || at >= static_cast<int>(bombBullets.size())) continue;
    if (auto& c = bombBullets[static_cast<std::size_t>(at)].clip) c->removeFromParent();
    bombBullets.erase(bombBullets.begin() + at);
    ++bombBulletsOff;
  }
  bombBullets_Splice.clear();
  bombBulletsOff = 0;
}

// ---------------------------------------------------------------------------------------
// Ship 1: a vertical beam through the ship's column, above and below it.

void GameRoot::bombBeam() {
  ++allyTicks;
  if (!player) return;
  if (addClip) {
    addClip->x = player->x;
    addClip->y = player->y - 30;
  }
  const double X = std::trunc(player->x);
  if (strikeBossFight()) {
    for (int i = 0; i < static_cast<int>(turs.size()); ++i) {
      const Turret& t = turs[static_cast<std::size_t>(i)];
      if (t.clip && t.health > 0 && inBand(t.clip->x, X, 50)) applyHit(HitOn::turret, i, 40, kHitShow);
    }
    if (bossHealth > 0 && theBoss && inBand(theBoss->x, X, 100))
      applyHit(HitOn::bossCircle, 0, 8 + 8 * currentLevel, kHitShow);
    for (const PartCircle& pc : partCols) {
      if (inBand(pc.posX, X, 50)) applyHit(HitOn::part, pc.partIndex, 40, kHitShow);
    }
  }
  for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
    const Enemy& e = enemies[static_cast<std::size_t>(i)];
    if (!e.clip || !inBand(e.clip->x, X, 50)) continue;
    applyHit(HitOn::enemy, i, e.health <= kBigEnemy ? e.health : 250, 0);
  }
}

// ---------------------------------------------------------------------------------------
// Ship 2: allies at the bottom sweep piercing shots up the field.

void GameRoot::bombAllies() {
  const int t = ++allyTicks;
  if (t < 20) return;
  if (t >= 120) {
    allyTicks = 180;
    return;
  }
  // allyTicks3 and allyTicks4 are the two fans' angles; they swing between 60 and 130.
  if (allyTicks3 > 130) {
    allyDir = -2;
    allyTicks3 = 130;
    allyTicks4 = 60;
  } else if (allyTicks3 < 60) {
    allyDir = 2;
    allyTicks4 = 130;
    allyTicks3 = 60;
  }
  allyTicks4 -= allyDir;
  allyTicks3 += allyDir;
  const bool volley = ++allyTicks2 > 2;
  if (addClip) {
    // The drawn allies turn to the angles their shots take.
    addClip->props["allyA"] = allyTicks3;
    addClip->props["allyB"] = allyTicks4;
    addClip->props["allyVolley"] = volley ? 1 : 0;
  }
  if (!volley) return;
  allyTicks2 = 0;

  const double a = allyTicks3 * degToRad, b = allyTicks4 * degToRad;
  const double v1x = 10 * std::cos(a), v1y = -10 * std::sin(a);
  const double v2x = 10 * std::cos(b), v2y = -10 * std::sin(b);
  struct Muzzle { double x; bool first; };
  static constexpr Muzzle kMuzzles[] = {{166, true}, {207, true}, {290, false}, {331, false}};
  for (const Muzzle& m : kMuzzles) {
    StrikeShot s;
    s.clip = pf.library.create("bullet_4_3");
    s.clip->alpha = 0.5;
    s.clip->x = m.x;
    s.clip->y = 555;
    s.velX = m.first ? v1x : v2x;
    s.velY = m.first ? v1y : v2y;
    if (wingClip) wingClip->addChild(s.clip);
    bombBullets.push_back(std::move(s));
  }
  soundsList.emplace_back("mother");
}

void GameRoot::bombAlliesBullets() {
  const bool fight = strikeBossFight();
  for (int i = 0; i < static_cast<int>(bombBullets.size()); ++i) {
    StrikeShot& s = bombBullets[static_cast<std::size_t>(i)];
    if (!s.clip || s.clip->y < -20) {
      bombBullets_Splice.push_back(i);
      continue;
    }
    s.clip->x += s.velX;
    s.clip->y += s.velY;
    const double x = std::trunc(s.clip->x), y = std::trunc(s.clip->y);

    bool spent = false;
    if (fight) {
      for (int k = 0; k < static_cast<int>(turs.size()) && !spent; ++k) {
        const Turret& t = turs[static_cast<std::size_t>(k)];
        if (!t.clip || t.health <= 0) continue;
        if (within(x - t.clip->x, y - t.clip->y, bossTurret_Rad)) {
          applyHit(HitOn::turret, k, 4, kHitShow);
          spent = true;
        }
      }
      if (!spent && bossHealth > 0 && theBoss) {
        for (const BossCircle& c : *bossCols) {
          if (within(x - (theBoss->x + c.circleDx), y - (theBoss->y + c.circleDy), c.hitRad)) {
            applyHit(HitOn::bossCircle, 0, 8 + 25 * currentLevel, kHitShow);
            spent = true;
            break;
          }
        }
      }
      if (!spent) {
        for (const PartCircle& pc : partCols) {
          if (within(x - pc.posX, y - pc.posY, pc.hitRad)) {
            applyHit(HitOn::part, pc.partIndex, 4, kHitShow);
            spent = true;
            break;
          }
        }
      }
      if (spent) bombBullets_Splice.push_back(i);
    }
    if (spent) continue;
    // Enemies do not stop the shot: it pierces on, hitting at most one enemy a pass.
    for (int k = 0; k < static_cast<int>(enemies.size()); ++k) {
      const Enemy& e = enemies[static_cast<std::size_t>(k)];
      if (!e.clip) continue;
      const bool large = e.typeRow >= 0 && e.typeRow < static_cast<int>(enemyData.size()) &&
                         enemyData[static_cast<std::size_t>(e.typeRow)].bulletType != 0;
      if (within(x - e.clip->x, y - e.clip->y, large ? lBullet_Rad_3_1 : lBullet_Rad_3)) {
        applyHit(HitOn::enemy, k, 200, kHitShow);
        break;
      }
    }
  }
  spliceBombBullets();
}

// ---------------------------------------------------------------------------------------
// Ship 3: homing missiles from both sides, at the enemies or at the boss rig in turn.

void GameRoot::bombRockets() {
  const int t = ++allyTicks;
  if (t < 20 || t > 150) return;
  ++allyTicks2;
  if (allyTicks2 < 2) return;

  int target = 999;
  if (strikeBossFight()) {
    allyDir = allyDir == -100 ? 600 : -100;
    if (!parts.empty()) {
      if (allyTicks4 >= static_cast<int>(parts.size())) {
        allyTicks4 = 0;
      } else {
        target = allyTicks4;
        ++allyTicks4;
      }
    }
  } else if (enemies.size() >= 2) {
    allyDir = allyDir == -100 ? 600 : -100;
    // Runs one past the last enemy: that missile has no target and fades.
    if (allyTicks4 >= static_cast<int>(enemies.size())) allyTicks4 = 0;
    else ++allyTicks4;
    target = allyTicks4;
  } else {
    return;  // keeps counting, so one leaves as soon as a second enemy shows
  }
  allyTicks2 = 0;

  StrikeShot s;
  s.clip = pf.library.create("bombRocket_1");
  s.clip->x = allyDir;
  s.clip->y = 600 - 4 * t;
  s.clip->setRotation(s.clip->x < 200 ? 90 : -90);
  s.target = target;
  if (wingClip) wingClip->addChild(s.clip);
  bombBullets.push_back(std::move(s));
  soundsList.emplace_back("rocket");
}

void GameRoot::bombRocketsBullets() {
  const bool fight = strikeBossFight();
  auto& rnd = pf.random;
  for (int i = 0; i < static_cast<int>(bombBullets.size()); ++i) {
    StrikeShot& s = bombBullets[static_cast<std::size_t>(i)];
    if (!s.clip) {
      bombBullets_Splice.push_back(i);
      continue;
    }
    auto& m = *s.clip;
    const bool onBody = fight && s.target == 999;
    bool gone;
    if (fight) {
      gone = onBody ? (bossHealth < 0 || !theBoss)
                    : s.target < 0 || s.target >= static_cast<int>(parts.size()) ||
                          parts[static_cast<std::size_t>(s.target)].health <= 0;
    } else {
      gone = s.target < 0 || s.target >= static_cast<int>(enemies.size()) ||
             !enemies[static_cast<std::size_t>(s.target)].clip;
    }
    if (gone) {
      m.alpha -= 0.01;
      m.x += s.velX;
      m.y += s.velY;
      // Eighty ticks of fading; the small margin absorbs the sum's rounding.
      if (m.alpha <= 0.2 + 1e-9) bombBullets_Splice.push_back(i);
      continue;
    }

    double u1 = rnd.next(), u2 = rnd.next();
    const double tailX = m.x + 8 * u1 - 8 * u2;
    u1 = rnd.next();
    u2 = rnd.next();
    const double tailY = m.y + 8 * u1 - 8 * u2;
    const double tailScale = 1 + 0.5 * rnd.next();
    fxSpawn.push_back(effectAt(EffectKind::ptail, tailX, tailY, tailScale));

    m.x += s.velX;
    m.y += s.velY;
    // A missile that has not homed yet has no heading: it keeps its launch facing.
    if (s.velX != 0 || s.velY != 0) m.setRotation(90 + std::atan2(s.velY, s.velX) * radToDeg);

    double aimX, aimY;
    if (onBody) {
      aimX = theBoss->x;
      aimY = theBoss->y;
    } else if (fight) {
      const BossPart& p = parts[static_cast<std::size_t>(s.target)];
      aimX = p.tipX;
      aimY = p.tipY;
    } else {
      const Enemy& e = enemies[static_cast<std::size_t>(s.target)];
      aimX = e.clip->x;
      aimY = e.clip->y;
    }
    const double dx = std::trunc(aimX - m.x), dy = std::trunc(aimY - m.y);
    const double d = std::trunc(std::sqrt(dx * dx + dy * dy));
    if (d > 0) {
      s.velX = dx / d * 15;
      s.velY = dy / d * 15;
    }
    if (d > (onBody ? 41 : 31)) continue;

    EffectRequest boom = effectAt(EffectKind::boom1, m.x, m.y, 0.7);
    if (onBody) {
      applyHit(HitOn::bossCircle, 0, 80 + 40 * currentLevel, 0);
    } else if (fight) {
      applyHit(HitOn::part, s.target, 250, 0);
    } else {
      const Enemy& e = enemies[static_cast<std::size_t>(s.target)];
      boom.posX = e.clip->x;
      boom.posY = e.clip->y;
      applyHit(HitOn::enemy, s.target, e.health > kBigEnemy ? 650 : 450, kHitShow);
    }
    fxSpawn.push_back(std::move(boom));
    bombBullets_Splice.push_back(i);
  }
  spliceBombBullets();
}

// ---------------------------------------------------------------------------------------
// Ship 4: a spinning fan of long beams around the ship while everything on the field burns.

void GameRoot::bombComet() {
  if (addClip) addClip->graphics().clear();
  const int t = ++allyTicks;
  auto glow = player ? player->getChildByName("glow") : nullptr;
  if (t >= 180) {
    allyTicks = 181;
    if (glow) glow->alpha = 0;
    return;
  }
  if (glow) glow->alpha = 1;
  allyTicks5 += t / 1000.0;
  if (++allyTicks3 > 5) {
    allyTicks3 = 0;
    if (allyTicks2 < 36) ++allyTicks2;
  }
  auto& rnd = pf.random;
  double f = 0.1 * rnd.next();
  f -= 0.1 * rnd.next();

  const int n = allyTicks2;
  if (addClip && player && n > 0) {
    auto& g = addClip->graphics();
    const double px = player->x, py = player->y;
    struct Stroke { double width; std::uint32_t rgb; double alpha; };
    const Stroke strokes[] = {{12, 0x000099, 0.1 + f}, {8, 0x0000DD, 0.2 + f}, {6, 0x0000DD, 0.3 + f}, {4, 0x6666FF, 0.8 + f}};
    for (int k = 0; k < n; ++k) {
      const double a = kPi + 2 * kPi * k / n + allyTicks5;
      const double ox = std::trunc(px + 900 * std::cos(a)), oy = std::trunc(py + 900 * std::sin(a));
      const double ix = std::trunc(px + 20 * std::cos(a + 1.5)), iy = std::trunc(py + 20 * std::sin(a + 1.5));
      for (const Stroke& s : strokes) {
        g.lineStyle(s.width, s.rgb, s.alpha);
        g.moveTo(ix, iy);
        g.lineTo(ox, oy);
      }
    }
  }

  // The burn is the same everywhere, wherever the beams lie.
  if (strikeBossFight()) {
    for (int i = 0; i < static_cast<int>(turs.size()); ++i) {
      const Turret& tu = turs[static_cast<std::size_t>(i)];
      if (tu.clip && tu.health > 0) applyHit(HitOn::turret, i, 3, 0);
    }
    if (bossHealth > 0) applyHit(HitOn::bossCircle, 0, 8 + 4 * currentLevel, 0);
    for (const PartCircle& pc : partCols) applyHit(HitOn::part, pc.partIndex, 3, 0);
  }
  for (int i = 0; i < static_cast<int>(enemies.size()); ++i) strikeDrain(i, 10, 0);
}

// ---------------------------------------------------------------------------------------
// Ship 5: a black hole in the upper field drains everything, pulls in and swallows what comes
// near, and at its end destroys every enemy at once.

void GameRoot::bombBlack() {
  const int t = ++allyTicks;
  if (t <= 150) {
    if (strikeBossFight()) {
      for (int i = 0; i < static_cast<int>(turs.size()); ++i) {
        const Turret& tu = turs[static_cast<std::size_t>(i)];
        if (tu.clip && tu.health > 0) applyHit(HitOn::turret, i, 4, 0);
      }
      if (bossHealth > 0) applyHit(HitOn::bossCircle, 0, 9 + 4 * currentLevel, 0);
      for (const PartCircle& pc : partCols) applyHit(HitOn::part, pc.partIndex, 4, 0);
    }
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
      Enemy& e = enemies[static_cast<std::size_t>(i)];
      if (!e.clip) continue;
      auto& c = *e.clip;
      const double dx = c.x - kHoleX, dy = c.y - kHoleY;
      const double d = std::sqrt(dx * dx + dy * dy);
      strikeDrain(i, 5, 0);
      if (!(d <= 200)) continue;
      if (e.health < kBigEnemy) {
        // Held against its own path: this tick's step is taken back.
        if (d > 0) {
          c.x -= e.velX;
          c.y -= e.velY;
          c.x -= dx / d * 5;
          c.y -= dy / d * 5;
        }
        c.setRotation(c.rotation() + 2);
        c.setWidth(c.width() * 0.995);
        c.setHeight(c.height() * 0.995);
      }
      strikeDrain(i, 1, kHitShow);
      if (d <= 30) {
        const Enemy& now = enemies[static_cast<std::size_t>(i)];
        strikeDrain(i, now.health < kBigEnemy ? now.health : 10, 0);
      }
    }
  } else if (t == 151) {
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i)
      applyHit(HitOn::enemy, i, enemies[static_cast<std::size_t>(i)].health, 0);
  }
}
