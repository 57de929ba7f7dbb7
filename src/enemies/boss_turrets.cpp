// Boss turrets: guns, lasers, rocket launchers, disabling beams and healers riding on the tips
// of the boss's parts, each alternating between an idle and an active period.
#include <algorithm>
#include <cmath>
#include <string>

#include "shell/game_root.hpp"

namespace {

// The reset value marks the single call between two cycles, on which both clocks have just been
// zeroed and a handler returns without acting.
enum class Cycle { idle, active, reset };

constexpr int kRestoreAbove = 500;  // survivors above this are restored when a turret dies
constexpr double kBeamLength = 900;   // drawn
constexpr double kLaserReach = 800;   // hit-tested

// Parameters missing from the end of a row read as 0. A laser row with no parameters therefore has
// a sweep start of 0 and follows the player.
double param(const Turret& t, std::size_t i) {
  return i < t.turretParams.size() ? t.turretParams[i] : 0;
}

// Beams are drawn on a child of the turret kept at its centre, in its own coordinates, so the
// turret's art is never wiped with them.
plat::Graphics& beamSurface(plat::Clip& turret) {
  // The layer is created on first use and found by name afterwards. Index 0 puts it beneath the
  // turret's other children.
  plat::ClipPtr b = turret.getChildByName("beams");
  if (!b) {
    b = plat::Clip::make();
    b->name = "beams";
    b->mouseEnabled = false;
    turret.addChildAt(b, 0);
  }
  return b->graphics();
}

// The line runs from the turret's origin along its local +y axis, so rotating the clip aims the
// beam. For the same reason the handlers add 90 degrees to a rotation before taking its cosine and
// sine.
void beamLine(plat::Graphics& g, double length, double width, std::uint32_t rgb, double alpha) {
  g.lineStyle(width, rgb, alpha);
  g.moveTo(0, 0);
  g.lineTo(0, length);
}

void setChildAlpha(plat::Clip& clip, const char* child, double alpha) {
  if (auto c = clip.getChildByName(child)) c->alpha = alpha;
}

// What a kind shows only while it works: the beams it draws on itself and its lights (the
// launcher's glow is muzzle fire that plays out by itself).
void idleTurretArt(const Turret& t) {
  // Looks the layer up directly instead of through beamSurface, so a turret that never drew a beam
  // doesn't gain an empty child here. The clip must still exist; loopTurrets checks that first.
  plat::Clip& clip = *t.clip;
  if (auto b = clip.getChildByName("beams")) b->graphics().clear();
  setChildAlpha(clip, "cir", 0);
  if (t.turretKind != turretRocket) setChildAlpha(clip, "glow", 0);
}

// The rotation that makes a turret at (x, y) face the point (px, py), in the range a rotation
// reads back in, (-180, 180]: a target up and to the left would otherwise never be reached.
double faceRotation(double x, double y, double px, double py, double radToDeg) {
  // Rotation 0 faces straight down, hence the 90 degrees taken off. A target up and to the left at
  // 45 degrees gives -135 - 90 = -225, which wraps to 135.
  const double r = std::atan2(py - y, px - x) * radToDeg - 90;
  return r <= -180 ? r + 360 : r;
}

// One turning step from r toward target, the shorter way round: `step` degrees while farther
// than `near`, else onto the target.
double turnToward(double r, double target, double step, double near) {
  // From 170 to -170 the raw difference is -340, which becomes 20, so the turret crosses 180
  // instead of swinging all the way back. Within `near` the exact target is returned, and
  // disablingTurret relies on that equality.
  double d = target - r;
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  if (d > near) return r + step;
  if (d < -near) return r - step;
  return target;
}

// Where a turret stands in its idle/active cycle this call. The idle clock advances here and a
// finished cycle starts over; the active clock is the kind's own, as some stop it early.
Cycle advanceCycle(Turret& t, int counted, double delayMod, double onMod) {
  // The comparison includes the limit: with offTicks 100 and delayMod 0.5 the turret idles while
  // offTimer is 0 to 50, which is 51 counted calls. When counted is 0 the call still reports idle
  // but the clock stands still.
  if (t.offTimer <= t.offTicks * delayMod) {
    t.offTimer += counted;
    return Cycle::idle;
  }
  // This only reads onTimer. Each handler must add to it at the end of its active branch, or the
  // active period would never finish.
  if (t.onTimer <= t.onTicks * onMod) return Cycle::active;
  t.offTimer = 0;
  t.onTimer = 0;
  return Cycle::reset;
}

}  // namespace

