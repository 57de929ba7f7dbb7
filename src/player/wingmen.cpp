// Wingmen: the ship's automatic second weapon. This file holds what all five share (the gate,
// the hit sweep, shot removal) and the Laser and Rocket wingmen. Every hit goes through
// applyHit so kills and part bonuses are counted once, whoever lands them.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "shell/game_root.hpp"
#include "shell/sweep.hpp"

namespace {

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// Levels 1 to 5 become rows 0 to 4. Anything outside is clamped, so level 0 reads row 0 and level
// 9 reads row 4 and the tables are never overrun.
int levelRow(int wingLevel) { return std::clamp(wingLevel, 1, 5) - 1; }

// hitRad is compared with twice the squared distance, so it is not a length. The real reach is the
// root of half of it: 1800 reaches 30 units.
bool within(double dx, double dy, int hitRad) { return 2 * (dx * dx + dy * dy) <= hitRad; }

// wait counts the idle ticks before a strike and beam the last value wingTimer2 reaches, so a
// cycle lasts wait + beam + 1 ticks. With beams at 2, each side draws a second line.
struct LaserRow {
  int wait, beam, damage;
  std::uint32_t outer, inner;
  int beams;
};
constexpr LaserRow kLaser[5] = {
    {8, 4, 60, 0xFF3333, 0xFFE6E6, 1}, {2, 3, 40, 0x33FF33, 0xE6FFE6, 1}, {4, 2, 90, 0x3333FF, 0xE6E6FF, 2},
    {0, 2, 35, 0xFF6600, 0xFFFF00, 1}, {0, 1, 30, 0x7DDFF8, 0x6CCFF7, 2},
};
constexpr int kLaserCommander = 6;

// gap counts the ticks between launches, and commander is extra damage under cardWingDamage.
// homing is scaled down by the root of 2 in homeWingRocket, so 15 flies at about 10.6 units a
// tick.
struct RocketRow {
  int gap, inFlight, damage, commander;
  double homing;
  const char* clip;
};
constexpr RocketRow kRocket[5] = {
    {7, 10, 330, 35, 0, "wingRocket_1"},  {3, 10, 250, 35, 0, "wingRocket_1"},
    {6, 10, 200, 40, 15, "wingRocket_2"}, {4, 15, 250, 40, 15, "wingRocket_2"},
    {15, 4, 900, 240, 20, "wingRocket_3"},
};

constexpr int kNone = 99;        // laser side without a target; rocket without a choice yet
constexpr int kUnguided = 999;   // rocket flying straight up
constexpr int kBossBody = 9999;  // rocket aimed at the boss centre

int rocketDamage(const RocketRow& r, bool commander) { return r.damage + (commander ? r.commander : 0); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Shared frame

bool GameRoot::wingGateOpen() {
  // This clears the request itself instead of masking it, so the wings stay silent after
  // weaponsOff drops until fireWings is set again. A true result also guarantees a player, which
  // callers dereference without another check.
  if (weaponsOff) fireWings = false;
  return fireWings && allowWings && player;
}

int GameRoot::wingBonusFlags() const { return bossLevel == phaseBreakup ? kHitPayBonus : 0; }

void GameRoot::wingBoom(double x, double y) {
  fxSpawn.push_back(effectAt(EffectKind::boom1, x, y, 0.3));
}

// The first overlap in the order turrets, boss circles, parts, enemies takes the whole hit, so a
// shot damages one target at most. On true the caller must queue the shot for removal. Call
// gatherWingProbes earlier in the same tick, since enemies are tested by their probes.
bool GameRoot::wingSweep(double shotX, double shotY, double damage, int radBoss, int radEnemy, bool booms) {
  const double sx = toInt(shotX), sy = toInt(shotY);
  if (wingBossFight()) {
    for (std::size_t i = 0; i < turs.size(); ++i) {
      const Turret& t = turs[i];
      if (!t.clip || t.health <= 0 || !within(t.clip->x - sx, t.clip->y - sy, radBoss)) continue;
      applyHit(HitOn::turret, static_cast<int>(i), damage, kHitShow);
      if (booms) wingBoom(shotX, shotY);
      return true;
    }
    if (bossHealth > 0 && theBoss) {
      for (std::size_t k = 0; k < bossCols.size(); ++k) {
        const BossCircle& bc = bossCols[k];
        if (!within(theBoss->x + bc.circleDx - sx, theBoss->y + bc.circleDy - sy, radBoss)) continue;
        applyHit(HitOn::bossCircle, static_cast<int>(k), damage, kHitShow);
        if (booms) wingBoom(shotX, shotY);
        return true;
      }
    }
    for (const PartCircle& pc : partCols) {
      if (!within(pc.posX - sx, pc.posY - sy, radBoss)) continue;
      applyHit(HitOn::part, pc.partIndex, damage, kHitShow | wingBonusFlags());
      if (booms) wingBoom(shotX, shotY);
      return true;
    }
  }
  // The probes were taken at the start of the tick; the smaller count keeps k valid in both lists
  // if their sizes have since come to differ.
  const std::size_t n = std::min(wingProbes_.size(), enemies.size());
  for (std::size_t k = 0; k < n; ++k) {
    const EnemyProbe& e = wingProbes_[k];
    if (e.threshold < 0 || !within(e.x - sx, e.y - sy, radEnemy)) continue;
    // Copied before applyHit, so the boom sits where the enemy was tested. Boss-side booms sit at
    // the shot instead.
    const double ex = e.x, ey = e.y;
    scoreAdd += 1;
    applyHit(HitOn::enemy, static_cast<int>(k), damage, kHitShow);
    if (booms) wingBoom(ex, ey);
    return true;
  }
  return false;
}

// Probe k describes enemy k, so the order must match the enemy list exactly; an enemy without a
// clip still takes up a slot for that reason.
void GameRoot::gatherWingProbes() {
  wingProbes_.resize(enemies.size());
  for (std::size_t k = 0; k < enemies.size(); ++k) {
    const Enemy& e = enemies[k];
    wingProbes_[k] = e.clip ? EnemyProbe{e.clip->x, e.clip->y, 0} : EnemyProbe{};
  }
}

// Called after the rocket loops, because erasing inside them would shift the indices already
// queued. Each loop queues a shot once at most.
void GameRoot::removeWingShots() {
  if (pRockets_Splice.empty()) return;
  // The queue is filled in list order, so one sweep keeps the survivors in order.
  sweepOut(pRockets, pRockets_Splice, wingClip.get(), true);
  pRockets_Splice.clear();
  pRocketsOff = 0;
}

// ---------------------------------------------------------------------------------------
// Laser

void GameRoot::wingLaser() {
  // Cleared first so nothing lingers while the gate is closed.
  if (wingClip) wingClip->graphics().clear();
  // A closed gate freezes the cycle: counters and targets keep their values and the laser resumes
  // from there.
  if (!wingGateOpen()) return;
  const LaserRow& row = kLaser[levelRow(wingLevel)];
  if (wingTimer < row.wait) {
    ++wingTimer;
    return;
  }
  // All damage lands on the strike tick, which draws nothing. The ticks after it only show the
  // beams.
  if (!targetFound) {
    laserStrike(row.damage + (cardWingDamage ? kLaserCommander : 0));
    targetFound = true;
  } else {
    drawLaserBeams();
  }
  // At level 1 (wait 8, beam 4), eight ticks pass idle, the ninth strikes and raises wingTimer2 to
  // 1, the next four draw at 1 to 4, and the last of them resets the cycle.
  if (wingTimer2 >= row.beam) {
    wingTimer = 0;
    wingTimer2 = 0;
    targetFound = false;
  } else {
    ++wingTimer2;
  }
}

// Slot 0 is the left side and slot 1 the right. Both are reset first so a side that finds nothing
// cannot redraw its old target, and both are chosen before either is hit.
void GameRoot::laserStrike(int damage) {
  wingTargets.assign(2, LaserTarget{});
  const double sx = player->x, sy = player->y;
  // Per side: the lowest candidate above the ship. The running height is kept in whole units,
  // so nothing at or above the top edge is ever chosen.
  int kept[2] = {-1, -1};
  int best[2] = {0, 0};

  if (wingBossFight()) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const BossPart& p = parts[i];
      if (p.tipY >= sy || p.health <= 0) continue;
      // A target exactly in the ship's column counts as right.
      const int side = p.tipX < sx ? 0 : 1;
      if (p.tipY > best[side]) {
        best[side] = p.tipY;
        kept[side] = static_cast<int>(i);
      }
    }
    for (int side = 0; side < 2; ++side) {
      LaserTarget& t = wingTargets[static_cast<std::size_t>(side)];
      if (kept[side] >= 0) {
        const BossPart& p = parts[static_cast<std::size_t>(kept[side])];
        // A part's beam end wanders at random; draws are sequenced explicitly.
        const double a1 = pf.random.next() * 10;
        const double a2 = pf.random.next() * 10;
        const double b1 = pf.random.next() * 10;
        const double b2 = pf.random.next() * 10;
        // Each drift lies between -10 and 10 units per drawn tick: draws of 7 and 2 move the beam
        // end 5 units right every tick.
        t = LaserTarget{kept[side], static_cast<double>(p.tipX), static_cast<double>(p.tipY), a1 - a2, b1 - b2};
        applyHit(HitOn::part, kept[side], damage, wingBonusFlags());
      } else if (bossHealth > 0 && theBoss && (side == 0 ? theBoss->x < sx : theBoss->x > sx)) {
        applyHit(HitOn::bossCircle, 0, damage, 0);
        // Drawing only asks whether target is kNone, so the 1 merely marks this side as lit.
        t = LaserTarget{1, theBoss->x, theBoss->y, 0, 0};
      }
    }
    // Enemies are not laser targets during a boss fight, even if neither side found anything.
    return;
  }

