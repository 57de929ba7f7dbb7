// The boss pass: entrance, phases, flight, weapons and the death sequence.
#include <algorithm>
#include <cmath>
#include <string>

#include "shell/game_root.hpp"

namespace {

constexpr int kDeadBoss = -999;  // bossHealth while the death sequence runs
constexpr int kBlastTicks = 80;
constexpr int kFinalBlast = 101;
constexpr int kDeathEnd = 102;
constexpr double kPartDecay = 50;  // hit points a part loses per tick in the break-up phase

}  // namespace

void GameRoot::bossLoop() {
  if (!bossReady) {
    spawnBoss();
    return;
  }
  // Death before phases: a boss that falls straight to 0 skips the later phases.
  if (bossHealth <= 0 || bossDying) {
    bossDeathStep();
    return;
  }
  bossPhaseStep();
  bossFlightStep();
  // The boss clock; slow motion holds it for ten ticks at a time.
  if (slowMoRunning()) {
    ++bossSlowTicks;
    if (bossSlowTicks > 10.0 / (10.0 * slowFactor)) ++bossTicks;
  } else {
    ++bossTicks;
  }
  bossWeaponStep();
}

void GameRoot::enterBossPhase(int phase) {
  bossLevel = phase;
  bossPathPos = 0;
  bossCurWep = 0;
  bossTicks = 0;
  bossCurShot = 0;
}

void GameRoot::bossPhaseStep() {
  if (bossHealth <= boss->phase1Hp && bossLevel == phaseTurrets) enterBossPhase(phaseBreakup);
  if (bossHealth <= boss->phase2Hp && bossLevel <= phaseBreakup) enterBossPhase(phaseBare);

  switch (bossLevel) {
    case phaseTurrets: {
      std::size_t dead = 0;
      for (const auto& t : turs)
        if (t.health <= 0) ++dead;
      const double n = static_cast<double>(dead);
      bossDelayMod = std::max(0.1, 1 - boss->delayStep * n);
      bossOnMod = 1 + boss->onStep * n;
      if (dead >= turs.size()) enterBossPhase(phaseBreakup);
      break;
    }
    case phaseBreakup: {
      for (auto& t : turs) t.health = 0;
      std::size_t dead = 0;
      for (auto& p : parts) {
        p.health = toInt(p.health - kPartDecay);
        if (p.health <= 0) ++dead;
      }
      if (dead >= parts.size()) enterBossPhase(phaseBare);
      break;
    }
    default: {
      if (theBoss)
        if (auto bad = theBoss->find("bad")) bad->alpha = 1;
      for (auto& t : turs) t.health = 0;
      for (auto& p : parts) p.health = 0;
      break;
    }
  }
}

void GameRoot::bossFlightStep() {
  if (!theBoss) return;
  const std::size_t listIndex = bossLevel == phaseBare ? 1 : 0;
  if (listIndex >= bossPath.size()) return;
  const auto& route = bossPath[listIndex];
  if (route.empty()) return;
  if (bossPathPos < 0 || bossPathPos >= static_cast<int>(route.size())) bossPathPos = 0;
  const bool bare = bossLevel == phaseBare;

  if (bossMoveTicks >= route[static_cast<std::size_t>(bossPathPos)].waitTicks) {
    bossMoveTicks = 0;
    ++bossPathPos;
    if (bossPathPos >= static_cast<int>(route.size())) bossPathPos = 0;
    const BossWaypoint& to = route[static_cast<std::size_t>(bossPathPos)];
    const double dx = to.pointX - theBoss->x;
    const double dy = to.pointY - theBoss->y;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double speed = bare ? 6 : 3;
    // A waypoint where the boss already stands is a flight of no length, not a division by 0.
    bossV_x = d > 0 ? dx / d * speed : 0;
    bossV_y = d > 0 ? dy / d * speed : 0;
    bossV_l = toInt(d / speed);
    bossDistance = 0;
    if (slowMoRunning()) {
      bossV_x *= slowFactor;
      bossV_y *= slowFactor;
      bossV_l = toInt(bossV_l * (10.0 / (10.0 * slowFactor)));
    }
  } else if (bossDistance >= bossV_l) {
    bossDistance = bossV_l;
    bossMoveTicks += bare ? 2 : 1;
  } else {
    theBoss->x += bossV_x;
    theBoss->y += bossV_y;
    ++bossDistance;
  }
}