// Needs the parts already spawned, because both the part index and the starting position come from
// them. spawnBoss calls spawnBossParts first for this reason.
void GameRoot::spawnTurrets() {
  const std::string level = std::to_string(currentLevel);
  const int nParts = static_cast<int>(parts.size());
  turs.reserve(turs.size() + bossTurs.size());

  for (std::size_t i = 0; i < bossTurs.size(); ++i) {
    const TurretRow& row = bossTurs[i];
    Turret t;
    // Parts are stored last row first, so the row number is mirrored: with 5 parts, row 0 is index
    // 4. An index outside the list leaves the turret unattached, and then no part moves it or
    // takes it down.
    t.partIndex = nParts - 1 - row.partRow;
    std::string name = "turret_" + level + "_" + std::to_string(row.turretKind);
    // A gun whose bullet type is aimed uses the clip with an "a" suffix. The type is the same
    // second parameter that gunTurret reads, so art and behaviour agree.
    if (row.turretKind == turretGun && row.turretParams.size() > 1) {
      const int bt = static_cast<int>(row.turretParams[1]);
      if (bt >= 0 && bt < static_cast<int>(specialBullets.size()) && specialBullets[static_cast<std::size_t>(bt)].aimed)
        name += "a";
    }
    t.clip = pf.library.create(name);
    // Half visible during the entrance. spawnBoss then raises it by 0.025 a step, reaching the 0.8
    // cap after 12 steps, and makes it opaque when the boss is ready.
    t.clip->alpha = 0.5;
    if (t.partIndex >= 0 && t.partIndex < nParts) {
      t.clip->x = parts[static_cast<std::size_t>(t.partIndex)].tipX;
      t.clip->y = parts[static_cast<std::size_t>(t.partIndex)].tipY;
    }
    // For a laser the first parameter is both the starting angle and one end of its sweep.
    if (row.turretKind == turretLaser && !row.turretParams.empty()) t.clip->setRotation(row.turretParams[0]);
    if (row.turretKind == turretLaser || row.turretKind == turretHealer) setChildAlpha(*t.clip, "glow", 0);
    if (row.turretKind == turretWing || row.turretKind == turretPrimary) setChildAlpha(*t.clip, "cir", 0);
    if (enemyClip) enemyClip->addChild(t.clip);
    t.health = row.fullHp;
    t.turretRow = static_cast<int>(i);
    t.offTicks = row.offTicks;
    t.onTicks = row.onTicks;
    // The laser reverses its sweep by changing the sign of an entry in the turret's own list, so a
    // handler must work on this list and not on the table row.
    t.turretParams = row.turretParams;
    t.turretKind = row.turretKind;
    t.fullHp = row.fullHp;
    turs.push_back(std::move(t));
  }
}

// Runs on the tips that droneLoop last stored, so that pass should come first, as it does in
// destroyBossRig. Dead turrets stay in the list without a clip, which keeps the indices passed to
// the handlers valid.
void GameRoot::loopTurrets() {
  const int nParts = static_cast<int>(parts.size());
  for (std::size_t i = 0; i < turs.size(); ++i) {
    Turret& t = turs[i];
    const BossPart* part = t.partIndex >= 0 && t.partIndex < nParts ? &parts[static_cast<std::size_t>(t.partIndex)] : nullptr;
    // A turret can't outlive its part: it dies in this same pass, with its own explosion and drop.
    if (part && part->health <= 0) t.health = 0;

    if (t.health <= 0) {
      // A missing clip means the death was already played out, so sound, drop and explosion happen
      // once per turret.
      if (!t.clip) continue;
      soundsList.emplace_back("boom");
      shakeTicks = 7;
      // The position is read before the clip is released, since the drop and the explosion both
      // need it.
      const double x = t.clip->x, y = t.clip->y;
      bonusSpawn.push_back(PickupRequest{x, y, canDropBonus(powerPurple) ? powerPurple : cash1000});
      fxSpawn.push_back(effectAt(EffectKind::boom1, x, y, 0.6));
      const bool marker = t.turretKind == turretWing || t.turretKind == turretPrimary;
      if (auto c = t.clip->getChildByName(marker ? "cir" : "glow")) t.clip->removeChild(c);
      t.clip->removeFromParent();
      t.clip.reset();
      // Killing one turret refills the others that are still strong: a survivor at 501 of 2000
      // returns to 2000, while one at 500 keeps its damage. Turrets at 0 never qualify, so
      // destroyBossRig, which zeroes them all first, revives none.
      for (std::size_t j = 0; j < turs.size(); ++j)
        if (j != i && turs[j].health > kRestoreAbove) turs[j].health = turs[j].fullHp;
      continue;
    }

    if (!t.clip) continue;
    // Done before the bossReady test so that turrets ride along with their parts during the
    // entrance, although they don't act yet.
    if (part) {
      t.clip->x = part->tipX;
      t.clip->y = part->tipY;
    }
    if (!bossReady) continue;
    // A dead boss's turrets stand idle: no shots into its death, no healing it back to life.
    if (bossHealth <= 0 || bossDying) {
      idleTurretArt(t);
      continue;
    }
    const int idx = static_cast<int>(i);
    switch (t.turretKind) {
      case turretGun: gunTurret(idx); break;
      case turretLaser: laserTurret(idx); break;
      case turretRocket: rocketTurret(idx); break;
      case turretWing: wingTurret(idx); break;
      case turretPrimary: primaryTurret(idx); break;
      case turretHealer: healerTurret(idx); break;
      default: break;
    }
  }
}

