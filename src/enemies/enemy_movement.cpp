// The enemy pass: abilities, kills with their payout and drop, minions, path flight, volleys,
// and the removal of dead and departed enemies with the index fixes of the player's records.
#include <algorithm>
#include <cmath>
#include <string>

#include "shell/game_root.hpp"

namespace {

constexpr int kComboWindow = 40;
constexpr int kNoLaserTarget = 99;
constexpr int kNoShotTarget = 999;

// An enemy spawned on a previous level's tables may point past the current ones; it then
// flies and dies as a plain type rather than reading out of bounds.
const EnemyType& typeOf(const std::vector<EnemyType>& table, int row) {
  static const EnemyType plain{};
  if (row < 0 || row >= static_cast<int>(table.size())) return plain;
  return table[static_cast<std::size_t>(row)];
}

bool isSentinel(int v) { return v == 99 || v == 999 || v == 9999; }

// The number of removed indices below v; `removed` is ascending.
int removedBelow(const std::vector<int>& removed, int v) {
  return static_cast<int>(std::lower_bound(removed.begin(), removed.end(), v) - removed.begin());
}

bool wasRemoved(const std::vector<int>& removed, int v) {
  return std::binary_search(removed.begin(), removed.end(), v);
}

// A shot's enemy index after the removals: the none value for a removed enemy, lowered for a
// later one. Only a real index of this pass is touched: sentinels and unused values stay.
void fixShotTarget(int& target, const std::vector<int>& removed, int countBefore) {
  if (target < 0 || target >= countBefore || isSentinel(target)) return;
  if (wasRemoved(removed, target)) {
    target = kNoShotTarget;
  } else {
    target -= removedBelow(removed, target);
  }
}

}  // namespace

void GameRoot::moveEnemies() {
  comboTimer = std::max(0, comboTimer - 1);
  eSheildLimit = 0;
  const int count = static_cast<int>(enemies.size());
  const bool slow = slowMoRunning();
  const bool slowOpen = !slow || slowMoTickOpen();

  for (int i = 0; i < count; ++i) {
    runEnemyAbility(i);
    // An ability may have appended minions: take the entry afresh.
    Enemy& e = enemies[static_cast<std::size_t>(i)];
    if (e.health <= 0) {
      killEnemy(i);
      continue;
    }
    if (e.segment == kMinionSegment) steerMinion(i, slow);
    if (e.segmentTicks > e.segmentLength) nextPathSegment(i, slow);
    enemyVolley(i, slowOpen);
    e.segmentTicks += 1;
    e.clip->x += e.velX;
    e.clip->y += e.velY;
  }

  if (!enemies_Splice.empty()) removeEnemies();
}

void GameRoot::runEnemyAbility(int i) {
  const Enemy& e = enemies[static_cast<std::size_t>(i)];
  const int code = typeOf(*enemyData, e.typeRow).specialCode;
  const int grade = code % 10;
  if (code <= 0 || grade <= 0 || e.segment == kMinionSegment) return;
  switch (code / 10) {
#define LD_RUN_ABILITY(name, ...) case ability##name: special##name(i, grade); break;
    LD_ABILITY_KINDS(LD_RUN_ABILITY)
#undef LD_RUN_ABILITY
    default: break;
  }
}

void GameRoot::steerMinion(int i, bool slow) {
  Enemy& e = enemies[static_cast<std::size_t>(i)];
  auto* m = std::get_if<MinionState>(&e.specialState);
  if (!m) return;
  auto& clip = *e.clip;
  ++m->age;
  if (m->age > 800 || clip.y > 650) {
    e.health = 0;
    return;
  }
  ++m->steerTicks;
  const double f = slow ? slowFactor : 1.0;
  if (m->steerTicks > 150) {
    clip.setRotation(180);
    // Scaled like the rest of its motion, so the end of slow motion does not fling it.
    e.velX = 0;
    e.velY = 11 * f;
  } else {
    const double h = (clip.rotation() - 90 + m->spin) * degToRad;
    clip.setRotation(clip.rotation() + m->spin * f);
    e.velX = 6 * std::cos(h) * f;
    e.velY = 6 * std::sin(h) * f;
  }
}

