// One tick of the game: sounds, the touch gate, the resume countdown, then the game step.
#include "shell/game_root.hpp"

namespace {
constexpr int kResumeTicks = 50;  // paused ticks after a resume; the next one runs the step

// The pass each primary weapon and each wingman runs, by kind: one row a kind, named after the
// method it runs (the name is what passTrace records).
struct KindPass {
  int kind;
  const char* name;
  void (GameRoot::*run)();
  int fromLevel = 0;  // a later row of a kind takes over from this wingLevel on
};
#define LD_PASS(method) #method, &GameRoot::method

// The projectile weapons fire before anything moves and see where targets stood last tick;
// the beam is late (kLateWeapon) and sees this tick's positions.
constexpr int kLateWeapon = wepBeams;
constexpr KindPass kWeaponPasses[] = {
    {wepShuriken, LD_PASS(fireLarge)}, {wepClassic, LD_PASS(fireClassic)}, {wepWave, LD_PASS(fireWave)},
    {wepCurved, LD_PASS(fireCurved)},  {wepBeams, LD_PASS(fireFlame)},
};

// The rocket wingman's first two levels fly simple rockets, the later ones homing ones.
constexpr KindPass kWingPasses[] = {
    {wingmanLaser, LD_PASS(wingLaser)},
    {wingmanRocket, LD_PASS(wingRocketSimple)},
    {wingmanRocket, LD_PASS(wingRocketComplex), 3},
    {wingmanShower, LD_PASS(wingRay)},
    {wingmanElectric, LD_PASS(wingElectric)},
    {wingmanTargeted, LD_PASS(wingTarget)},
};
#undef LD_PASS

// The row for this kind at this level, or null: kinds without a pass (none, unknown) run
// nothing. A kind's first row holds at any level.
template <std::size_t N>
const KindPass* passFor(const KindPass (&rows)[N], int kind, int level = 0) {
  const KindPass* found = nullptr;
  for (const KindPass& r : rows)
    if (r.kind == kind && (!found || level >= r.fromLevel)) found = &r;
  return found;
}

}  // namespace

void GameRoot::main() {
  playSounds();
  if (playerDelay) startDelay();
  if (pausePauseDelay && gamePaused) {
    ++pausePauseDelayTicks;
    if (pausePauseDelayTicks > kResumeTicks) {
      pausePauseDelayTicks = 0;
      gamePaused = false;
      pausePauseDelay = false;
    }
  }
  // Tested once, after the gate and the countdown, so either lets this very tick run.
  if (!gamePaused) {
    gameStep();
  } else {
    // A press while paused must never trigger a special later.
    addOn = false;
    delayAddOn = 0;
  }
}