  for (std::size_t k = 0; k < enemies.size(); ++k) {
    const Enemy& e = enemies[k];
    if (!e.clip || e.clip->y >= sy - 20) continue;
    const int side = e.clip->x < sx ? 0 : 1;
    if (e.clip->y > best[side]) {
      // Because the height is stored whole, near ties go to the later enemy: after 120.2 is stored
      // as 120, one at 120.1 still replaces it.
      best[side] = toInt(e.clip->y);
      kept[side] = static_cast<int>(k);
    }
  }
  for (int side = 0; side < 2; ++side) {
    if (kept[side] < 0) continue;
    const Enemy& e = enemies[static_cast<std::size_t>(kept[side])];
    // The beam keeps a copy of position and velocity, not a link to the enemy, so it can still be
    // drawn if the hit destroys its target.
    wingTargets[static_cast<std::size_t>(side)] = LaserTarget{kept[side], e.clip->x, e.clip->y, e.velX, e.velY};
    applyHit(HitOn::enemy, kept[side], damage, 0);
  }
}

void GameRoot::drawLaserBeams() {
  if (!wingClip || wingTargets.size() < 2) return;
  const int lvl = levelRow(wingLevel);
  const LaserRow& row = kLaser[lvl];
  double innerA = 0.6, outerA = 0.3, innerW = 1, outerW = 4;
  // The first three levels fade out. At level 1 with wingTimer2 at 2, f is 0.5, giving alphas 0.5
  // and 0.25 and widths 0.75 and 3.75; at 4 everything reaches zero. Higher levels keep the
  // constant values.
  if (lvl < 3) {
    const double f = static_cast<double>(wingTimer2) / row.beam;
    innerA = 1 - f;
    outerA = 0.5 - 0.5 * f;
    innerW = 3 * outerA;
    outerW = 15 * outerA;
  }
  const double sx = player->x, sy = player->y;
  plat::Graphics& g = wingClip->graphics();
  for (int side = 0; side < 2; ++side) {
    LaserTarget& t = wingTargets[static_cast<std::size_t>(side)];
    if (t.target == kNone) continue;
    const double bx = toInt(t.beamX), by = toInt(t.beamY);
    // Moved after bx and by are read, so the first drawn frame ends exactly on the point that was
    // hit.
    t.beamX += t.driftX;
    t.beamY += t.driftY;
    const double dir = side == 0 ? -1 : 1;
    // The wide outer stroke goes first so that the thin core lies on top of it.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 0) {
        g.lineStyle(outerW, row.outer, outerA);
      } else {
        g.lineStyle(innerW, row.inner, innerA);
      }
      g.moveTo(sx + dir * 25, sy);
      g.lineTo(bx - dir * 5, by);
      // The outer muzzle aims at the target's outer edge and the inner one at its inner edge.
      if (row.beams == 2) {
        g.moveTo(sx + dir * 35, sy);
        g.lineTo(bx + dir * 5, by);
      }
    }
  }
  g.lineStyle(0);
}

