// The HUD pass: draws score, bars and counters, and applies the rules that live with them
// (score conversion, tension, adrenaline overflow, weapon caps, lives, regeneration, shake).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "shell/game_root.hpp"

namespace {

using assets::hud_size::kAddBar;
using assets::hud_size::kBar;
using assets::hud_size::kBossBar;
using assets::hud_size::statTop;
constexpr int kTier = 200;          // adrenaline bands
constexpr int kHeartTicks = 240;
constexpr int kLifeLossDelay = 90;

// Halves go up, as everywhere in the game (2.5 -> 3, -2.5 -> -2).
double roundHalfUp(double v) { return std::floor(v + 0.5); }

double fraction(double v, double max) { return max > 0 ? v / max : 0; }

}  // namespace

void GameRoot::hudMessage(const std::string& text, std::uint32_t rgb) {
  hudParts.diag.inText->setTextColor(rgb);
  hudParts.diag.inText->setText(text);
  hudParts.diag.clip->gotoAndPlay(2);
}

void GameRoot::addScore(std::uint32_t points) {
  // The score stops at its largest value instead of wrapping back to zero.
  const std::uint64_t sum = static_cast<std::uint64_t>(playerScore) + points;
  playerScore = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
}

void GameRoot::updateHUD() {
  const assets::HudParts& r = hudParts;
  auto& rnd = pf.random;

  // The notice after a mini boss stays up 60 passes.
  if (moreflashTicks < 60) {
    ++moreflashTicks;
  } else {
    moreflashTicks = 60;
    r.moreflash->gotoAndStop(1);
  }

  // Screen shake, only with the option on.
  bool shaking = false;
  if (screenShake) {
    --shakeTicks;
    if (shakeTicks > 0) shaking = true;
    else shakeTicks = 0;
  }
  const auto& root = pf.stage.root();
  if (shaking) {
    double dx = rnd.spread(9);
    root->x = std::clamp(root->x + dx, -4.0, 4.0);
    double dy = rnd.spread(9);
    root->y = std::clamp(root->y + dy, -4.0, 4.0);
  } else {
    root->x = 0;
    root->y = 0;
  }

  // The ship blinks while a hit's protection lasts.
  if (hitDelay > 0) {
    --hitDelay;
    if (playerDeadTicks < 80 && player) player->alpha = player->alpha == 1 ? 0 : 1;
  } else {
    if (playerHit) {
      playerHit = false;
      absorbBullets = false;
    }
    if (player) player->alpha = 1;
  }

  // The multiplier as shown, before this pass's points are converted.
  displayMult = toInt(std::floor(scoreMult));

  // Score conversion: a tenth of the multiplied points, the remainder carried.
  scoreCounter = toInt(static_cast<double>(scoreCounter) + roundHalfUp(scoreAdd * scoreMult));
  if (scoreCounter >= 10) {
    int k = toInt(roundHalfUp(scoreCounter / 10.0));
    addScore(static_cast<std::uint32_t>(k));
    scoreCounter -= 10 * k;
  }
  scoreAdd = 0;

  // Best multiplier statistic.
  if (gameMode == modeNormal && scoreMult > statMult) statMult = toIntHeld(std::ceil(scoreMult));

  // Special request: acts on the fifth pass after the press.
  if (addOn) {
    ++delayAddOn;
    if (delayAddOn > 4) {
      addOn = false;
      if (!addActive) activateAddBonus();
      else hudMessage("Special Already Active", 0xFF0066);
    }
  } else {
    delayAddOn = 0;
  }

  // Texts, from this pass's values: at the touch gate no pass follows for a while, and the
  // tally shows the same score beside the HUD's, so a lagging or jittered value would stand.
  displayScore = toInt(static_cast<double>(playerScore));
  displayMoney = playerMoney;
  r.scoreText->setText(std::to_string(playerScore));
  r.coinText->setText(std::to_string(playerMoney));
  r.multText->setText("x" + std::to_string(displayMult));

  // Health bar, drawn before an excess is cut.
  if (playerHealth < playerHealthLast) {
    statHitLevel = true;
    statHitGame = true;
  }
  if (playerHealth != playerHealthLast) r.hp.barFlash->gotoAndPlay(2);
  r.hp.masky->y = kBar - kBar * fraction(playerHealth, playerHealthMax);
  r.hp.cap->y = r.hp.masky->y + 1;
  if (playerHealth > playerHealthMax) playerHealth = playerHealthMax;

  // Tension bar, its overflow into the multiplier, then its decay.
  r.tension.masky->y = kBar - kBar * fraction(playerTension, playerTensionMax);
  r.tension.cap->y = r.tension.masky->y + 1;
  if (playerTension > playerTensionMax) tensionOverflow();
  if (playerTension != playerTensionLast) r.tension.barFlash->gotoAndPlay(2);
  int fall;
  if (tensionLoss > 120) {
    tensionLoss = 121;
    fall = 40;
  } else {
    fall = 6;
    ++tensionLoss;
  }
  playerTension = playerTension - fall < 0 ? 1 : playerTension - fall;
  playerTensionLast = playerTension;

  // Boss bar.
  if (bossMode && bossReady && bossHealth > 0) {
    r.boss.masky->x = -kBossBar + kBossBar * fraction(bossHealth, bossHealthMax);
    r.boss.cap->x = r.boss.masky->x + assets::hud_size::kBossCap;
  }
  if (!bossMode) r.boss.clip->alpha = 0;

  // Adrenaline: anything above the top becomes points for the next pass.
  if (playerAdd != playerAddLast) r.addBar.barFlash->gotoAndPlay(2);
  if (playerAdd > playerAddMax) {
    scoreAdd = toInt(scoreAdd + std::trunc((playerAdd - playerAddMax) * 10));
    playerAdd = playerAddMax;
  }
  r.addBar.masky->y = kAddBar - kAddBar * fraction(playerAdd, playerAddMax);
  int tier = 0;
  for (int t = kTier; t <= playerAddMax; t += kTier)
    if (playerAdd >= t) tier = t;
  r.addBarTier->y = kAddBar - kAddBar * fraction(tier, playerAddMax);
  playerAddLast = toInt(playerAdd);

  // Weapon stats held under their cap, the cap under 10.
  if (weaponMax > 10) weaponMax = 10;
  wRate = std::min(wRate, weaponMax);
  wSpeed = std::min(wSpeed, weaponMax);
  wSpread = std::min(wSpread, weaponMax);
  r.wepStats.cap->y = statTop(weaponMax);
  r.wepStats.redmasky->y = statTop(wRate);
  r.wepStats.greenmasky->y = statTop(wSpeed);
  r.wepStats.bluemasky->y = statTop(wSpread);

  // Combo circle: its size and colour say how long the combo window has left.
  const double size = std::max(0.0, comboTimer * 0.3 + 3);
  r.comboTimer->setWidth(size);
  r.comboTimer->setHeight(size);
  r.comboTimer->gotoAndStop(comboTimer > 30 ? 1 : comboTimer >= 16 ? 2 : 3);

  // Health rules, the first that applies: a life lost, a held health, regeneration.
  if (playerHealth <= 0) {
    loseLife();
  } else if (cardPrimaryDamage || gameMode == modeSurvival) {
    playerHealth = 1;
  } else if (cardHeart) {
    if (++cardHeartTicks >= kHeartTicks) {
      cardHeartTicks = 0;
      if (playerHealth + 1 < playerHealthMax) ++playerHealth;
    }
  }

  // The health this pass ends with, against which the next one flashes the bar.
  playerHealthLast = playerHealth;

  // The side groups fade while the ship is under them.
  if (player) {
    lHudFade = player->x < 80 ? std::max(0.2, lHudFade - 0.1) : std::min(1.0, lHudFade + 0.1);
    rHudFade = player->x > 420 ? std::max(0.2, rHudFade - 0.1) : std::min(1.0, rHudFade + 0.1);
  }
  r.tIcon->alpha = r.hIcon->alpha = r.hp.clip->alpha = r.tension.clip->alpha = lHudFade;
  r.comboTimer->alpha = r.addBar.clip->alpha = r.wepStats.clip->alpha = rHudFade;
}