void GameRoot::gameStep() {
  auto trace = [this](const char* pass) {
    if (passTrace) passTrace->push_back(pass);
  };
  auto runKind = [&](const KindPass* p) {
    if (!p) return;
    trace(p->name);
    (this->*(p->run))();
  };
  // Beams and lasers are drawn anew by this tick's passes.
  trace("getready");
  hudParts.getready->gotoAndStop(1);
  if (fxClip) fxClip->graphics().clear();
  trace("updateHUD");
  updateHUD();
  // The projectile primary weapons see where targets stood last tick.
  if (weaponType != kLateWeapon) runKind(passFor(kWeaponPasses, weaponType));
  // Boss rig and boss; a turret may clear the two permissions again this tick.
  if (bossMode) {
    allowWings = true;
    allowWeps = true;
    trace("droneLoop");
    droneLoop();
    trace("loopTurrets");
    loopTurrets();
    trace("bossLoop");
    bossLoop();
  }
  // The boss rush has no script: the step keeps the fights coming.
  if (gameMode == modeBosses) {
    trace("bossRush");
    if (currentLevel < 6) bossMode = true;
  } else {
    trace("spawnEnemies");
    spawnEnemies();
  }
  // Enemies, their shots, bullets and rockets.
  trace("moveEnemies");
  moveEnemies();
  trace("spawnEnemyBullets");
  spawnEnemyBullets();
  trace("enemyBullets");
  enemyBullets();
  trace("move_eRockets");
  move_eRockets();
  // From the ship's pass on, a pass may end the level (the death sequence, the end of
  // the level-end sequence). The passes after it would find only the cleaned-up state with no
  // ship, so they are skipped rather than asked to guard against it one by one.
  trace("movePlayer");
  movePlayer();
  if (!gameLoaded) return;
  trace("moveBonuses");
  moveBonuses();
  if (!gameLoaded) return;
  trace("loopFx");
  loopFx();
  if (!gameLoaded) return;
  // The beam sees this tick's positions.
  if (weaponType == kLateWeapon) {
    runKind(passFor(kWeaponPasses, weaponType));
    if (!gameLoaded) return;
  }
  // The wingman's permission to fire this tick.
  fireWings = autoFire || wingAutoFire || mouseD;
  runKind(passFor(kWingPasses, wingType, wingLevel));
  if (!gameLoaded) return;
  if (addActive) {
    trace("addLoop");
    addLoop();
    if (!gameLoaded) return;
  }
  // Only ships 2 and 3 leave strike projectiles.
  if (!bombBullets.empty()) {
    if (playerType == shipAllies) {
      trace("bombAlliesBullets");
      bombAlliesBullets();
    } else if (playerType == shipRockets) {
      trace("bombRocketsBullets");
      bombRocketsBullets();
    }
    if (!gameLoaded) return;
  }
  if (levelDone) {
    trace("endOfLevel");
    endOfLevel();
  }
}

// The gate's box is not centred: it reaches the clip's whole size plus 30 to the right and
// below the ship's position, and only 30 to the left and above.
void GameRoot::startDelay() {
  if (hud) {
    if (hud->alpha < 1) hud->alpha += 0.05;
    else hud->alpha = 1;
  }
  if (!player) return;
  const double px = pf.stage.pointerX();
  const double py = pf.stage.pointerY();
  const bool inside = px > player->x - 30 && px < player->x + player->width() + 30 &&
                      py > player->y - 30 && py < player->y + player->height() + 30;
  if (!inside) return;
  gamePaused = false;
  playerDelay = false;
  gameLoaded = true;
  if (hud) {
    hudParts.delay.clip->gotoAndPlay(3);
    hudParts.delay.levelText->gotoAndPlay(2);
    hud->alpha = 1;
  }
}

void GameRoot::ongamestop() {
  if (!gameLoaded) return;
  const bool strike = addActive && addType == addStrike && addClip;
  if (!gamePaused) {
    addMenu_Pause();
    gamePaused = true;
    if (strike) {
      addClip->stop();
      if (playerType == shipBlackHole) {
        addClip->child("bg")->stop();
        addClip->child("hole")->stop();
        addClip->child("part")->alpha = 0;
      }
    }
    return;
  }
  // Paused with the menu open, or counting down: (re)start the countdown.
  admobad.setVisibility(false);
  hudParts.getready->gotoAndStop(2);
  pausePauseDelayTicks = 0;
  pausePauseDelay = true;
  removeMenu_Pause();
  if (strike) {
    addClip->play();
    if (playerType == shipBlackHole) {
      addClip->child("hole")->play();
      addClip->child("bg")->play();
    }
  }
}

GamePhase GameRoot::gamePhase() const {
  if (!gamePaused && gameLoaded) {
    if (levelDone) return GamePhase::levelEnd;
    if (playerDead) return GamePhase::dying;
    return GamePhase::playing;
  }
  if (gamePaused && gameLoaded) return pausePauseDelay ? GamePhase::resumeCountdown : GamePhase::paused;
  if (playerDelay) return GamePhase::touchGate;
  return GamePhase::inMenus;
}
