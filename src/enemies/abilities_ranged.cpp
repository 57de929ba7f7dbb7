// Ranged abilities: the vortex that drags the primary weapon's bullets in while its guard is
// up, the laser that fans out beams which charge, burn, sweep and fade, and the rocket
// launcher that fires homing rockets sideways from six muzzles.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

#include "enemies/ability_hold.hpp"
#include "shell/game_root.hpp"

using ability::byGrade;
using ability::holdStep;

namespace {

constexpr int kVortexHold[] = {750, 750, 750};
// The guard flips once its counter exceeds these values, so 60 means 61 passes.
constexpr int kVortexUpTicks[] = {60, 90, 90};
constexpr int kVortexDownTicks[] = {60, 60, 30};
constexpr double kVortexFade = 0.05;

constexpr int kLaserHold[] = {450, 450, 600};
constexpr int kLaserBeams[] = {6, 12, 18};
constexpr double kBeamReach = 900;
constexpr double kSweepRate[] = {0.4, 0.4, 0.5};  // degrees per tick
// Phase starts by beamTicks: beams on, sweep, fade, end.
constexpr int kBeamsOnAt = 100;
// The gap from here to kFadeAt sets the arc swept: at full speed grade 1 turns 100 ticks at 0.4,
// or 40 degrees, and grade 3 turns 350 ticks at 0.5, or 175 degrees.
constexpr int kSweepAt[] = {150, 250, 150};
constexpr int kFadeAt[] = {250, 450, 500};
constexpr int kBeamEndAt[] = {400, 500, 550};
constexpr int kShipTestFrom = 110;
// Parks beamTicks above every phase end, so that neither drawing nor the ship test runs.
constexpr int kBeamIdle = 9999;
constexpr double kBeamHitRange = 10;
constexpr double kBeamGrazeRange = 40;

constexpr int kRocketHold[] = {300, 300, 300};
constexpr int kRocketGap[] = {15, 10, 5};
constexpr int kRocketLimit[] = {6, 12, 18};

struct Muzzle {
  double dx, dy, rotation, velX;
};
// In firing order: three to the right, then three to the left.
constexpr Muzzle kMuzzles[6] = {
    {20, -15, 90, 6},  {20, 0, 90, 6},  {20, 15, 90, 6},
    {-20, -15, -90, -6}, {-20, 0, -90, -6}, {-20, 15, -90, -6},
};

void setChildAlpha(plat::Clip& host, const char* name, double a) {
  if (auto c = host.getChildByName(name)) c->alpha = a;
}

void removeChildNamed(plat::Clip& host, const char* name) {
  if (auto c = host.getChildByName(name)) host.removeChild(c);
}

struct BeamLine {
  double width;
  std::uint32_t rgb;
  double alpha;
};

// Lines from the enemy's centre to each beam's end. The ends are field offsets, so they are
// turned back into the clip's own frame: what is drawn is what hits.
void drawBeams(plat::Clip& clip, const std::vector<LaserBeam>& beams, const BeamLine* lines, int n) {
  auto& g = clip.graphics();
  const double rad = clip.rotation() * std::numbers::pi / 180;
  const double cs = std::cos(rad), sn = std::sin(rad);
  // A clip scaled to 0 counts as unscaled here, which keeps the divisions below finite.
  const double sx = clip.scaleX != 0 ? clip.scaleX : 1, sy = clip.scaleY != 0 ? clip.scaleY : 1;
  for (const auto& b : beams) {
    // Inverse of the clip's rotation. At 180 degrees an offset of (900, 0) becomes about (-900,
    // 0), which the clip's own turn brings back to the right.
    const double lx = (b.dx * cs + b.dy * sn) / sx;
    const double ly = (-b.dx * sn + b.dy * cs) / sy;
    for (int k = 0; k < n; ++k) {
      if (lines[k].width <= 0 || lines[k].alpha <= 0) continue;
      g.lineStyle(lines[k].width, lines[k].rgb, lines[k].alpha);
      g.moveTo(0, 0);
      g.lineTo(lx, ly);
    }
  }
  g.lineStyle(0);
}

}  // namespace