void GameRoot::gunTurret(int i) {
  Turret& t = turs[static_cast<std::size_t>(i)];
  plat::Clip& clip = *t.clip;
  const bool slow = slowMoRunning();
  // In slow motion the clocks advance only on calls where slowMoTickOpen() holds, while turning
  // happens on every call scaled by slowFactor. The other handlers use the same split.
  const int counted = !slow || slowMoTickOpen() ? 1 : 0;
  const double turn = slow ? slowFactor : 1;
  const int shotList = static_cast<int>(param(t, 0));
  const int bulletType = static_cast<int>(param(t, 1));
  const bool aimed = bulletType >= 0 && bulletType < static_cast<int>(specialBullets.size()) &&
                     specialBullets[static_cast<std::size_t>(bulletType)].aimed;

  // Runs in the idle period too. With no player an aimed gun spins like the others.
  if (aimed && player)
    clip.setRotation(faceRotation(clip.x, clip.y, player->x, player->y, radToDeg));
  else
    clip.setRotation(clip.rotation() + 3 * turn);

  if (advanceCycle(t, counted, bossDelayMod, bossOnMod) != Cycle::active) return;

  // Added to the turn above, so an unaimed gun spins 3 + 8 = 11 degrees a call while active at
  // full speed.
  clip.setRotation(clip.rotation() + 8 * turn);
  t.shotTimer += counted;
  // A list number outside the table fires nothing, but the active period still runs out.
  if (shotList >= 0 && shotList < static_cast<int>(bossShots.size())) {
    const auto& list = bossShots[static_cast<std::size_t>(shotList)];
    const int len = static_cast<int>(list.size());
    // The row position is kept in shotIndex, a field the laser uses for fractions, hence the cast.
    // It isn't reset when idle, so the next active period continues the list where this one
    // stopped.
    int at = static_cast<int>(t.shotIndex);
    if (at < 0 || at >= len) at = 0;
    // Rows of delay 0 fire with the row before them; one call plays at most the rest of the list.
    while (len > 0 && t.shotTimer >= list[static_cast<std::size_t>(at)].shotDelay * difRate) {
      // Zeroing the timer is what lets following rows of delay 0 pass the test at once: delays 10,
      // 0, 0 at difRate 1 all fire when the timer reaches 10. Without the break at the wrap, a
      // list made only of zero delays would loop forever.
      t.shotTimer = 0;
      eShotSpawn.push_back(ShotRequest{list[static_cast<std::size_t>(at)], clip.x, clip.y, bulletType});
      if (++at >= len) {
        at = 0;
        break;
      }
    }
    t.shotIndex = at;
  }
  t.onTimer += counted;
}