void GameRoot::nextPathSegment(int i, bool slow) {
  Enemy& e = enemies[static_cast<std::size_t>(i)];
  auto& clip = *e.clip;
  ++e.segment;
  const bool known = e.pathIndex >= 0 && e.pathIndex < static_cast<int>(paths.size());
  const Path path = known ? paths[static_cast<std::size_t>(e.pathIndex)] : Path{};
  if (e.segment >= static_cast<int>(path.size()) - 1) {
    // Past its path's end and off the field: it leaves with this pass's removals.
    if (clip.x > 550 || clip.x < -50 || clip.y > 650 || clip.y < -50) {
      if (enemies_Splice.empty() || enemies_Splice.back() != i) enemies_Splice.push_back(i);
    }
    return;
  }
  const PathPoint& p = path[static_cast<std::size_t>(e.segment)];
  const double s = typeOf(*enemyData, e.typeRow).pathSpeed;
  e.segmentTicks = 0;
  e.segmentLength = s != 0 ? std::ceil(p.segLength / s) : 0;
  clip.setRotation(p.pointRot);
  e.velX = p.dirX * s;
  e.velY = p.dirY * s;
  if (slow) {
    e.velX *= slowFactor;
    e.velY *= slowFactor;
    e.segmentLength *= 10.0 / (10.0 * slowFactor);
  }
}

void GameRoot::enemyVolley(int i, bool slowOpen) {
  Enemy& e = enemies[static_cast<std::size_t>(i)];
  const EnemyType& type = typeOf(*enemyData, e.typeRow);
  if (!e.firing) {
    if (e.volleysLeft > difAmt) {
      if (slowOpen) --e.volleyDelay;
      if (e.volleyDelay <= 0) {
        e.firing = true;
        --e.volleysLeft;
        e.volleyDelay = type.reloadTicks;
      }
    }
    return;
  }
  const bool known = e.weaponSet >= 0 && e.weaponSet < static_cast<int>(enemyWeapons.size());
  const WeaponSet set = known ? enemyWeapons[static_cast<std::size_t>(e.weaponSet)] : WeaponSet{};
  if (slowOpen) ++e.shotTimer;
  while (e.firing) {
    if (e.shotIndex < 0 || e.shotIndex >= static_cast<int>(set.size())) {
      e.firing = false;
      e.shotIndex = 0;
      break;
    }
    const ShotRow& r = set[static_cast<std::size_t>(e.shotIndex)];
    if (e.shotTimer < r.shotDelay * difRate) break;
    e.shotTimer = 0;
    ++e.shotIndex;
    eShotSpawn.push_back(ShotRequest{r, e.clip->x, e.clip->y, type.bulletType});
    if (e.shotIndex >= static_cast<int>(set.size())) {
      e.firing = false;
      e.shotIndex = 0;
    }
  }
}

// The entries go in one sweep, then the indices the player's records hold follow.
void GameRoot::removeEnemies() {
  const int countBefore = static_cast<int>(enemies.size());
  std::vector<int>& removed = enemies_Splice;
  for (std::size_t k = 0; k < removed.size(); ++k) {
    Enemy& gone = enemies[static_cast<std::size_t>(removed[k])];
    if (gone.clip) {
      gone.clip->removeFromParent();
      gone.clip.reset();
    }
    enemiesOff = static_cast<int>(k) + 1;
  }
  std::size_t w = 0;
  for (std::size_t r = 0, k = 0; r < enemies.size(); ++r) {
    if (k < removed.size() && removed[k] == static_cast<int>(r)) {
      ++k;
      continue;
    }
    if (w != r) enemies[w] = std::move(enemies[r]);
    ++w;
  }
  enemies.resize(w);
  fixEnemyIndices(removed, countBefore);
  enemies_Splice.clear();
  enemiesOff = 0;
}

// The wingmen's and the strike's records of enemies by index, after `removed` (ascending) left
// a list of countBefore.
void GameRoot::fixEnemyIndices(const std::vector<int>& removed, int countBefore) {
  if (wingType == wingmanLaser) {
    for (auto& t : wingTargets) {
      if (t.target >= 0 && t.target < countBefore && !isSentinel(t.target) && wasRemoved(removed, t.target)) {
        t.target = kNoLaserTarget;
      }
    }
  } else if (wingType == wingmanRocket) {
    for (auto& s : pRockets) fixShotTarget(s.target, removed, countBefore);
  } else if (wingType == wingmanTargeted) {
    // A dart may be aimed at a turret or a part: only enemy darts hold enemy indices.
    for (auto& s : pRockets) {
      if (s.targetKind == 0) fixShotTarget(s.target, removed, countBefore);
    }
  }
  if (playerType == shipRockets) {
    for (auto& s : bombBullets) fixShotTarget(s.target, removed, countBefore);
  }
}