// ---------------------------------------------------------------------------------------
// Rocket

void GameRoot::launchWingRocket(const char* clipName, int gap, int inFlight, int target) {
  // With a gap of 7, seven ticks only count and the eighth may launch.
  if (wingTimer < gap) {
    ++wingTimer;
    return;
  }
  // The counter waits at the gap until there is something to shoot and room in the air.
  if (enemies.empty() && !wingBossFight()) return;
  // Refused only when the count exceeds inFlight, so a value of 10 allows an eleventh rocket.
  if (pRockets.size() > static_cast<std::size_t>(inFlight) || !wingClip) return;
  // Flipped only once a launch is certain, so waiting ticks do not upset the alternation of sides.
  wingLeftRight = !wingLeftRight;
  const bool left = wingLeftRight;
  WingShot s;
  s.clip = pf.library.create(clipName);
  s.clip->x = player->x + (left ? -30 : 30);
  s.clip->y = player->y - 10;
  s.launchTicks = 15;
  s.velY = -6;
  s.velX = left ? -1 : 1;
  s.target = target;
  s.climbTicks = 11;
  wingClip->addChild(s.clip);
  pRockets.push_back(std::move(s));
  wingTimer = 0;
}

// Drops below the launcher first, carried with the ship's own vertical motion.
static void launchStep(WingShot& s, double weaponY) {
  --s.launchTicks;
  // velY counts upward here, the reverse of flight. From -6 it gives sinks of 5.5, 5 and so on to
  // 0 on the twelfth tick, then the rocket begins to rise.
  s.velY += 0.5;
  s.clip->y -= s.velY - weaponY;
  // Subtracted, so the left rocket with velX -1 drifts right, in towards the ship.
  s.clip->x -= s.velX;
}