void GameRoot::tensionOverflow() {
  soundsList.emplace_back("tense");
  playerTension = 0;
  scoreMult += 1.0239;
  hudMessage("Multiplier! x" + std::to_string(displayMult + 1), 0x003299);
  if (!cardFrozen) return;
  // Adaptive Weapons: one stat gets a push toward its next level.
  double pick = pf.random.next();
  int* counter = &bRed;
  int* stat = &wRate;
  std::uint32_t rgb = 0xFF0066;
  if (pick > 0.66) {
    counter = &bBlue;
    stat = &wSpread;
    rgb = 0x0066CC;
  } else if (pick > 0.33) {
    counter = &bGreen;
    stat = &wSpeed;
    rgb = 0x00CC33;
  }
  *counter += 8;
  if (*counter < 20) return;
  *counter -= 20;
  if (*stat >= weaponMax) return;
  ++*stat;
  floatText(rgb, "Power-Up!");
}

void GameRoot::loseLife() {
  absorbBullets = true;
  hitDelay = kLifeLossDelay;
  playerHealth = playerHealthMax;
  playerHit = true;
  playerAdd += 300;
  shakeTicks = 20;
  if (playerLives <= 0) {
    // No spare life: the death sequence takes over (once).
    playerAdd = 0;
    if (!playerDead) {
      playerDeadTicks = 0;
      playerDead = true;
      playerLives = -1;
    }
    return;
  }
  --playerLives;
  hudParts.lives->gotoAndStop(playerLives + 1);
}
