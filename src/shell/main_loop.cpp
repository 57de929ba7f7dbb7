// One tick of the game: sounds, the touch gate, the resume countdown, then the game step.
#include "player/weapon_kinds.hpp"
#include "shell/game_root.hpp"

namespace {
constexpr int kResumeTicks = 50;  // paused ticks after a resume; the next one runs the step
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
  // A pass is traced under the name it is called by.
#define LD_RUN(method) (trace(#method), method())
  auto runKind = [&](const auto* row) {
    if (!row) return;
    trace(row->pass);
    (this->*(row->run))();
  };
  // Beams and lasers are drawn anew by this tick's passes.
  trace("getready");
  hudParts.getready->gotoAndStop(1);
  if (fxClip) fxClip->graphics().clear();
  LD_RUN(updateHUD);
  // The projectile primary weapons see where targets stood last tick.
  if (const WeaponKind* w = weaponKind(weaponType); w && !w->late) runKind(w);
  // Boss rig and boss; a turret may clear the two permissions again this tick.
  if (bossMode) {
    allowWings = true;
    allowWeps = true;
    LD_RUN(droneLoop);
    LD_RUN(loopTurrets);
    LD_RUN(bossLoop);
  }
  // The boss rush has no script: the step keeps the fights coming.
  if (gameMode == modeBosses) {
    trace("bossRush");
    if (currentLevel < 6) bossMode = true;
  } else {
    LD_RUN(spawnEnemies);
  }
  // Enemies, their shots, bullets and rockets.
  LD_RUN(moveEnemies);
  LD_RUN(spawnEnemyBullets);
  LD_RUN(enemyBullets);
  LD_RUN(move_eRockets);
  // From the ship's pass on, a pass may end the level (the death sequence, the end of
  // the level-end sequence). The passes after it would find only the cleaned-up state with no
  // ship, so they are skipped rather than asked to guard against it one by one.
  LD_RUN(movePlayer);
  if (!gameLoaded) return;
  LD_RUN(moveBonuses);
  if (!gameLoaded) return;
  LD_RUN(loopFx);
  if (!gameLoaded) return;
  // The beam sees this tick's positions.
  if (const WeaponKind* w = weaponKind(weaponType); w && w->late) {
    runKind(w);
    if (!gameLoaded) return;
  }
  // The wingman's permission to fire this tick.
  fireWings = autoFire || wingAutoFire || mouseD;
  runKind(wingKind(wingType, wingLevel));
  if (!gameLoaded) return;
  if (addActive) {
    LD_RUN(addLoop);
    if (!gameLoaded) return;
  }
  // Only ships 2 and 3 leave strike projectiles.
  if (!bombBullets.empty()) {
    if (playerType == shipAllies) LD_RUN(bombAlliesBullets);
    else if (playerType == shipRockets) LD_RUN(bombRocketsBullets);
    if (!gameLoaded) return;
  }
  if (levelDone) LD_RUN(endOfLevel);
#undef LD_RUN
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