void GameRoot::wingRocketSimple() {
  const RocketRow& row = kRocket[levelRow(wingLevel)];
  // Only the launch is gated; rockets already in the air keep flying and hitting.
  if (wingGateOpen()) launchWingRocket(row.clip, row.gap, row.inFlight, 0);
  // Taken from the current level and card, so a change also affects rockets already launched.
  const double damage = rocketDamage(row, cardWingDamage);
  gatherWingProbes();
  for (std::size_t i = 0; i < pRockets.size(); ++i) {
    WingShot& s = pRockets[i];
    plat::Clip& c = *s.clip;
    if (c.y < -60) {
      pRockets_Splice.push_back(static_cast<int>(i));
      continue;
    }
    // No hit is tested during launch, so a rocket passes over targets until these ticks run out.
    if (s.launchTicks > 0) {
      launchStep(s, weaponY);
      continue;
    }
    ++s.climbTicks;
    c.x += s.velX;
    c.y += s.velY;
    if (wingSweep(c.x, c.y, damage, hitRadOf(20), lBullet_Rad_1_1, true)) {
      pRockets_Splice.push_back(static_cast<int>(i));
      continue;
    }
    // climbTicks starts at 11, so the first flight tick without a hit already sets the straight
    // climb; later it is renewed every second tick.
    if (s.climbTicks >= 2) {
      s.velY = -15;
      s.velX = 0;
      s.climbTicks = 0;
    }
  }
  removeWingShots();
}

// Steers for the next tick and returns whether the rocket is close enough to hit now. An offset of
// 30, -40 with factor 15 gives q 5000, root about 70.7 and a velocity of about 6.4, -8.5. The 90
// degrees are added because the clip points up at rotation 0.
bool GameRoot::homeWingRocket(WingShot& s, double aimX, double aimY, double factor) {
  plat::Clip& c = *s.clip;
  const double dx = toInt(aimX) - c.x, dy = toInt(aimY) - c.y;
  const double q = 2 * (dx * dx + dy * dy);
  const double root = std::sqrt(q);
  // Exactly on the aim point there is no direction; the rocket hits this tick anyway.
  if (root > 0) {
    s.velX = dx / root * factor;
    s.velY = dy / root * factor;
    c.setRotation(std::atan2(s.velY, s.velX) * kRadToDeg + 90);
  }
  return q <= lBullet_Rad_1_1;
}

