// The HUD pass: draws score, bars and counters, and applies the rules that live with them
// (score conversion, tension, adrenaline overflow, weapon caps, lives, regeneration, shake).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "shell/game_root.hpp"

namespace {

constexpr double kBarPx = 130;      // health and tension bars
constexpr double kAddBarPx = 140;   // adrenaline bar
constexpr double kBossBarPx = 388;
constexpr int kTier = 200;          // adrenaline bands
constexpr int kHeartTicks = 240;
constexpr int kLifeLossDelay = 90;

// Halves go up, as everywhere in the game (2.5 -> 3, -2.5 -> -2).
double roundHalfUp(double v) { return std::floor(v + 0.5); }

double fraction(double v, double max) { return max > 0 ? v / max : 0; }

}  // namespace

const GameRoot::HudRefs& GameRoot::hudRefs() {
  if (hud && hudRefs_.owner == hud->id()) return hudRefs_;
  HudRefs r;
  if (!hud) return hudRefs_ = r;
  r.owner = hud->id();
  auto c = [this](const char* path) { return hud->child(path); };
  r.scoreText = c("scoreText");
  r.coinText = c("coinText");
  r.multText = c("multText");
  r.hp = c("hp");
  r.hpFlash = c("hp.barFlash");
  r.hpMask = c("hp.masky");
  r.hpCap = c("hp.cap");
  r.tension = c("tension");
  r.tenFlash = c("tension.barFlash");
  r.tenMask = c("tension.masky");
  r.tenCap = c("tension.cap");
  r.addBar = c("addBar");
  r.addFlash = c("addBar.barFlash");
  r.addMask = c("addBar.masky");
  r.addTier = c("addBar.masky2");
  r.wepStats = c("wepStats");
  r.wepCap = c("wepStats.cap");
  r.wepRed = c("wepStats.redmasky");
  r.wepGreen = c("wepStats.greenmasky");
  r.wepBlue = c("wepStats.bluemasky");
  r.boss = c("boss");
  r.bossMask = c("boss.masky");
  r.bossCap = c("boss.cap");
  r.combo = c("comboTimer");
  r.lives = c("lives");
  r.tIcon = c("tIcon");
  r.hIcon = c("hIcon");
  r.moreflash = c("moreflash");
  r.diag = c("diag");
  r.inText = c("diag.inClip.inText");
  return hudRefs_ = r;
}

void GameRoot::hudMessage(const std::string& text, std::uint32_t rgb) {
  if (!hud) return;
  const auto& r = hudRefs();
  r.inText->setTextColor(rgb);
  r.inText->setText(text);
  r.diag->gotoAndPlay(2);
}

void GameRoot::addScore(std::uint32_t points) {
  // The score stops at its largest value instead of wrapping back to zero.
  const std::uint64_t sum = static_cast<std::uint64_t>(playerScore) + points;
  playerScore = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
}

