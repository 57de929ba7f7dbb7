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
  hudNotices();
  hudShake();
  hudHitBlink();
  hudScore();
  hudSpecialRequest();
  hudTexts();
  hudHealthBar();
  hudTensionBar();
  hudBossBar();
  hudAdrenalineBar();
  hudWeaponStats();
  hudCombo();
  healthRules();
  hudSideFade();
}

// The notice after a mini boss stays up 60 passes.
void GameRoot::hudNotices() {
  if (moreflashTicks < 60) {
    ++moreflashTicks;
  } else {
    moreflashTicks = 60;
    hudParts.moreflash->gotoAndStop(1);
  }
}

// Screen shake, only with the option on.
void GameRoot::hudShake() {
  auto& rnd = pf.random;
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
}

// The ship blinks while a hit's protection lasts.
void GameRoot::hudHitBlink() {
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
}

// Score conversion: a tenth of the multiplied points, the remainder carried. The multiplier
// shown is taken before this pass's points are converted.
void GameRoot::hudScore() {
  displayMult = toInt(std::floor(scoreMult));
  scoreCounter = toInt(static_cast<double>(scoreCounter) + roundHalfUp(scoreAdd * scoreMult));
  if (scoreCounter >= 10) {
    int k = toInt(roundHalfUp(scoreCounter / 10.0));
    addScore(static_cast<std::uint32_t>(k));
    scoreCounter -= 10 * k;
  }
  scoreAdd = 0;

  // Best multiplier statistic.
  if (gameMode == modeNormal && scoreMult > statMult) statMult = toIntHeld(std::ceil(scoreMult));
}

// Special request: acts on the fifth pass after the press.
void GameRoot::hudSpecialRequest() {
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
}

// Texts, from this pass's values: at the touch gate no pass follows for a while, and the
// tally shows the same score beside the HUD's, so a lagging or jittered value would stand.
void GameRoot::hudTexts() {
  displayScore = toInt(static_cast<double>(playerScore));
  displayMoney = playerMoney;
  hudParts.scoreText->setText(std::to_string(playerScore));
  hudParts.coinText->setText(std::to_string(playerMoney));
  hudParts.multText->setText("x" + std::to_string(displayMult));
}

// Health bar, drawn before an excess is cut.
void GameRoot::hudHealthBar() {
  const assets::HudBar& hp = hudParts.hp;
  if (playerHealth < playerHealthLast) {
    statHitLevel = true;
    statHitGame = true;
  }
  if (playerHealth != playerHealthLast) hp.barFlash->gotoAndPlay(2);
  hp.masky->y = kBar - kBar * fraction(playerHealth, playerHealthMax);
  hp.cap->y = hp.masky->y + 1;
  if (playerHealth > playerHealthMax) playerHealth = playerHealthMax;
}

// Tension bar, its overflow into the multiplier, then its decay.
void GameRoot::hudTensionBar() {
  const assets::HudBar& bar = hudParts.tension;
  bar.masky->y = kBar - kBar * fraction(playerTension, playerTensionMax);
  bar.cap->y = bar.masky->y + 1;
  if (playerTension > playerTensionMax) tensionOverflow();
  if (playerTension != playerTensionLast) bar.barFlash->gotoAndPlay(2);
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
}

void GameRoot::hudBossBar() {
  const assets::HudBar& bar = hudParts.boss;
  if (bossMode && bossReady && bossHealth > 0) {
    bar.masky->x = -kBossBar + kBossBar * fraction(bossHealth, bossHealthMax);
    bar.cap->x = bar.masky->x + assets::hud_size::kBossCap;
  }
  if (!bossMode) bar.clip->alpha = 0;
}

// Adrenaline: anything above the top becomes points for the next pass.
void GameRoot::hudAdrenalineBar() {
  const assets::HudParts& r = hudParts;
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
}

// Weapon stats held under their cap, the cap under 10.
void GameRoot::hudWeaponStats() {
  const auto& r = hudParts.wepStats;
  if (weaponMax > 10) weaponMax = 10;
  wRate = std::min(wRate, weaponMax);
  wSpeed = std::min(wSpeed, weaponMax);
  wSpread = std::min(wSpread, weaponMax);
  r.cap->y = statTop(weaponMax);
  r.redmasky->y = statTop(wRate);
  r.greenmasky->y = statTop(wSpeed);
  r.bluemasky->y = statTop(wSpread);
}

// Combo circle: its size and colour say how long the combo window has left.
void GameRoot::hudCombo() {
  const auto& circle = hudParts.comboTimer;
  const double size = std::max(0.0, comboTimer * 0.3 + 3);
  circle->setWidth(size);
  circle->setHeight(size);
  circle->gotoAndStop(comboTimer > 30 ? 1 : comboTimer >= 16 ? 2 : 3);
}

// Health rules, the first that applies: a life lost, a held health, regeneration. The health
// this pass ends with is the one the next pass flashes the bar against.
void GameRoot::healthRules() {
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
  playerHealthLast = playerHealth;
}

// The side groups fade while the ship is under them.
void GameRoot::hudSideFade() {
  const assets::HudParts& r = hudParts;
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
