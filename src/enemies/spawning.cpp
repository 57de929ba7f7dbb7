// The level script: one row per firing tick, each row building one enemy.
#include <cmath>
#include <string>

#include "enemies/ability_hold.hpp"
#include "shell/game_root.hpp"
#include "shell/int_math.hpp"

namespace {

// Back-stepping moves at least a unit a step with sound content; a broken path (zero
// direction) must not hang the game, so the walk gives up well past any field crossing.
constexpr int kMaxEntrySteps = 2000;

// The state an ability enemy starts with. Kinds that start from their defaults need no
// overload of their own.
template <class State>
void armState(State&, Enemy&, const plat::ClipLibrary&) {}

void armState(ShieldState& s, Enemy& e, const plat::ClipLibrary& lib) {
  s.shieldClip = lib.create("enemyShield_1");
  e.clip->addChild(s.shieldClip);
  s.guardHp = e.health;
}
void armState(ReflectState& s, Enemy& e, const plat::ClipLibrary&) { s.lastHp = e.health; }
void armState(CoreState& s, Enemy& e, const plat::ClipLibrary&) { s.lastHp = e.health; }
void armState(VortexState& v, Enemy& e, const plat::ClipLibrary&) { v.guardHp = e.health; }

template <class State>
void arm(Enemy& e, const plat::ClipLibrary& lib) {
  State s;
  armState(s, e, lib);
  e.specialState = std::move(s);
}

}  // namespace

bool GameRoot::slowMoRunning() const { return addActive && addType == addSlowMo; }

bool GameRoot::slowMoTickOpen() const { return slowTimer >= 10.0 / (10.0 * slowFactor); }

void GameRoot::spawnEnemies() {
  if (pauseSpawn || currentSpawn < 0 || currentSpawn >= static_cast<int>(mapData.size())) return;
  if (!slowMoRunning() || slowMoTickOpen()) ++spawnTime;
  // By value: the end of a survival script swaps the table under us.
  const SpawnRow row = mapData[static_cast<std::size_t>(currentSpawn)];
  if (spawnTime < row.spawnDelay) return;
  if (gameMode != modeSurvival && row.bossTrigger != 0) {
    endBoss = false;
    pauseSpawn = true;
    bossMode = true;
  }
  spawnTime = 0;
  spawnFromRow(row);
  if (currentSpawn + 1 >= static_cast<int>(mapData.size())) {
    endOfScript();
  } else {
    ++currentSpawn;
  }
}

int GameRoot::nextBossKind() const {
  // Any trigger value brings the main boss after the mini boss; only 2 names a boss kind.
  return mainBoss;
}

void GameRoot::spawnFromRow(const SpawnRow& row) {
  // Broken content spawns nothing rather than reading past a table.
  if (row.typeRow < 0 || row.typeRow >= static_cast<int>(enemyData.size())) {
    pf.debug << "script row names enemy type " << row.typeRow << " of " << enemyData.size() << "\n";
    return;
  }
  const EnemyType type = enemyData[static_cast<std::size_t>(row.typeRow)];
  if (type.pathIndex < 0 || type.pathIndex >= static_cast<int>(paths.size()) ||
      paths[static_cast<std::size_t>(type.pathIndex)].empty()) {
    pf.debug << "enemy type " << row.typeRow << " names path " << type.pathIndex << " of " << paths.size() << "\n";
    return;
  }
  const Path path = paths[static_cast<std::size_t>(type.pathIndex)];
  const PathPoint& p0 = path.front();
  const double speed = type.pathSpeed;

  Enemy e;
  e.typeRow = row.typeRow;
  e.pathIndex = type.pathIndex;
  e.weaponSet = type.weaponSet;
  e.volleyDelay = type.firstDelay;
  e.volleysLeft = type.volleys == 0 ? -2 : type.volleys;
  e.health = type.enemyHp;

  const int code = type.specialCode;
  if (code == 0) {
    e.clip = pf.library.create("enemy_" + std::to_string(type.enemyGfx));
  } else {
    const int kind = code / 10;
    const int grade = code % 10;
    e.clip = pf.library.create("sEnemy_" + std::to_string(kind) + "_" + std::to_string(grade));
    if (const auto* a = abilities::kindOf(kind)) {
      // Grades above 3 are grade 3 in every other figure, and so in health.
      if (grade >= 1) e.health = ability::byGrade(a->hp, grade);
    }
    switch (kind) {
#define LD_ARM_ABILITY(name, ...) case ability##name: arm<name##State>(e, pf.library); break;
      LD_ABILITY_KINDS(LD_ARM_ABILITY)
#undef LD_ARM_ABILITY
      default: break;  // an unknown ability flies as an ordinary enemy with its own clip
    }
  }

  double x = toInt(p0.pointX) + type.offsetX;
  double y = toInt(p0.pointY) + type.offsetY;
  e.segmentLength = speed != 0 ? std::ceil(p0.segLength / speed) : 0;
  e.velX = p0.dirX * speed;
  e.velY = p0.dirY * speed;

  if (type.teleportIn == 1) {
    fxSpawn.push_back(effectAt(EffectKind::teleport, x, y, code == 0 ? 0.6 : 1));
  } else if (type.teleportIn == 0) {
    auto inside = [&] { return x > -50 && x < 550 && y > -50 && y < 550; };
    int step = 0;
    for (; step < kMaxEntrySteps && inside(); ++step) {
      x = toInt(x - e.velX);
      y = toInt(y - e.velY);
      e.segmentLength += 1;
    }
    if (step == kMaxEntrySteps) pf.debug << "enemy type " << row.typeRow << " cannot fly in from off the field\n";
  }

  if (slowMoRunning()) {
    e.velX *= slowFactor;
    e.velY *= slowFactor;
    e.segmentLength *= 10.0 / (10.0 * slowFactor);
  }

  e.clip->x = x;
  e.clip->y = y;
  e.clip->setRotation(p0.pointRot);
  if (enemyClip) enemyClip->addChild(e.clip);
  addHeld(statEnemyCount, 1);
  enemies.push_back(std::move(e));
}

void GameRoot::endOfScript() {
  if (gameMode == modeSurvival && currentLevel == 1) {
    currentSpawn = static_cast<int>(mapData.size());
    levelDone = true;
    levelDoneTicks = -90;
    genLevel_2();
  } else if (gameMode == modeSurvival && currentLevel == 2) {
    survivalMode = true;
    currentSpawn = 0;
    genLevel_2();
    hudMessage("Survival: Difficulty Up", 0xFF0066);
  } else {
    bossMode = true;
    endBoss = true;
    currentSpawn = static_cast<int>(mapData.size());
  }
}