// An active period goes through a thin charging line, a full beam that can hit, and a fading line.
// shotTimer picks the stage, and shotIndex holds the line's brightness instead of a shot number.
void GameRoot::laserTurret(int i) {
  Turret& t = turs[static_cast<std::size_t>(i)];
  plat::Clip& clip = *t.clip;
  const bool slow = slowMoRunning();
  const int counted = !slow || slowMoTickOpen() ? 1 : 0;
  auto glow = clip.getChildByName("glow");

  // A Strike holds the laser idle; the active steps already spent stay spent.
  if (addActive && addType == addStrike) t.offTimer = 0;
  plat::Graphics& g = beamSurface(clip);
  // Cleared ahead of the cycle test so that the last beam also disappears on calls that return
  // early.
  g.clear();

  const double sweepFrom = param(t, 0);
  switch (advanceCycle(t, counted, bossDelayMod, bossOnMod)) {
    case Cycle::reset:
      return;
    case Cycle::idle: {
      if (glow) glow->alpha = 0;
      t.shotTimer = 0;
      t.shotIndex = 0;
      // A start angle of 0 means there is no sweep: the laser follows the player while idle and
      // keeps its angle once active.
      if (sweepFrom == 0 && player) {
        const double target = faceRotation(clip.x, clip.y, player->x, player->y, radToDeg);
        clip.setRotation(turnToward(clip.rotation(), target, 0.5, 0));
      }
      return;
    }
    case Cycle::active:
      break;
  }

  t.shotTimer += counted;
  // With onTicks 100 the charge lasts to 40, the full beam to 60 and the fade takes the rest.
  // bossOnMod isn't applied to these marks, so raising it above 1 lengthens only the fade.
  const int chargeEnd = toInt(t.onTicks / 5.0 * 2);
  const int beamEnd = toInt(t.onTicks / 5.0 * 3);
  auto& rnd = pf.random;

  if (t.shotTimer <= chargeEnd) {
    // After 40 charging calls the brightness is 0.08 and the width 6.4; the width stops growing at
    // 9.
    t.shotIndex += 0.002;
    beamLine(g, kBeamLength, std::min(80 * t.shotIndex, 9.0), 0xFF0000, t.shotIndex);
    if (glow) glow->alpha = 0.1;
  } else if (t.shotTimer <= beamEnd) {
    // All four strokes share one random offset, so the beam flickers as a whole. The widest is
    // drawn first, leaving the bright core on top.
    const double j = rnd.spread(0.1);
    beamLine(g, kBeamLength, 12, 0x990000, 0.1 + j);
    beamLine(g, kBeamLength, 8, 0xDD0000, 0.2 + j);
    beamLine(g, kBeamLength, 6, 0xDD0000, 0.3 + j);
    beamLine(g, kBeamLength, 4, 0xFF6666, 0.8 + j);
    // The fade starts from this zero.
    t.shotIndex = 0;
    if (glow) glow->alpha = 1;

    if (sweepFrom != 0) {
      const double sweepTo = param(t, 1);
      // Grow the list before taking the reference, as resizing may move its elements. A missing
      // speed becomes 0 and the beam stays put.
      if (t.turretParams.size() < 3) t.turretParams.resize(3, 0);
      double& speed = t.turretParams[2];
      clip.setRotation(clip.rotation() + (slow ? speed * slowFactor : speed));
      const double r = clip.rotation();
      // The sign of the angle decides which end is the upper limit, so both ends are expected on
      // the same side of zero. With 40 and 10, reaching 41 sets the beam back to 40 and reverses
      // it; with -40 and -10 the comparisons are mirrored.
      if (r > 0) {
        if (r > sweepFrom) {
          clip.setRotation(sweepFrom);
          speed = -speed;
        } else if (r < sweepTo) {
          clip.setRotation(sweepTo);
          speed = -speed;
        }
      } else {
        if (r < sweepFrom) {
          clip.setRotation(sweepFrom);
          speed = -speed;
        } else if (r > sweepTo) {
          clip.setRotation(sweepTo);
          speed = -speed;
        }
      }
    }

    if (player) {
      const double a = (clip.rotation() + 90) * degToRad;
      const double dx = std::cos(a), dy = std::sin(a);
      const double sx = player->x, sy = player->y;
      // Projects the ship onto the beam and limits the result to its reach, giving the nearest
      // point. For a turret at (250, 100) facing down and a ship at (255, 400), along is 300, the
      // nearest point is (250, 400) and d is 5, a hit.
      const double along = (sx - clip.x) * dx + (sy - clip.y) * dy;
      const double k = along < 0 ? 0 : along > kLaserReach ? kLaserReach : along;
      const double nx = clip.x + dx * k, ny = clip.y + dy * k;
      const double d = std::hypot(sx - nx, sy - ny);
      const bool shield = addActive && addType == addShield;

      if (d <= 10) {
        if (shield) {
          hudParts.purpleFlash->gotoAndPlay(2);
        } else if (hitDelay <= 1 && !cardLaser) {
          heavyShipHit();
        }
      } else if (d <= 40) {
        // This branch has d above 10, so the division by d below can't meet zero.
        int sparks = 0;
        if (slow) {
          // sparkDelay is shared by all lasers. In slow motion each fifth near miss gives one
          // spark, and none of them adds score or tension.
          if (++sparkDelay > 4) {
            sparkDelay = 0;
            sparks = 1;
          }
        } else if (!cardLaser) {
          scoreAdd += 25;
          playerTension += 15;
          statLaser += 0.033;
          sparks = 3;
        } else {
          sparks = 1;
        }
        // Sparks fly 20 px out from the beam toward the ship.
        const double ux = (sx - nx) / d, uy = (sy - ny) / d;
        const double base = std::atan2(ny - sy, nx - sx) * radToDeg;
        static constexpr double kSpread[3] = {-8, 0, 8};
        for (int n = 0; n < sparks; ++n) {
          fxSpawn.push_back(sparkAt(sx - ux * (d - 20), sy - uy * (d - 20), shield ? 6 : 1, base + kSpread[n]));
        }
      }
    }
  } else {
    // Brightness falls by 0.03 a call from 0.3, so the line is gone after about ten calls.
    t.shotIndex += 0.03;
    beamLine(g, kBeamLength, 3 - t.shotIndex, 0xFF0000, 0.3 - t.shotIndex);
    if (glow) glow->alpha -= 0.01;
  }
  t.onTimer += counted;
}

