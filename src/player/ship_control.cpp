// The ship follows a point above the finger, and once the HUD has declared it dead plays its
// death sequence and hands over to the game-over screen.
#include <cmath>

#include "shell/game_root.hpp"

namespace {

// The ship flies this far above the finger, so the finger never covers it.
constexpr double kFingerLead = 50;
constexpr int kDeathEnds = 121;

}  // namespace

void GameRoot::movePlayer() {
  // The endless survival level shows how long it was survived: 30 steps a second.
  if (gameMode == modeSurvival && currentLevel == 2) {
    if (++gameTimeTicks >= 30) {
      gameTimeTicks = 0;
      if (++gameTimeSecs >= 60) {
        gameTimeSecs = 0;
        ++gameTimeMins;
      }
    }
  }

  if (wingType != wingmanNone && wings) wings->alpha = allowWings ? 1 : 0.3;
  if (playerDead) {
    deathSequence();
    return;
  }
  if (!player) return;

  // The pointer is read relative to the game display, which the screen shake moves.
  const plat::ClipPtr& display = pf.stage.root();
  double dx = pf.stage.pointerX() - display->x - player->x;
  double dy = pf.stage.pointerY() - display->y - player->y - kFingerLead;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d >= playerSpeed && d > 0) {
    dx = dx / d * playerSpeed;
    dy = dy / d * playerSpeed;
  }
  if (wings) {
    // Half a step behind, and not held in the band.
    wings->x = player->x + 0.5 * dx;
    wings->y = player->y + 0.5 * dy;
  }
  weaponY = dy;
  weaponX = dx;
  player->x += dx;
  player->y += dy;
  if (player->y < 19) player->y = 20;
  if (player->y > 581) player->y = 580;
  if (player->x < 15) player->x = 16;
  if (player->x > 485) player->x = 484;
  if (hitBox && hitbox) {
    hitbox->x = player->x;
    hitbox->y = player->y;
  }
}

void GameRoot::deathSequence() {
  const int n = ++playerDeadTicks;
  weaponsOff = true;
  const plat::ClipPtr& display = pf.stage.root();
  const double shipX = player ? player->x : 0;
  const double shipY = player ? player->y : 0;

  if (n <= 81) {
    hudParts.fastFlash->gotoAndPlay(2);
    if (pf.random.next() > 0.8) {
      const double u1 = pf.random.next(), u2 = pf.random.next();
      const double u3 = pf.random.next(), u4 = pf.random.next();
      const double u5 = pf.random.next();
      fxSpawn.push_back(effectAt(EffectKind::boom1, shipX + 20 * u1 - 20 * u2, shipY + 20 * u3 - 20 * u4, 0.5 + 0.5 * u5));
      soundsList.emplace_back("boom");
    }
  }
  if (n == 80) {
    fxSpawn.push_back(effectAt(EffectKind::bossdeath, shipX, shipY, 3));
    fxSpawn.push_back(effectAt(EffectKind::boom1, shipX, shipY, 1.5));
    soundsList.emplace_back("boom");
  }
  if (n >= 82 && n < kDeathEnds) {
    if (player) player->alpha = 0;
    display->alpha -= 0.03;
  }
  if (n >= kDeathEnds) {
    display->alpha = 1;
    clearGame();
    gamePaused = true;
    gameLoaded = false;
    newGame();
    addMenu_GameOver();
    playerDead = false;
  }
}

void GameRoot::reportDown() {
  if (autoFire) {
    addOn = true;
  } else {
    wTimer = 999;
    mouseD = true;
  }
}

void GameRoot::reportUp() {
  if (!autoFire) mouseD = false;
}
