// Preparing the next boss and bringing it onto the field.
#include <algorithm>
#include <string>

#include "shell/game_root.hpp"

namespace {

// Entrance timeline (boss clock values while the boss is not ready).
constexpr int kWaitEnd = 10;          // below: waiting for a clear field
constexpr int kStartTicks = 11;       // where the start leaves the clock
constexpr int kNoWarningTicks = 300;  // a mini boss without warning skips ahead to its descent
constexpr int kWarningEnd = 110;
constexpr int kDescentEnd = 400;
constexpr int kArrived = 401;
constexpr int kSettleEnd = 405;
constexpr int kFadeEnd = 435;
constexpr int kReadyTick = 436;

constexpr int kEnemyFreeTicks = 70;  // enemy-free ticks after which bullets no longer hold it
constexpr std::size_t kFewBullets = 8;
constexpr double kEntranceY = 100;
constexpr double kFadeStep = 0.025;
constexpr double kFadeCap = 0.8;
constexpr double kShake = 7;
constexpr double kShakeClamp = 3;

void raiseAlpha(const plat::ClipPtr& c) {
  if (c) c->alpha = std::min(kFadeCap, c->alpha + kFadeStep);
}

void opaque(const plat::ClipPtr& c) {
  if (c) c->alpha = 1;
}

// The banner's title sits at the bottom of its nest of levelText clips.
}  // namespace

void GameRoot::clearBossTables() {
  boss.reset();
  bossCols.reset();
  bossPath.reset();
  bossWeps.reset();
  bossShots.reset();
  bossParts.reset();
  bossTurs.reset();
}

void GameRoot::bindBossTables(int episode, int level, int kind) {
  boss = boss_[episode][level][kind];
  bossCols = bossCols_[episode][level][kind];
  bossPath = bossPath_[episode][level][kind];
  bossWeps = bossWeps_[episode][level][kind];
  bossShots = bossShots_[episode][level][kind];
  bossParts = bossParts_[episode][level][kind];
  bossTurs = bossTurs_[episode][level][kind];
}

void GameRoot::destroyBossRig() {
  for (auto& t : turs) t.health = 0;
  for (auto& p : parts) p.health = 0;
  droneLoop();
  loopTurrets();
  for (auto& p : parts)
    if (p.clip) p.clip->removeFromParent();
  // A turret clip left over would stay on the layer into the next level.
  for (auto& t : turs)
    if (t.clip) t.clip->removeFromParent();
  turs.clear();
  parts.clear();
}

void GameRoot::resetBossFight() {
  bossDelayMod = 1;
  bossOnMod = 1;
  bossCurShot = 0;
  bossShotTicks = 0;
  bossCurWep = 0;
  bossLevel = phaseTurrets;
  bossMoveTicks = 0;
  bossPathPos = 0;
  bossV_x = 0;
  bossV_y = 0;
  bossV_l = 0;
  bossDistance = 0;
  bossReady = false;
  bossTicks = 0;
  bossMode = false;
}

void GameRoot::selectBossTables(int kind) {
  clearBossTables();
  // Only two kinds exist; anything but the mini boss is the main boss, as its clip is.
  const int n = kind == miniBoss ? miniBoss : mainBoss;
  int e = currentStage == 1 || currentStage == 2 ? currentStage : 3;
  int l = currentLevel;
  if (l < 0 || l > 5) return;
  if (l == 0) {
    e = 0;
    l = 1;
  }
  bindBossTables(e, l, n);
}

void GameRoot::clearEnemyRockets() {
  for (auto& r : eRockets)
    if (r.clip) r.clip->removeFromParent();
  eRockets.clear();
  eRockets_Splice.clear();
  eRocketsOff = 0;
}