void GameRoot::rocketTurret(int i) {
  Turret& t = turs[static_cast<std::size_t>(i)];
  plat::Clip& clip = *t.clip;
  const bool slow = slowMoRunning();
  const int counted = !slow || slowMoTickOpen() ? 1 : 0;
  const double turn = slow ? slowFactor : 1;

  switch (advanceCycle(t, counted, bossDelayMod, bossOnMod)) {
    case Cycle::reset:
      return;
    // Here shotIndex counts launch attempts, so each active period starts with a full salvo.
    case Cycle::idle:
      t.shotIndex = 0;
      return;
    case Cycle::active:
      break;
  }

  if (player) {
    const double target = faceRotation(clip.x, clip.y, player->x, player->y, radToDeg);
    clip.setRotation(turnToward(clip.rotation(), target, turn, 5));
  }
  t.shotTimer += counted;
  if (t.shotTimer > param(t, 0)) {
    t.shotTimer = 0;
    t.shotIndex += 1;
    // The count is raised before this test, so a second parameter of 4 launches three rockets.
    // Later attempts do nothing until the next idle period.
    if (t.shotIndex < param(t, 1)) {
      soundsList.emplace_back("rocket");
      if (auto glow = clip.getChildByName("glow")) glow->gotoAndPlay(2);
      const double a = (clip.rotation() + 90) * degToRad;
      // The rocket starts 25 px out along the turret's axis; the last two arguments are the same
      // direction with length 25 / 20 = 1.25.
      const double ox = 25 * std::cos(a), oy = 25 * std::sin(a);
      launchEnemyRocket(clip.x + ox, clip.y + oy, clip.rotation() - 180, ox / 20, oy / 20);
    }
  }
  t.onTimer += counted;
}

void GameRoot::wingTurret(int i) { disablingTurret(i, true); }

void GameRoot::primaryTurret(int i) { disablingTurret(i, false); }

