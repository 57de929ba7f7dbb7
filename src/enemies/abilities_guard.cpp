// Guard abilities: the shield that undoes damage while it is up, the spawner that releases
// minions while it holds, the reflector that answers hits with a volley, and the core that
// blasts its neighbours when it dies.
#include <cmath>
#include <variant>

#include "enemies/ability_hold.hpp"
#include "shell/game_root.hpp"

using ability::byGrade;
using ability::holdStep;

namespace {

constexpr int kShieldHold[] = {600, 600, 600};
constexpr int kShieldUpTicks = 90;
constexpr int kShieldDownTicks[] = {90, 60, 30};
constexpr int kShieldSparkCap = 6;  // per tick, over every shield enemy

constexpr int kSpawnerHold[] = {300, 300, 360};
constexpr int kSpawnGap[] = {20, 8, 5};
constexpr int kSpawnMax[] = {99, 17, 20};

constexpr int kReflectHold[] = {450, 450, 600};
constexpr int kReflectGap[] = {30, 20, 10};

constexpr int kCoreHold[] = {450, 450, 600};
constexpr int kCoreGap[] = {30, 20, 10};
constexpr double kCoreBlast[] = {500, 600, 700};
constexpr double kCoreReach = 250;
constexpr double kToughHp = 4000;  // enemies this strong only lose kToughBlast
constexpr double kToughBlast = 200;

void removeChildNamed(plat::Clip& host, const char* name) {
  if (auto c = host.getChildByName(name)) host.removeChild(c);
}

}  // namespace

void GameRoot::specialShield(int i, int grade) {
  Enemy& e = enemies[static_cast<std::size_t>(i)];
  auto* s = std::get_if<ShieldState>(&e.specialState);
  if (!s || !e.clip) return;  // spawned under another table's row: fly as it is
  holdStep(e, s->holdTicks, byGrade(kShieldHold, grade));

  if (s->guardUp && e.health < s->guardHp) {
    soundsList.emplace_back("eshit");
    if (s->shieldClip && s->shieldClip->currentFrame() == 1) s->shieldClip->gotoAndPlay(2);
    e.health = s->guardHp;
    e.clip->gotoAndStop(1);
    if (eSheildLimit < kShieldSparkCap) {
      for (int k = 0; k < 3; ++k) {
        ++eSheildLimit;
        fxSpawn.push_back(sparkAt(e.clip->x, e.clip->y, 2, 65 + pf.random.next() * 45, 1.2));
      }
    }
  }

  ++s->cycleTicks;
  if (s->guardUp && s->cycleTicks > kShieldUpTicks) {
    s->cycleTicks = 0;
    s->guardUp = false;
    if (s->shieldClip) s->shieldClip->alpha = 0;
    e.firing = true;
  } else if (!s->guardUp && s->cycleTicks > byGrade(kShieldDownTicks, grade)) {
    s->cycleTicks = 0;
    s->guardUp = true;
    s->guardHp = e.health;
    if (s->shieldClip) s->shieldClip->alpha = 1;
  }
}

void GameRoot::specialSpawner(int i, int grade) {
  Enemy& e = enemies[static_cast<std::size_t>(i)];
  auto* s = std::get_if<SpawnerState>(&e.specialState);
  if (!s || !e.clip) return;
  const bool counted = holdStep(e, s->holdTicks, byGrade(kSpawnerHold, grade)).counted;

  if (s->spawnTicks > byGrade(kSpawnGap, grade)) {
    s->spawnTicks = 0;
    if (s->spawnCount < byGrade(kSpawnMax, grade)) {
      ++s->spawnCount;
      const double x = e.clip->x, y = e.clip->y;
      fxSpawn.push_back(effectAt(EffectKind::refhit, x, y + 20, 0.5));
      double angle;
      int spin;
      if (s->spawnSide == 0) {
        s->spawnSide = 1;
        angle = 80;
        spin = -7;
      } else {
        s->spawnSide = 0;
        angle = 100;
        spin = 7;
      }
      Enemy m;
      m.clip = pf.library.create("spawnEnemy");
      m.clip->x = x;
      m.clip->y = y + 20 + pf.random.next() * 20;
      m.clip->setRotation(90 + angle);
      enemyClip->addChild(m.clip);
      m.typeRow = 0;
      m.pathIndex = 0;
      m.segment = kMinionSegment;
      m.segmentTicks = -99999;
      m.segmentLength = 99999;
      m.velX = 5 * std::cos(angle * degToRad);
      m.velY = 5 * std::sin(angle * degToRad);
      m.health = 200;
      m.specialState = MinionState{0, 0, spin, 0};
      enemies.push_back(std::move(m));  // `e` and `s` may dangle from here on
    }
  } else if (counted) {
    ++s->spawnTicks;
  }

  Enemy& self = enemies[static_cast<std::size_t>(i)];
  if (self.health <= 0) removeChildNamed(*self.clip, "elec");
}

void GameRoot::specialReflect(int i, int grade) {
  Enemy& e = enemies[static_cast<std::size_t>(i)];
  auto* s = std::get_if<ReflectState>(&e.specialState);
  if (!s || !e.clip) return;
  const int hold = byGrade(kReflectHold, grade);
  holdStep(e, s->holdTicks, hold);
  ++s->reflectTicks;
  // Hits count only while it stands still, up to the pass before its release.
  if (s->holdTicks < hold && e.health < s->lastHp) {
    soundsList.emplace_back("eshit");
    s->lastHp = e.health;
    if (s->reflectTicks > byGrade(kReflectGap, grade)) {
      s->reflectTicks = 0;
      fxSpawn.push_back(effectAt(EffectKind::refhit, e.clip->x, e.clip->y));
      e.firing = true;
    }
  }
}

void GameRoot::specialCore(int i, int grade) {
  Enemy& e = enemies[static_cast<std::size_t>(i)];
  auto* s = std::get_if<CoreState>(&e.specialState);
  if (!s || !e.clip) return;
  holdStep(e, s->holdTicks, byGrade(kCoreHold, grade));
  ++s->growTicks;
  if (e.health < s->lastHp) {
    s->lastHp = e.health;
    if (s->growTicks > byGrade(kCoreGap, grade)) {
      s->growTicks = 0;
      if (auto core = e.clip->getChildByName("core")) {
        core->setWidth(core->width() + 5);
        core->setHeight(core->height() + 5);
      }
    }
  }
  if (e.health > 0) return;

  removeChildNamed(*e.clip, "core");
  const double x = e.clip->x, y = e.clip->y;
  fxSpawn.push_back(effectAt(EffectKind::coredeath, x, y));
  const double blast = byGrade(kCoreBlast, grade);
  // Everyone in reach, the dying and the already queued included; enemies later in the list
  // die in this pass, earlier ones in the next, and a core among them blasts in its turn.
  for (std::size_t j = 0; j < enemies.size(); ++j) {
    if (static_cast<int>(j) == i) continue;
    Enemy& o = enemies[j];
    if (!o.clip) continue;
    if (std::hypot(o.clip->x - x, o.clip->y - y) < kCoreReach) {
      o.health -= o.health < kToughHp ? blast : kToughBlast;
    }
  }
}
