// The Particle Shower, Electric and Targeted wingmen, on the frame of wingmen.cpp.
#include <algorithm>
#include <cmath>

#include "shell/game_root.hpp"

namespace {

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// Every table here has five rows, so an out-of-range level still lands in one: 0 gives row 0 and 7
// gives row 4.
int levelRow(int wingLevel) { return std::clamp(wingLevel, 1, 5) - 1; }

// Screen y grows downward, so flying straight up is -90 degrees to atan2. Adding 90 makes that
// rotation 0.
void faceVelocity(plat::Clip& c, double vx, double vy) { c.setRotation(std::atan2(vy, vx) * kRadToDeg + 90); }

struct ShowerRow {
  // Ticks before a burst, volleys in the burst, and ticks between volleys. At level 1, counting
  // from zero, volleys leave on ticks 85, 91 and so on up to 169, and then the recharge starts
  // over.
  int recharge, volleys, gap;
  double spread;
  // A pair is one shot to each side, so a volley holds twice this many.
  int pairs, damage;
};
constexpr ShowerRow kShower[5] = {
    {80, 15, 6, 9, 2, 25}, {70, 20, 5, 8.5, 3, 25}, {60, 20, 4, 6, 4, 25}, {50, 20, 3, 5, 3, 25}, {40, 20, 2, 5, 3, 30},
};
constexpr int kShowerCommander = 4;

struct ElectricRow {
  // Reach in pixels from the player. A target within the inner radius takes both damages: at level
  // 3, one 80 away takes 12 + 14, one 150 away only 12.
  double outer, inner;
  int outerDamage, innerDamage;
};
constexpr ElectricRow kElectric[5] = {
    {100, 50, 12, 12}, {150, 100, 12, 12}, {200, 100, 12, 14}, {250, 100, 12, 18}, {999, 100, 14, 20},
};
constexpr int kElectricPeriod = 5;
// The Commander card: a fifth more on both rings, as the card promises.
int commanded(int damage, bool card) { return card ? static_cast<int>(std::lround(damage * 1.2)) : damage; }

struct TargetRow {
  int period, damage;
  const char* clip;
};
constexpr TargetRow kTarget[5] = {
    {4, 60, "wingTarg_1"}, {4, 70, "wingTarg_1"}, {3, 70, "wingTarg_1"}, {3, 80, "wingTarg_1"}, {1, 60, "wingTarg_2"},
};
constexpr int kTargetCommander = 15;
constexpr double kZoneAhead = 200, kZoneRadius = 60;
// A target with 16 health is left with 1 by a mark of 15; one with 15 is passed over.
constexpr int kMarkDamage = 15, kMarkBossDamage = 8, kMarkFloor = 16;
// A dart aimed at this index counts as having lost its enemy, whatever the length of the enemy
// list.
constexpr int kGoneEnemy = 999;

enum DartKind { dartEnemy = 0, dartTurret = 1, dartBossCircle = 2, dartPart = 3 };

}  // namespace

// ---------------------------------------------------------------------------------------
// Particle Shower

void GameRoot::wingRay() {
  // Three counters run the burst: wingTimer holds the recharge and stays past it while firing,
  // wingTimer3 times the gap, and wingTimer2 counts volleys. None moves while the gate is closed,
  // yet shots already flying are still moved below.
  const ShowerRow& row = kShower[levelRow(wingLevel)];
  if (wingGateOpen() && wingClip) {
    ++wingTimer;
    if (wingTimer >= row.recharge) {
      ++wingTimer3;
      if (wingTimer3 >= row.gap) {
        wingTimer3 = 0;
        ++wingTimer2;
        const double volley = wingTimer2;
        for (int k = 0; k < row.pairs; ++k) {
          // Each volley of a burst spreads a little wider than the last.
          const double s = static_cast<double>(k) / row.pairs * row.spread + 0.2 * volley;
          for (const double side : {-1.0, 1.0}) {
            WingShot p;
            p.clip = pf.library.create("wingRay_1");
            p.clip->x = player->x + side * 32;
            p.clip->y = player->y + 3;
            // Level 1 has two pairs and spread 9, so its first volley drifts sideways at 0.2 and
            // 4.7, and its fifteenth at 3 and 7.5.
            p.velX = side * s;
            // Positive is downward: shots drop behind the player first, then the steps below turn
            // them upward.
            p.velY = 15;
            wingClip->addChild(p.clip);
            pRockets.push_back(std::move(p));
          }
        }
      }
      if (wingTimer2 >= row.volleys) {
        // Both resets are needed: a leftover volley count would cut the next burst short, and a
        // leftover wingTimer would skip its recharge.
        wingTimer2 = 0;
        wingTimer = 0;
      }
    }
  }

  const double damage = row.damage + (cardWingDamage ? kShowerCommander : 0);
  gatherWingProbes();
  // Finished shots are only noted by index here and removed after the loop, so the indices stay
  // valid. The continue keeps a shot past the top edge from being listed twice.
  for (std::size_t i = 0; i < pRockets.size(); ++i) {
    WingShot& p = pRockets[i];
    plat::Clip& c = *p.clip;
    if (c.y <= -20) {
      pRockets_Splice.push_back(static_cast<int>(i));
      continue;
    }
    c.y += p.velY + weaponY;
    c.x += p.velX;
    // From 15 in steps of 2, the speed reaches -21 after 18 ticks. From then on the climb gains
    // only 0.2 a tick, the sideways drift dies away and the shot keeps its last heading.
    if (p.velY > -20) {
      p.velY -= 2;
      faceVelocity(c, p.velX, p.velY);
    } else {
      p.velY -= 0.2;
      p.velX *= 0.9;
    }
    if (wingSweep(c.x, c.y, damage, lBullet_Rad_1_1, lBullet_Rad_1_1, false)) {
      pRockets_Splice.push_back(static_cast<int>(i));
    }
  }
  removeWingShots();
}