void GameRoot::updateHUD() {
  const HudRefs& r = hudRefs();
  auto& rnd = pf.random;

  // 1. Mini-boss notice.
  if (moreflashTicks < 60) {
    ++moreflashTicks;
  } else {
    moreflashTicks = 60;
    if (r.moreflash) r.moreflash->gotoAndStop(1);
  }

  // 2. Screen shake, only with the option on.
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

  // 4. Hit blink.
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

  // 5.
  displayMult = toInt(std::floor(scoreMult));

  // 6. Score conversion: a tenth of the multiplied points, the remainder carried.
  scoreCounter = toInt(static_cast<double>(scoreCounter) + roundHalfUp(scoreAdd * scoreMult));
  if (scoreCounter >= 10) {
    int k = toInt(roundHalfUp(scoreCounter / 10.0));
    addScore(static_cast<std::uint32_t>(k));
    scoreCounter -= 10 * k;
  }
  scoreAdd = 0;

  // 7. Best multiplier.
  if (gameMode == modeNormal && scoreMult > statMult) statMult = toIntHeld(std::ceil(scoreMult));

  // 8. Special request: acts on the fifth pass after the press.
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

  // 9. Texts, from this pass's values: at the touch gate no pass follows for a while, and the
  // tally shows the same score beside the HUD's, so a lagging or jittered value would stand.
  displayScore = toInt(static_cast<double>(playerScore));
  displayMoney = playerMoney;
  if (hud) {
    r.scoreText->setText(std::to_string(playerScore));
    r.coinText->setText(std::to_string(playerMoney));
    r.multText->setText("x" + std::to_string(displayMult));
  }

  // 10. Health, drawn before an excess is cut.
  if (playerHealth < playerHealthLast) {
    statHitLevel = true;
    statHitGame = true;
  }
  if (hud) {
    if (playerHealth != playerHealthLast) r.hpFlash->gotoAndPlay(2);
    r.hpMask->y = kBarPx - kBarPx * fraction(playerHealth, playerHealthMax);
    r.hpCap->y = r.hpMask->y + 1;
  }
  if (playerHealth > playerHealthMax) playerHealth = playerHealthMax;

  // 11. Tension.
  if (hud) {
    r.tenMask->y = kBarPx - kBarPx * fraction(playerTension, playerTensionMax);
    r.tenCap->y = r.tenMask->y + 1;
  }
  if (playerTension > playerTensionMax) tensionOverflow();
  if (hud && playerTension != playerTensionLast) r.tenFlash->gotoAndPlay(2);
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

  // 12. Boss bar.
  if (hud) {
    if (bossMode && bossReady && bossHealth > 0) {
      r.bossMask->x = -kBossBarPx + kBossBarPx * fraction(bossHealth, bossHealthMax);
      r.bossCap->x = r.bossMask->x + 390;
    }
    if (!bossMode) r.boss->alpha = 0;
  }

  // 13. Adrenaline: anything above the top becomes points for the next pass.
  if (hud && playerAdd != playerAddLast) r.addFlash->gotoAndPlay(2);
  if (playerAdd > playerAddMax) {
    scoreAdd = toInt(scoreAdd + std::trunc((playerAdd - playerAddMax) * 10));
    playerAdd = playerAddMax;
  }
  if (hud) {
    r.addMask->y = kAddBarPx - kAddBarPx * fraction(playerAdd, playerAddMax);
    int tier = 0;
    for (int t = kTier; t <= playerAddMax; t += kTier)
      if (playerAdd >= t) tier = t;
    r.addTier->y = kAddBarPx - kAddBarPx * fraction(tier, playerAddMax);
  }
  playerAddLast = toInt(playerAdd);

  // 14. Weapon caps.
  if (weaponMax > 10) weaponMax = 10;
  wRate = std::min(wRate, weaponMax);
  wSpeed = std::min(wSpeed, weaponMax);
  wSpread = std::min(wSpread, weaponMax);
  if (hud) {
    r.wepCap->y = 40 - 4 * weaponMax;
    r.wepRed->y = 40 - 4 * wRate;
    r.wepGreen->y = 40 - 4 * wSpeed;
    r.wepBlue->y = 40 - 4 * wSpread;

    // 15. Combo circle.
    double size = std::max(0.0, comboTimer * 0.3 + 3);
    r.combo->setWidth(size);
    r.combo->setHeight(size);
    r.combo->gotoAndStop(comboTimer > 30 ? 1 : comboTimer >= 16 ? 2 : 3);
  }

  // 16. Health rules: the first that applies.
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

  // 17.
  playerHealthLast = playerHealth;

  // 18. The side groups fade while the ship is under them.
  if (player) {
    lHudFade = player->x < 80 ? std::max(0.2, lHudFade - 0.1) : std::min(1.0, lHudFade + 0.1);
    rHudFade = player->x > 420 ? std::max(0.2, rHudFade - 0.1) : std::min(1.0, rHudFade + 0.1);
  }
  if (hud) {
    r.tIcon->alpha = r.hIcon->alpha = r.hp->alpha = r.tension->alpha = lHudFade;
    r.combo->alpha = r.addBar->alpha = r.wepStats->alpha = rHudFade;
  }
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
  if (hud) hudRefs().lives->gotoAndStop(playerLives + 1);
}