void GameRoot::specialVortex(int i, int grade) {
  Enemy& e = enemies[static_cast<std::size_t>(i)];
  auto* s = std::get_if<VortexState>(&e.specialState);
  if (!s || !e.clip) return;
  plat::Clip& clip = *e.clip;
  holdStep(e, s->holdTicks, byGrade(kVortexHold, grade));
  ++s->swallowTicks;
  auto vortex = clip.getChildByName("vortex");

  if (s->guardUp) {
    if (e.health < s->guardHp) {
      e.health = s->guardHp;
      clip.gotoAndStop(1);
    }
    if (vortex && vortex->alpha < 1) vortex->alpha = std::min(1.0, vortex->alpha + kVortexFade);
    for (auto& b : pBullets) {
      if (!b.clip) continue;
      const double dx = clip.x - b.clip->x, dy = clip.y - b.clip->y;
      const double d = std::sqrt(dx * dx + dy * dy);
      double step;
      if (d >= 150) {
        step = 5;
      } else if (d > 120) {
        step = 8;
      } else if (d > 60) {
        step = 10;
      } else {
        step = d;  // swallowed: onto the centre
        if (s->swallowTicks > 3) {
          s->swallowTicks = 0;
          fxSpawn.push_back(effectAt(EffectKind::refhit, b.clip->x, b.clip->y, 0.5));
          soundsList.emplace_back("eshit");
        }
      }
      if (d > 0) {  // a bullet already on the centre has no direction to go
        b.clip->x += dx / d * step;
        b.clip->y += dy / d * step;
      }
    }
  } else if (vortex && vortex->alpha > 0) {
    vortex->alpha = std::max(0.0, vortex->alpha - kVortexFade);
  }

  ++s->cycleTicks;
  if (s->guardUp && s->cycleTicks > byGrade(kVortexUpTicks, grade)) {
    s->cycleTicks = 0;
    s->guardUp = false;
    e.firing = true;
  } else if (!s->guardUp && s->cycleTicks > byGrade(kVortexDownTicks, grade)) {
    s->cycleTicks = 0;
    s->guardUp = true;
    s->guardHp = e.health;
  }

  if (e.health <= 0 && vortex) {
    removeChildNamed(*vortex, "part");
    removeChildNamed(*vortex, "cir");
    clip.removeChild(vortex);
  }
}