// ---------------------------------------------------------------------------------------
// Electric

void GameRoot::wingElectric() {
  // With the gate closed nothing here advances, so the pulse timer resumes where it stopped.
  if (!wingGateOpen()) return;
  const int lvl = levelRow(wingLevel);
  const ElectricRow& row = kElectric[lvl];
  if (plat::ClipPtr ring = wings ? wings->getChildByName("ballout2") : nullptr) {
    if (lvl == 4) {
      // The whole field is in reach: the ring would only clutter it.
      ring->x = 0;
      ring->y = -2500;
    } else {
      // The ring is placed by its top left corner, so moving it back by one radius centres it on
      // the wingmen's clip.
      ring->setWidth(row.outer * 2);
      ring->setHeight(row.outer * 2);
      ring->x = -row.outer;
      ring->y = -row.outer;
    }
  }
  int hits = 0;
  if (++wingTimer >= kElectricPeriod) {
    wingTimer = 0;
    // On ticks without a pulse hits stays 0, so wingCount goes back to 2; it stays 0 only on a
    // tick whose pulse hit three or more targets.
    hits = electricPulse();
  }
  // Fewer arcs get more bolts each.
  if (hits < 3) wingCount = 2;
  // The arcs read these from their host layer when they first show.
  if (wingClip) {
    wingClip->props["wingDist"] = wingDist;
    wingClip->props["wingCount"] = wingCount;
  }
}

// Strikes everything in reach once and returns the number of arcs. In a boss fight only parts and
// the boss's body are considered, never the enemy list.
int GameRoot::electricPulse() {
  const ElectricRow& row = kElectric[levelRow(wingLevel)];
  // Rounded to the nearest whole number: with the card 12 becomes 14 (14.4) and 18 becomes 22
  // (21.6).
  const int outerDamage = commanded(row.outerDamage, cardWingDamage);
  const int innerDamage = commanded(row.innerDamage, cardWingDamage);
  const double sx = player->x, sy = player->y;
  int hits = 0;
  auto arc = [&](double tx, double ty) {
    const double dx = tx - sx, dy = ty - sy;
    // Only the first three hits of a pulse draw a bolt, but later ones still deal damage and count
    // towards the result.
    if (hits < 3 && wingClip) {
      plat::ClipPtr bolt = pf.library.create("electric");
      bolt->x = sx + (tx <= sx ? -25 : 25);
      bolt->y = sy;
      bolt->setRotation(std::atan2(dy, dx) * kRadToDeg);
      wingClip->addChild(bolt);
    }
    ++hits;
    wingDist = toInt(std::sqrt(dx * dx + dy * dy));
    wingCount = 0;
  };
  auto distance = [&](double x, double y) { return std::hypot(x - sx, y - sy); };

  if (wingBossFight()) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const BossPart& p = parts[i];
      const double tx = p.tipX, ty = p.tipY;
      const double d = distance(tx, ty);
      if (d > row.outer) continue;
      const int index = static_cast<int>(i);
      // Each dead part in reach passes on its own hit, so two of them strike the body twice in one
      // pulse.
      if (p.health > 0) {
        applyHit(HitOn::part, index, outerDamage, kHitShow | wingBonusFlags());
        arc(tx, ty);
        if (d <= row.inner) applyHit(HitOn::part, index, innerDamage, 0);
      } else if (bossHealth > 0 && theBoss) {
        // A dead part's last tip in reach lets the pulse through to the body.
        const double bd = distance(theBoss->x, theBoss->y);
        if (bd > row.outer) continue;
        applyHit(HitOn::bossCircle, 0, outerDamage, kHitShow);
        arc(theBoss->x, theBoss->y);
        if (bd <= row.inner) applyHit(HitOn::bossCircle, 0, innerDamage, 0);
      }
    }
    return hits;
  }

  for (std::size_t k = 0; k < enemies.size(); ++k) {
    const Enemy& e = enemies[k];
    if (!e.clip) continue;
    // Copied before the hit, so the arc goes to where the enemy stood whatever the hit does to its
    // clip.
    const double ex = e.clip->x, ey = e.clip->y;
    const double d = distance(ex, ey);
    if (d > row.outer) continue;
    const int index = static_cast<int>(k);
    applyHit(HitOn::enemy, index, outerDamage, kHitShow);
    arc(ex, ey);
    // Health is read again after the outer hit, so an enemy that hit finished off gets no second
    // one.
    if (d <= row.inner && e.health > 0) applyHit(HitOn::enemy, index, innerDamage, 0);
  }
  return hits;
}