void GameRoot::bossWeaponStep() {
  if (bossLevel < 0 || bossLevel >= static_cast<int>(bossWeps.size())) return;
  const auto& weapons = bossWeps[static_cast<std::size_t>(bossLevel)];
  if (weapons.empty()) return;
  if (bossCurWep < 0 || bossCurWep >= static_cast<int>(weapons.size())) bossCurWep = 0;
  const BossWeapon& w = weapons[static_cast<std::size_t>(bossCurWep)];
  if (bossTicks < w.tickDivisor) return;

  bossTicks = 0;
  const int shotList = w.shotList;
  const int bulletType = w.bulletType;
  const int muzzleDx = w.muzzleDx;
  const int muzzleDy = w.muzzleDy;

  bool advance = true;
  if (slowMoRunning()) {
    advance = bossSlowTicks > 10.0 / (10.0 * slowFactor);
    if (advance) bossSlowTicks = 0;
  }
  if (advance) {
    // The shot clock is whole: only the whole part of the factor counts.
    bossShotTicks = bossLevel == phaseTurrets ? toInt(bossShotTicks + bossOnMod) : bossShotTicks + 1;
  }

  // A weapon naming a shot list the boss lacks, or an empty one, fires nothing and passes on.
  const bool listOk = shotList >= 0 && shotList < static_cast<int>(bossShots.size()) &&
                      !bossShots[static_cast<std::size_t>(shotList)].empty();
  if (!listOk) {
    bossCurShot = 0;
    ++bossCurWep;
  } else {
    const auto& shots = bossShots[static_cast<std::size_t>(shotList)];
    if (bossCurShot < 0 || bossCurShot >= static_cast<int>(shots.size())) bossCurShot = 0;
    const double bx = theBoss ? theBoss->x : 0;
    const double by = theBoss ? theBoss->y : 0;
    while (bossShotTicks >= shots[static_cast<std::size_t>(bossCurShot)].shotDelay * difRate) {
      bossShotTicks = 0;
      eShotSpawn.push_back(ShotRequest{shots[static_cast<std::size_t>(bossCurShot)], bx + muzzleDx, by + muzzleDy, bulletType});
      ++bossCurShot;
      if (bossCurShot >= static_cast<int>(shots.size())) {
        bossCurShot = 0;
        ++bossCurWep;
        bossTicks = 0;
        break;
      }
    }
  }
  if (bossCurWep >= static_cast<int>(weapons.size())) bossCurWep = 0;
}

void GameRoot::bossDeathStep() {
  auto& rnd = pf.random;
  // The sentinel is pinned every tick: a healer turret still standing must not lift it (and so
  // restart the sequence or bring the boss back), and a hit landing on exactly -999 must not
  // skip the first tick.
  const bool first = !bossDying;
  bossDying = true;
  bossHealth = kDeadBoss;
  if (first) {
    bossTicks = 0;
    // A disabling turret locked at the death lets go: the fight is over.
    allowWings = true;
    allowWeps = true;
    hudParts.boss.clip->alpha = 0;
    clearEnemyRockets();
    if (gameMode == modeBosses) {
      absorbBullets = true;
    } else {
      const int cash = currentLevel == 5 ? cash1000 : cash10;
      for (auto& b : eBullets) {
        if (!b.clip) continue;
        bonusSpawn.push_back(PickupRequest{b.clip->x, b.clip->y, cash});
        b.clip->removeFromParent();
      }
      eBullets.clear();
      eBullets_Splice.clear();
      eBulletsOff = 0;
    }
  }

  ++bossTicks;
  const double cx = theBoss ? theBoss->x : 250;
  const double cy = theBoss ? theBoss->y : 100;

  if (bossTicks <= kBlastTicks) {
    shakeTicks = 7;
    hudParts.fastFlash->gotoAndPlay(2);
    if (rnd.next() > 0.8) {
      const double x = cx + rnd.spread(50);
      const double y = cy + rnd.spread(50);
      fxSpawn.push_back(effectAt(EffectKind::boom1, x, y, 0.8 + rnd.next() * 0.5));
      soundsList.emplace_back("boom");
    }
    if (rnd.next() > 0.96) {
      const double x = cx + rnd.spread(50);
      const double y = cy + rnd.spread(50);
      fxSpawn.push_back(effectAt(EffectKind::bossdeath, x, y, 0.8 + rnd.next() * 0.5));
    }
    return;
  }
  if (bossTicks == kFinalBlast) {
    shakeTicks = 7;
    absorbBullets = false;
    fxSpawn.push_back(effectAt(EffectKind::boom1, cx, cy, 2));
    fxSpawn.push_back(effectAt(EffectKind::bossdeath, cx, cy, 3));
    soundsList.emplace_back("boom");
    return;
  }
  if (bossTicks != kDeathEnd) return;

  if (gameMode == modeBosses) {
    bossMode = false;
    bossTicks = 0;
    spawnBossMode();
  } else if (endBoss) {
    // bossMode stays on so the boss music plays through the level's end.
    if (theBoss) theBoss->y = -1500;
    levelDone = true;
    levelDoneTicks = 0;
    weaponsOff = true;
  } else {
    moreflashTicks = 0;
    hudParts.moreflash->gotoAndStop(2);
    pauseSpawn = false;
    bossMode = false;
    bossTicks = 0;
    newBoss(currentLevel, currentStage, nextBossKind());
  }
}