// Turns toward an aim point and, once locked on, clears allowWings or allowWeps and draws a beam.
// It never sets the flag back; newBoss does that for the next fight.
void GameRoot::disablingTurret(int i, bool wingmen) {
  Turret& t = turs[static_cast<std::size_t>(i)];
  plat::Clip& clip = *t.clip;
  const bool slow = slowMoRunning();
  const int counted = !slow || slowMoTickOpen() ? 1 : 0;
  const double turn = slow ? slowFactor : 1;
  plat::Graphics& g = beamSurface(clip);
  g.clear();
  auto cir = clip.getChildByName("cir");

  switch (advanceCycle(t, counted, bossDelayMod, bossOnMod)) {
    case Cycle::reset:
      return;
    case Cycle::idle:
      if (cir) cir->alpha = 0;
      // Rearms the message, so each active period can announce itself once.
      t.shotTimer = 0;
      return;
    case Cycle::active:
      break;
  }

  if (player) {
    double ax, ay;
    if (wingmen) {
      // Aims 30 px beside the ship, on the side the turret is on.
      ax = clip.x < player->x ? player->x - 30 : player->x + 30;
      ay = player->y;
    } else {
      // Leads the ship by twice its latest move.
      ax = player->x + 2 * weaponX;
      ay = player->y + 2 * weaponY;
    }
    const double target = faceRotation(clip.x, clip.y, ax, ay, radToDeg);
    const double r = turnToward(clip.rotation(), target, turn, 5);
    // turnToward returns the target itself within 5 degrees, so this exact comparison detects the
    // lock. shotIndex then holds this call's flicker.
    if (r == target) {
      t.shotIndex = pf.random.spread(0.05);
      (wingmen ? allowWings : allowWeps) = false;
    }
    clip.setRotation(r);
    // The angle is read back from the clip, so the beam shows only if the target lies in the range
    // rotations read back in; faceRotation ensures that.
    if (clip.rotation() == target) {
      const double len = std::hypot(ax - clip.x, ay - clip.y);
      beamLine(g, len, wingmen ? 14 : 20, 0x00CBFF, 0.05 + t.shotIndex);
      beamLine(g, len, wingmen ? 6 : 8, 0xFFFFFF, 0.1 + t.shotIndex);
      // shotTimer serves as a flag here: 2 means the text has been shown.
      if (t.shotTimer < 1) {
        t.shotTimer = 2;
        fxSpawn.push_back(floatingTextAt(player->x, player->y, 0x6CCFF7, wingmen ? "Wingmen Disabled" : "Weapon Disabled"));
      }
    }
  }
  if (cir) cir->alpha = 1;
  t.onTimer += counted;
}

void GameRoot::healerTurret(int i) {
  Turret& t = turs[static_cast<std::size_t>(i)];
  plat::Clip& clip = *t.clip;
  const bool slow = slowMoRunning();
  const int counted = !slow || slowMoTickOpen() ? 1 : 0;
  auto& rnd = pf.random;
  auto glow = clip.getChildByName("glow");

  // A boss without body circles has nothing to beam at; the healing still runs.
  const bool haveTarget = !bossCols.empty();
  double cx = 0, cy = 0;
  if (haveTarget) {
    // Drawn on idle calls as well, so moving it below the cycle test would change the sequence of
    // random numbers everything else receives. The next line keeps the index valid if the product
    // reaches the size.
    std::size_t pick = static_cast<std::size_t>(std::floor(static_cast<double>(bossCols.size()) * rnd.next()));
    if (pick >= bossCols.size()) pick = bossCols.size() - 1;
    const BossCircle& bc = bossCols[pick];
    cx = toInt((theBoss ? theBoss->x : 0) + bc.circleDx);
    cy = toInt((theBoss ? theBoss->y : 0) + bc.circleDy);
  }
  const double tx = toInt(clip.x), ty = toInt(clip.y);

  switch (advanceCycle(t, counted, bossDelayMod, bossOnMod)) {
    case Cycle::reset:
      return;
    case Cycle::idle:
      if (glow) glow->alpha = 0;
      clip.setRotation(0);
      return;
    case Cycle::active:
      break;
  }

  t.shotIndex += counted;
  if (t.shotIndex > 1 && haveTarget) {
    clip.setRotation(faceRotation(clip.x, clip.y, cx, cy, radToDeg));
    const double j = rnd.spread(0.1);
    // Leaves a small random remainder instead of 0: if it is positive the next counted call beams
    // again, otherwise it takes two.
    t.shotIndex = j;
    if (fxClip) {
      // Drawn on the effects layer between two field positions, so the turret's rotation affects
      // only its art and not this beam.
      plat::Graphics& g = fxClip->graphics();
      static constexpr struct { double w; std::uint32_t rgb; double a; } kLines[4] = {
          {12, 0x000066, 0.1}, {8, 0x3300DD, 0.2}, {6, 0x3300DD, 0.3}, {4, 0xA738F1, 0.8}};
      for (const auto& l : kLines) {
        g.lineStyle(l.w, l.rgb, l.a + j);
        g.moveTo(tx, ty);
        g.lineTo(cx, cy);
      }
    }
    fxSpawn.push_back(floatingTextAt(cx, cy, 0xA738F1, "+"));
    if (glow) glow->alpha = 1;
  }
  // Runs on every active call, whether or not a beam was drawn: with a maximum of 5000, health of
  // 3000 becomes 3005. A boss at 0 is not brought back.
  if (bossHealth > 0 && bossHealth < bossHealthMax) bossHealth = toInt(bossHealth + bossHealthMax * 0.001);
  t.onTimer += counted;
}