// ---------------------------------------------------------------------------------------
// Targeted

void GameRoot::wingTarget() {
  const TargetRow& row = kTarget[levelRow(wingLevel)];
  // The increment comes last in the condition, so the timer stands still while the gate is closed.
  // Darts in flight keep moving regardless.
  if (wingGateOpen() && wingClip && ++wingTimer >= row.period) {
    wingTimer = 0;
    markZone();
  }
  moveDarts();
  removeWingShots();
}

void GameRoot::markZone() {
  // The zone's centre lies 200 pixels above the player, cut to whole pixels.
  const double zx = toInt(player->x), zy = toInt(player->y - kZoneAhead);
  auto inZone = [&](double x, double y) { return std::hypot(x - zx, y - zy) <= kZoneRadius; };
  bool marked = false;
  // A mark never kills: it needs 16 health and takes 15 (the boss: more than 16, takes 8).
  if (wingBossFight()) {
    for (std::size_t i = 0; i < turs.size(); ++i) {
      const Turret& t = turs[i];
      if (!t.clip || t.health < kMarkFloor || !inZone(t.clip->x, t.clip->y)) continue;
      applyHit(HitOn::turret, static_cast<int>(i), kMarkDamage, kHitShow);
      throwDart(static_cast<int>(i), dartTurret);
      marked = true;
    }
    if (bossHealth > kMarkFloor && theBoss) {
      for (std::size_t k = 0; k < bossCols.size(); ++k) {
        const BossCircle& bc = bossCols[k];
        // All circles draw on the same boss health, so it is checked again for each: from 24, two
        // marks leave 16 and then 8, and a third circle is passed over.
        if (bossHealth < kMarkFloor || !inZone(theBoss->x + bc.circleDx, theBoss->y + bc.circleDy)) continue;
        applyHit(HitOn::bossCircle, static_cast<int>(k), kMarkBossDamage, kHitShow);
        throwDart(static_cast<int>(k), dartBossCircle);
        marked = true;
      }
    }
    for (const PartCircle& pc : partCols) {
      if (pc.partIndex < 0 || pc.partIndex >= static_cast<int>(parts.size())) continue;
      if (parts[static_cast<std::size_t>(pc.partIndex)].health < kMarkFloor || !inZone(pc.posX, pc.posY)) continue;
      applyHit(HitOn::part, pc.partIndex, kMarkDamage, kHitShow);
      // The dart gets the part's index, not the circle's, because dartAim looks it up in parts.
      throwDart(pc.partIndex, dartPart);
      marked = true;
    }
  } else {
    for (std::size_t k = 0; k < enemies.size(); ++k) {
      const Enemy& e = enemies[k];
      if (!e.clip || e.health < kMarkFloor || !inZone(e.clip->x, e.clip->y)) continue;
      applyHit(HitOn::enemy, static_cast<int>(k), kMarkDamage, kHitShow);
      throwDart(static_cast<int>(k), dartEnemy);
      marked = true;
    }
  }
  if (marked && wings) {
    if (plat::ClipPtr targ = wings->getChildByName("targ")) targ->gotoAndPlay(2);
  }
}