// Runs the beams off beamTicks: the halt sets it to 0, each later phase is a range of it, and
// kBeamIdle ends it. The ship test follows the drawing, so it uses the beam positions just drawn.
void GameRoot::specialLaser(int i, int grade) {
  Enemy& e = enemies[static_cast<std::size_t>(i)];
  auto* s = std::get_if<LaserState>(&e.specialState);
  if (!s || !e.clip) return;
  plat::Clip& clip = *e.clip;
  const bool slow = slowMoRunning();
  const bool shieldOn = addActive && addType == addShield;
  if (addActive && addType == addStrike) s->beamTicks = kBeamIdle;

  // True only on the pass that stops the enemy. The beams are spaced evenly from 180 degrees:
  // grade 1 gets six, 60 degrees apart.
  if (holdStep(e, s->holdTicks, byGrade(kLaserHold, grade)).halted) {
    s->beamTicks = 0;
    const int n = byGrade(kLaserBeams, grade);
    s->beams.clear();
    s->beams.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      const double a = (180 + 360.0 * k / n) * degToRad;
      s->beams.push_back(LaserBeam{a, std::cos(a) * kBeamReach, std::sin(a) * kBeamReach});
    }
  }

  // Everything is hidden and erased first, and the current phase shows again what it needs. This
  // leaves nothing lit once the beams are idle or cut off by a strike.
  setChildAlpha(clip, "charge", 0);
  setChildAlpha(clip, "glow", 0);
  clip.graphics().clear();

  if (s->beamTicks < kBeamIdle) {
    const double j = pf.random.spread(0.1);
    const int t = ++s->beamTicks;
    const BeamLine burning[] = {
        {12, 0x990000, 0.1 + j}, {8, 0xDD0000, 0.2 + j}, {6, 0xDD0000, 0.3 + j}, {4, 0xFF6666, 0.8 + j}};
    if (t < kBeamsOnAt) {
      // From 0, fifty ticks give an alpha of 0.1 and a width of 8; the width stops growing at 9.
      s->beamAlpha += 0.002;
      const BeamLine line{std::min(s->beamAlpha * 80, 9.0), 0xFF0000, s->beamAlpha};
      drawBeams(clip, s->beams, &line, 1);
      setChildAlpha(clip, "charge", 1);
    } else if (t < byGrade(kSweepAt, grade)) {
      drawBeams(clip, s->beams, burning, 4);
      setChildAlpha(clip, "glow", 1);
    } else if (t < byGrade(kFadeAt, grade)) {
      // The fade counts up from 0 in the same field, so what the charge left there must go.
      s->beamAlpha = 0;
      // Slow motion scales the turn but not beamTicks, so a slowed sweep covers a smaller arc.
      const double rate = byGrade(kSweepRate, grade) * (slow ? slowFactor : 1) * degToRad;
      for (auto& b : s->beams) {
        b.angle += rate;
        b.dx = std::cos(b.angle) * kBeamReach;
        b.dy = std::sin(b.angle) * kBeamReach;
      }
      drawBeams(clip, s->beams, burning, 4);
      setChildAlpha(clip, "glow", 1);
    } else if (t < byGrade(kBeamEndAt, grade)) {
      s->beamAlpha += 0.03;
      // The alpha reaches 0 after about ten ticks; drawBeams skips the line for the rest of the
      // phase.
      const BeamLine line{3 - s->beamAlpha, 0xFF0000, 0.3 - s->beamAlpha};
      drawBeams(clip, s->beams, &line, 1);
    } else {
      s->beamTicks = kBeamIdle;
    }
  }

  if (s->beamTicks < kBeamIdle && s->beamTicks >= kShipTestFrom && s->beamTicks < byGrade(kFadeAt, grade) &&
      player) {
    const double px = player->x, py = player->y;
    const double ax = clip.x, ay = clip.y;
    // Taken before the loop so that the tension check measures from the start of the pass, not
    // from the previous beam.
    const double tension0 = playerTension;
    int sparks = 0;
    for (const auto& b : s->beams) {
      // Nearest point of the beam to the ship.
      const double len2 = b.dx * b.dx + b.dy * b.dy;
      // Projects the ship onto the beam. For a beam of (900, 0) and a ship at (450, 30) from the
      // enemy, u is 0.5 and the distance 30, a graze. The clamp makes the enemy's centre or the
      // beam's far end the nearest point for a ship beyond either.
      double u = len2 > 0 ? ((px - ax) * b.dx + (py - ay) * b.dy) / len2 : 0;
      u = std::clamp(u, 0.0, 1.0);
      const double qx = ax + u * b.dx, qy = ay + u * b.dy;
      const double d = std::hypot(px - qx, py - qy);
      if (d <= kBeamHitRange) {
        if (shieldOn) {
          hudParts.purpleFlash->gotoAndPlay(2);
        } else if (hitDelay <= 1 && !cardLaser) {
          heavyShipHit();
        }
        // A touching beam earns no graze reward, and the divisions by d below never see a distance
        // of 10 or less.
        continue;
      }
      if (d > kBeamGrazeRange) continue;
      int make;
      if (slow) {
        make = 0;
        // Counts grazing beams, not passes: every fifth one makes a spark. Slow motion gives no
        // score or tension.
        if (++sparkDelay > 4) {
          sparkDelay = 0;
          make = 1;
        }
      } else if (!cardLaser) {
        scoreAdd += 25;
        if (playerTension > tension0 + 30) {
          playerTension = tension0 + 30;
        } else {
          playerTension += 15;
        }
        statLaser += 0.033;
        make = 3;
      } else {
        make = 1;
      }
      // Limits sparks over all beams in a pass. At three each the total goes 3, 6, 9, 12, then
      // rises by one to 21 and stops.
      if (sparks > 20) {
        make = 0;
      } else if (sparks > 10) {
        make = std::min(make, 1);
      }
      // Sparks start 20 units from the beam on the ship's side and are angled back towards the
      // beam. A single spark takes the first offset, -8.
      const double nx = (px - qx) / d, ny = (py - qy) / d;
      const double toBeam = std::atan2(qy - py, qx - px) * 180 / std::numbers::pi;
      constexpr double kSpread[] = {-8, 0, 8};
      for (int k = 0; k < make; ++k) {
        fxSpawn.push_back(sparkAt(qx + 20 * nx, qy + 20 * ny, shieldOn ? 6 : 1, toBeam + kSpread[k]));
        ++sparks;
      }
    }
  }

  if (e.health <= 0) {
    removeChildNamed(clip, "glow");
    removeChildNamed(clip, "charge");
  }
}

void GameRoot::specialRocket(int i, int grade) {
  Enemy& e = enemies[static_cast<std::size_t>(i)];
  auto* s = std::get_if<RocketState>(&e.specialState);
  if (!s || !e.clip) return;
  const int gap = byGrade(kRocketGap, grade) * (slowMoRunning() ? 10 : 1);
  const int limit = addActive && addType == addStrike ? 0 : byGrade(kRocketLimit, grade);
  if (holdStep(e, s->holdTicks, byGrade(kRocketHold, grade)).halted) s->fireTicks = 0;
  if (s->fireTicks >= 9999) return;
  if (++s->fireTicks <= gap) return;
  s->fireTicks = 0;
  if (s->firedCount >= limit) return;

  ++s->firedCount;
  const Muzzle& m = kMuzzles[std::clamp(s->muzzle, 1, 6) - 1];
  if (s->muzzle >= 6) s->muzzle = 0;
  ++s->muzzle;
  const double x = e.clip->x + m.dx, y = e.clip->y + m.dy;
  soundsList.emplace_back("rocket");
  fxSpawn.push_back(effectAt(EffectKind::etail, x, y));
  launchEnemyRocket(x, y, m.rotation, m.velX, 0);
}