void GameRoot::newBoss(int, int, int kind) {
  const plat::ClipPtr& display = pf.stage.root();
  endBoss = false;

  // The old body leaves the display now; the reference stays until the old rig has died, so
  // the part pass can still find the mounts its last explosions come from.
  if (theBoss) theBoss->removeFromParent();

  // Whatever is left of the previous boss dies with its usual effects and drops.
  destroyBossRig();
  partCols.clear();
  theBoss.reset();

  resetBossFight();
  bossDying = false;
  allowWings = true;
  allowWeps = true;

  selectBossTables(kind);

  const std::string level = std::to_string(currentLevel);
  theBoss = pf.library.create((kind == miniBoss ? "mini_" : "boss_") + level);
  if (auto bad = theBoss->find("bad")) bad->alpha = 0;
  display->addChild(theBoss);
  theBoss->cacheAsBitmap = true;

  stackFlyingLayers();

  theBoss->alpha = 0;
  theBoss->x = 250;
  theBoss->y = -600;

  bossHealth = boss->bossHp;
  bossHealthMax = bossHealth;
  hudParts.boss.masky->x = 0;
  hudParts.boss.cap->x = assets::hud_size::kBossCap;
}

void GameRoot::spawnBoss() {
  ++bossTicks;

  if (bossTicks < kWaitEnd) {
    // The boss must be built from this level's tables, never the previous level's.
    if (!levelTablesReady) {
      bossTicks = 0;
      return;
    }
    bool start = false;
    if (enemies.empty()) {
      ++bossWaitLimit;
      if (bossWaitLimit > kEnemyFreeTicks) {
        bossWaitLimit = 0;
        start = true;
      } else if (eBullets.size() <= kFewBullets) {
        start = true;
      }
    }
    if (!start) {
      bossTicks = 0;
      return;
    }
    bossMusicPos = 0;
    bossDying = false;  // the level's first boss comes without a preparation of its own
    weaponsOff = true;
    bossTicks = kStartTicks;
    clearEnemyRockets();
    if (gameMode == modeBosses || endBoss) {
      newWarn = pf.library.create("warningClip");
      newWarn->x = 0;
      newWarn->y = 100;
      pf.stage.root()->addChild(newWarn);
    } else {
      bossTicks = kNoWarningTicks;
    }
    spawnBossParts();
    spawnTurrets();
    return;
  }

  if (bossTicks <= kWarningEnd) {
    absorbBullets = true;
    bossWaitLimit = 0;
    return;
  }

  if (bossTicks <= kDescentEnd) {
    absorbBullets = true;
    auto& rnd = pf.random;
    const auto& root = pf.stage.root();
    const double dx = rnd.spread(kShake);
    root->x = std::clamp(root->x + dx, -kShakeClamp, kShakeClamp);
    const double dy = rnd.spread(kShake);
    root->y = std::clamp(root->y + dy, -kShakeClamp, kShakeClamp);
    if (theBoss) {
      theBoss->alpha = 0.5;
      if (theBoss->y < kEntranceY) {
        theBoss->y += endBoss ? 6 : 12;
      } else {
        theBoss->y = kEntranceY;
        bossTicks = kArrived;
      }
    }
    hudParts.delay.clip->gotoAndStop(3);
    // The title stands at its frame 2 (fully shown) until the boss is ready.
    hudParts.delay.levelText->gotoAndStop(2);
    hudParts.delay.levelText->setText(boss->bossName);
    return;
  }

  if (bossTicks <= kSettleEnd) {
    pf.stage.root()->x = 0;
    pf.stage.root()->y = 0;
    return;
  }

  if (bossTicks <= kFadeEnd) {
    raiseAlpha(theBoss);
    for (auto& t : turs) raiseAlpha(t.clip);
    for (auto& p : parts) raiseAlpha(p.clip);
    raiseAlpha(hudParts.boss.clip);
    return;
  }

  if (bossTicks == kReadyTick) {
    absorbBullets = false;
    if (!(addActive && addType == addStrike)) weaponsOff = false;
    for (auto& t : turs) opaque(t.clip);
    for (auto& p : parts) opaque(p.clip);
    opaque(theBoss);
    if (theBoss) theBoss->setRotation(0);
    hudParts.delay.levelText->gotoAndPlay(2);
    hudParts.delay.clip->play();
    bossReady = true;
    bossTicks = 0;
  }
}