void GameRoot::wingRocketComplex() {
  const int lvl = levelRow(wingLevel);
  const RocketRow& row = kRocket[lvl];
  if (wingGateOpen()) launchWingRocket(row.clip, row.gap, row.inFlight, kNone);
  const double damage = rocketDamage(row, cardWingDamage);
  const bool bossFight = wingBossFight();
  gatherWingProbes();

  for (std::size_t i = 0; i < pRockets.size(); ++i) {
    WingShot& s = pRockets[i];
    plat::Clip& c = *s.clip;
    const int self = static_cast<int>(i);
    // Homing rockets can dive, so the bottom is bounded too.
    if (c.y < -60 || c.y > 760) {
      pRockets_Splice.push_back(self);
      continue;
    }
    if (s.launchTicks > 0) {
      launchStep(s, weaponY);
      // The last launch tick still sinks; the first flight tick climbs.
      if (s.launchTicks == 1) {
        // launchStep adds 0.5 once more, so with a still ship the rocket sinks 14.5 units and then
        // climbs 14.5.
        s.velY = -15;
        s.velX = 0;
      }
      continue;
    }
    c.x += s.velX;
    c.y += s.velY;

    // Unguided is final: nothing here gives such a rocket a new target. It hits whatever it meets,
    // for half damage.
    if (s.target == kUnguided) {
      s.velY = -15;
      s.velX = 0;
      c.setRotation(0);
      if (wingSweep(c.x, c.y, damage / 2, lBullet_Rad_1_1, lBullet_Rad_1_1, true)) pRockets_Splice.push_back(self);
      continue;
    }

    if (bossFight) {
      if (s.target == kNone) {
        // The clamp keeps a draw that rounds up to the list size inside the list.
        s.target = parts.empty() ? kUnguided
                                 : std::min(static_cast<int>(pf.random.next() * static_cast<double>(parts.size())),
                                            static_cast<int>(parts.size()) - 1);
      }
      // The fallbacks run in order within one tick: a lost part gives way to the boss body, and a
      // lost body to unguided flight. Past them, theBoss or the part index can be used without
      // further checks.
      if (s.target != kBossBody && s.target != kUnguided) {
        const bool partLives = s.target >= 0 && s.target < static_cast<int>(parts.size()) &&
                               parts[static_cast<std::size_t>(s.target)].health > 0;
        if (!partLives) s.target = bossHealth > 0 ? kBossBody : kUnguided;
      }
      if (s.target == kBossBody && (bossHealth <= 0 || !theBoss)) s.target = kUnguided;
      if (s.target == kUnguided) continue;
      if (s.target == kBossBody) {
        if (homeWingRocket(s, theBoss->x, theBoss->y, row.homing)) {
          applyHit(HitOn::bossCircle, 0, damage, kHitShow);
          wingBoom(theBoss->x, theBoss->y);
          pRockets_Splice.push_back(self);
        }
      } else {
        const BossPart& p = parts[static_cast<std::size_t>(s.target)];
        const double tx = p.tipX, ty = p.tipY;
        if (homeWingRocket(s, tx, ty, row.homing)) {
          applyHit(HitOn::part, s.target, damage, kHitShow | wingBonusFlags());
          wingBoom(tx, ty);
          pRockets_Splice.push_back(self);
        }
      }
      continue;
    }

    if (enemies.empty()) {
      s.target = kUnguided;
      continue;
    }
    // 99 and 9999 are never enemy indices, however crowded the field.
    const int count = static_cast<int>(enemies.size());
    // A target is a list index, checked only for range. If the enemy list shifts, the rocket
    // follows whichever enemy now holds that index.
    if (s.target < 0 || s.target >= count || s.target == kNone || s.target == kBossBody) {
      // Level 5 takes the first enemy one rocket can finish: 1000 health is passed over at 900
      // damage but chosen at 1140 with the card. If none qualifies, the rocket goes unguided.
      if (lvl == 4) {
        s.target = kUnguided;
        for (int k = 0; k < count; ++k) {
          if (enemies[static_cast<std::size_t>(k)].health <= damage) {
            s.target = k;
            break;
          }
        }
      } else {
        s.target = std::min(static_cast<int>(pf.random.next() * count), count - 1);
      }
    }
    if (s.target == kUnguided) continue;
    Enemy& e = enemies[static_cast<std::size_t>(s.target)];
    // Without a clip there is nothing to aim at; the rocket keeps its target and last velocity.
    if (!e.clip) continue;
    const double ex = e.clip->x, ey = e.clip->y;
    if (homeWingRocket(s, ex, ey, row.homing)) {
      wingBoom(ex, ey);
      scoreAdd += 1;
      applyHit(HitOn::enemy, s.target, damage, kHitShow);
      s.target = kNone;
      pRockets_Splice.push_back(self);
    }
  }
  removeWingShots();
}