// Needs wingClip to be set; wingTarget checks that before it calls markZone. Successive darts
// leave from alternate sides.
void GameRoot::throwDart(int target, int kind) {
  wingLeftRight = !wingLeftRight;
  const double offset = wingLeftRight ? -30 : 30;
  WingShot d;
  // The look is fixed by the level at launch, while moveDarts takes the damage from the level at
  // impact.
  d.clip = pf.library.create(kTarget[levelRow(wingLevel)].clip);
  d.clip->x = player->x + offset;
  d.clip->y = player->y - 10;
  d.velX = offset * 0.6;
  d.velY = 15;
  d.target = target;
  d.age = 0;
  d.targetKind = kind;
  wingClip->addChild(d.clip);
  pRockets.push_back(std::move(d));
}

// Where a dart's target stands now; false once it is gone. Each dart is judged by its own
// kind, so a boss dart never homes on an enemy that happens to share its index.
bool GameRoot::dartAim(const WingShot& d, double& aimX, double& aimY) const {
  const int t = d.target;
  if (d.targetKind == dartEnemy) {
    if (t < 0 || t >= static_cast<int>(enemies.size()) || t == kGoneEnemy) return false;
    const Enemy& e = enemies[static_cast<std::size_t>(t)];
    if (!e.clip) return false;
    aimX = e.clip->x;
    aimY = e.clip->y;
    return true;
  }
  // Once the boss fight is over, darts of the other three kinds have all lost their target.
  if (!wingBossFight()) return false;
  switch (d.targetKind) {
    case dartTurret: {
      if (t < 0 || t >= static_cast<int>(turs.size())) return false;
      const Turret& tu = turs[static_cast<std::size_t>(t)];
      if (tu.health <= 0 || !tu.clip) return false;
      aimX = tu.clip->x;
      aimY = tu.clip->y;
      return true;
    }
    case dartBossCircle: {
      if (bossHealth <= 0 || !theBoss || t < 0 || t >= static_cast<int>(bossCols.size())) return false;
      const BossCircle& bc = bossCols[static_cast<std::size_t>(t)];
      aimX = theBoss->x + bc.circleDx;
      aimY = theBoss->y + bc.circleDy;
      return true;
    }
    case dartPart: {
      if (t < 0 || t >= static_cast<int>(parts.size())) return false;
      const BossPart& p = parts[static_cast<std::size_t>(t)];
      if (p.health <= 0 || !p.clip) return false;
      aimX = p.clip->x;
      aimY = p.clip->y;
      return true;
    }
    default: return false;
  }
}

void GameRoot::moveDarts() {
  const double damage = kTarget[levelRow(wingLevel)].damage + (cardWingDamage ? kTargetCommander : 0);
  for (std::size_t i = 0; i < pRockets.size(); ++i) {
    WingShot& d = pRockets[i];
    plat::Clip& c = *d.clip;
    double tx = 0, ty = 0;
    // The target is looked up anew for each dart on each tick, so a dart can start to fade even
    // during its launch.
    if (!dartAim(d, tx, ty)) {
      c.alpha -= 0.1;
      d.velX *= 0.9;
      d.velY *= 0.9;
      c.x += d.velX;
      c.y += d.velY;
      // Tenths do not add up exactly in binary; a hair of slack keeps the fade at eight ticks.
      if (c.alpha <= 0.2 + 1e-9) pRockets_Splice.push_back(static_cast<int>(i));
      continue;
    }
    c.x += d.velX;
    c.y += d.velY;
    faceVelocity(c, d.velX, d.velY);
    // For ten ticks the dart swings out and cannot hit: velY goes from 15 to -10 while velX
    // shrinks from 18 to about 0.5. Homing starts after that.
    if (d.age < 10) {
      ++d.age;
      d.velY -= 2.5;
      d.velX *= 0.7;
      continue;
    }
    const double dx = tx - c.x, dy = ty - c.y;
    const double dist = std::sqrt(dx * dx + dy * dy);
    // Guards the division when the dart sits exactly on its target; the hit below still follows.
    if (dist > 0) {
      d.velX = dx / dist * 20;
      d.velY = dy / dist * 20;
    }
    // Just over one homing step of 20, so a dart about to reach its target hits now instead of
    // flying past it.
    if (dist > 21) continue;
    switch (d.targetKind) {
      case dartEnemy:
        scoreAdd += 1;
        applyHit(HitOn::enemy, d.target, damage, kHitShow);
        break;
      case dartTurret: applyHit(HitOn::turret, d.target, damage, kHitShow | wingBonusFlags()); break;
      case dartBossCircle: applyHit(HitOn::bossCircle, d.target, damage, kHitShow); break;
      default: applyHit(HitOn::part, d.target, damage, kHitShow | wingBonusFlags()); break;
    }
    pRockets_Splice.push_back(static_cast<int>(i));
  }
}