void GameRoot::killAllEnemies() {
  prepareForcedKill();
  moveEnemies();
}

void GameRoot::prepareForcedKill() {
  for (auto& e : enemies) {
    e.health = 0;
    // The guard would restore the health; shield and vortex enemies of any grade drop it.
    if (auto* s = std::get_if<ShieldState>(&e.specialState)) s->guardHp = -1;
    if (auto* v = std::get_if<VortexState>(&e.specialState)) v->guardHp = -1;
  }
}

void GameRoot::killEnemy(int i) {
  const Enemy& e = enemies[static_cast<std::size_t>(i)];
  const EnemyType& type = typeOf(*enemyData, e.typeRow);
  const double ex = e.clip ? e.clip->x : 0;
  const double ey = e.clip ? e.clip->y : 0;
  const double sx = player ? player->x : 0;
  const double sy = player ? player->y : 0;
  const bool minion = e.segment == kMinionSegment;

  shakeTicks = 7;
  soundsList.emplace_back("boom");

  if (comboTimer <= 0) {
    if (comboCount > 1) {
      statComboLevel = std::max(statComboLevel, comboCount);
      fxSpawn.push_back(floatingTextAt(ex, ey, 0x6CCFF7, "Combo x" + std::to_string(comboCount)));
      scoreAdd += 50 * comboCount;
      playerTension += 20 * comboCount;
      if (cardComboMoney) {
        const int m = comboCount * currentLevel * 10;
        fxSpawn.push_back(floatingTextAt(sx + 20, sy, 0xFF9900, "$" + std::to_string(m)));
        playerMoney += m;
      }
    }
    comboTimer = kComboWindow;
    comboCount = 0;
  } else {
    comboTimer = kComboWindow;
    ++comboCount;
  }

  if (enemies_Splice.empty() || enemies_Splice.back() != i) enemies_Splice.push_back(i);
  scoreAdd += 3637;
  scoreMult += 0.122938;
  playerAdd += 7;
  playerTension += 10;

  if (player) {
    const double dx = sx - ex, dy = sy - ey;
    if (2 * (dx * dx + dy * dy) <= closeKill_Rad) {
      addHeld(statCloseAll, 1);
      if (cardProximityAdd) playerAdd += 5;
      scoreAdd += 1856;
      playerTension += 280;
      hudMessage(cardProximityAdd ? "Close Range Kill +" : "Close Range Kill", 0x6CCFF7);
    }
  }

  fxSpawn.push_back(effectAt(EffectKind::boom1, ex, ey, type.bulletType != 0 ? 1.3 : minion ? 0.6 : 1.0));

  if (type.specialCode != 0 && !minion) {
    int b = cash1000;
    if (pf.random.next() < 0.5 && canDropBonus(powerPurple)) b = powerPurple;
    bonusSpawn.push_back(PickupRequest{ex, ey, b});
    return;
  }
  const DropTable& table = cardMoney && cardPurple ? ranPow4 : cardMoney ? ranPow2 : cardPurple ? ranPow3 : ranPow1;
  // The boss rush runs on to level 6; its drops stay on the last row.
  const int row = std::clamp(currentLevel - 1, 0, DropTable::kRows - 1);
  dropDraw(table, row, ex, ey);
}

bool GameRoot::canDropBonus(int bonusType) const {
  switch (bonusType) {
    case powerRed: return wRate < weaponMax;
    case powerGreen: return wSpeed < weaponMax;
    case powerBlue: return wSpread < weaponMax;
    case powerPurple: return wRate < weaponMax || wSpeed < weaponMax || wSpread < weaponMax;
    default: return true;
  }
}

void GameRoot::dropDraw(const DropTable& table, int row, double x, double y) {
  ranPow = ranPow >= DropTable::kCycle - 1 ? 0 : ranPow + 1;
  const int b = table[static_cast<std::size_t>(row)][static_cast<std::size_t>(ranPow)];
  if (canDropBonus(b)) bonusSpawn.push_back(PickupRequest{x, y, b});
}
