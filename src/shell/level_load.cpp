// Carrying the game into a level and back out: the load, the delayed table selection, the
// clean-up, the new game and the statistics resets.
#include <algorithm>
#include <array>
#include <string>

#include "player/weapon_kinds.hpp"
#include "shell/game_root.hpp"

namespace {

struct ShipRow {
  const char* clip;
  int health;
  int speed;
  int tinySpeed;  // with the small courtesy hull
};

// By playerType 1..5. Ship 4's small hull is slower than its own, as it has always been.
constexpr std::array<ShipRow, 5> kShips = {{
    {"player_1", 60, 12, 13},
    {"player_2", 70, 11, 12},
    {"player_3", 40, 14, 15},
    {"player_4", 80, 13, 10},
    {"player_5", 50, 15, 16},
}};

// Enemy bullet colour set of the one-colour option, by level 1..5.
int colourSetOf(int level) {
  static constexpr std::array<int, 5> sets = {2, 5, 1, 3, 4};
  return level >= 1 && level <= 5 ? sets[level - 1] : 2;
}

// The field's backdrop: one per episode, and the survival stretch's own.
int backdropOf(int mode, int stage) {
  if (mode == modeSurvival) return 4;
  return stage == 1 || stage == 2 ? stage : 3;
}

void lift(const plat::ClipPtr& display, const plat::ClipPtr& c) {
  if (c) display->addChild(c);
}

void drop(plat::ClipPtr& c) {
  if (c) c->removeFromParent();
  c.reset();
}

}  // namespace

std::string GameRoot::levelBannerText() const {
  if (gameMode == modeBosses) return "EXTRA MODE\nBOSSES";
  if (gameMode == modeSurvival) return currentLevel == 1 ? "BONUS LEVEL" : "EXTRA MODE\nSURVIVAL";
  int episode = currentStage == 1 || currentStage == 2 ? currentStage : 3;
  return "Episode " + std::to_string(episode) + "\nLevel " + std::to_string(currentLevel);
}

void GameRoot::placeFieldBackdrop() {
  const plat::ClipPtr& display = pf.stage.root();
  auto back = pf.library.create("fieldBackdrop" + std::to_string(backdropOf(gameMode, currentStage)));
  back->name = "fieldBack";
  const int at = fieldBack ? display->childIndex(fieldBack) : -1;
  if (at >= 0) display->addChildAt(back, at);
  else display->addChild(back);
  drop(fieldBack);
  fieldBack = back;
}

void GameRoot::loadGame() {
  const plat::ClipPtr& display = pf.stage.root();
  admobad.setVisibility(false);
  mainMusicPos = 0;
  bossMusicPos = 0;
  menuMusicPos = 0;
  enableCards();
  drop(fieldBack);  // a load that follows a load without a clean-up keeps one backdrop
  if (blackBg) lift(display, blackBack);
  else placeFieldBackdrop();
  currentSpawn = 0;
  spawnTime = 0;
  lift(display, enemyClip);
  blackGfx = colourSetOf(currentLevel);

  // Until the delayed selection has run, the tables in use are empty, so nothing made now can
  // carry rows of the previous level's tables into this one.
  levelTablesReady = false;
  clearLevelTables();

  theBoss = pf.library.create("mini_" + std::to_string(currentLevel));
  if (auto bad = theBoss->find("bad")) bad->alpha = 0;
  display->addChild(theBoss);
  theBoss->cacheAsBitmap = true;
  theBoss->alpha = 0;
  theBoss->x = 250;
  theBoss->y = -600;

  const ShipRow& ship = kShips[playerType >= 1 && playerType <= 5 ? playerType - 1 : 0];
  player = pf.library.create(cardSpeed ? "player_tiny" : ship.clip);
  player->name = "player";
  playerHealth = ship.health;
  playerSpeed = cardSpeed ? ship.tinySpeed : ship.speed;
  playerHealthMax = playerHealth;
  playerTension = 0;
  player->x = plat::Stage::kWidth / 2;
  player->y = plat::Stage::kHeight * 4 / 5;
  if (playerType == shipComet || cardSpeed) {
    if (auto glow = player->find("glow")) glow->alpha = 0;
  }

  if (cardScrapeRange) wingType = 0;
  if (wingType >= 1 && wingType <= 5) {
    wings = pf.library.create("wingMen" + std::to_string(wingType));
    wings->name = "wings";
    wings->x = player->x;
    wings->y = player->y;
  } else {
    wings.reset();
  }

  pWep = weaponStats(*this, weaponType);

  if (tBullets) {
    wingClip->alpha = 0.3;
    pBulletClip->alpha = 0.3;
  } else {
    wingClip->alpha = 1;
    if (weaponType == wepBeams) pBulletClip->alpha = 0.8;
    else if (weaponLevel == 5) pBulletClip->alpha = 0.7;
    else pBulletClip->alpha = bulletFade;
  }

  if (hitBox) {
    hitbox = pf.library.create("hitBoxClip");
    hitbox->name = "hitbox";
    hitbox->x = player->x;
    hitbox->y = player->y;
    hitbox->alpha = 0.8;
  }

  stackFlyingLayers();
  hudParts.delay.clip->gotoAndStop(2);

  updateHUD();
  // The title keeps the faded last frame of the previous gate unless it is wound back.
  hudParts.delay.levelText->gotoAndStop(1);
  hudParts.delay.levelText->setText(levelBannerText());
  hudParts.lives->gotoAndStop(playerLives + 1);
  hud->alpha = 0;
  hudParts.pGlow->alpha = 0;

  playerDelay = true;
  gamePaused = true;
  gameLoaded = false;

  // One selection per load: an earlier load's call must not fire into this level.
  if (setupCallId != 0) pf.time.cancel(setupCallId);
  setupCallId = pf.time.delayedCall(500, [this] {
    setupCallId = 0;
    thissetupEne();
  });
}

void GameRoot::stackFlyingLayers() {
  const plat::ClipPtr& display = pf.stage.root();
  lift(display, pBulletClip);
  lift(display, player);
  if (wingType != wingmanNone) lift(display, wings);
  lift(display, bonusClip);
  lift(display, eBulletClip);
  lift(display, fxClip);
  lift(display, wingClip);
  lift(display, hud);
  if (hitBox) lift(display, hitbox);
}

void GameRoot::clearLevelTables() {
  mapData.reset();
  enemyData.reset();
  paths.reset();
  enemyWeapons.reset();
  clearBossTables();
}

void GameRoot::thissetupEne() {
  // The selection sets the boss health too: the first boss's own, or none in survival.
  setupEnemies();
  levelTablesReady = true;
}

void GameRoot::clearGame() {
  if (!gameLoaded) return;
  closeLevelScreens();
  // Whatever still lives dies as a kill, through the same passes as in play.
  killAllEnemies();
  destroyBossRig();

  checkMedals();
  const int carried = slt1 >= 1 && slt1 <= 5 ? slt1 : wepShuriken;
  weaponLevels[carried] = {wRate, wSpeed, wSpread};

  resetLevelState();
  clearLevelDisplay();
  clearWingmanRemains();
  clearStrikeRemains();
  // A death sequence cut short by the tally leaves the display faded or shaken, and the lives
  // it took below zero.
  const plat::ClipPtr& display = pf.stage.root();
  display->alpha = 1;
  display->x = 0;
  display->y = 0;
  playerLives = std::max(playerLives, 0);
}

// The level's pending set-up, its drawings, its statistics and its screens.
void GameRoot::closeLevelScreens() {
  if (setupCallId != 0) {
    pf.time.cancel(setupCallId);
    setupCallId = 0;
  }

  pBulletClip->graphics().clear();
  fxClip->graphics().clear();
  resetStatsLevel();
  if (inMenu_End) removeMenu_End();
  hudParts.diag.clip->gotoAndStop(61);
  bossHealthMax = bossHealth;
  hudParts.boss.masky->x = 0;
  hudParts.boss.cap->x = assets::hud_size::kBossCap;
}

void GameRoot::resetLevelState() {
  lHudFade = 1;
  rHudFade = 1;
  playerHealth = playerHealthMax;
  playerHealthLast = 0;
  playerHit = false;
  hitDelay = 0;
  cardHeartTicks = 0;
  playerDead = false;
  playerDeadTicks = 0;
  levelDone = false;
  levelDoneTicks = 0;
  playerDelay = false;
  gameLoaded = false;
  gamePaused = true;
  shakeTicks = 0;
  currentSpawn = 0;
  spawnTime = 0;
  pauseSpawn = false;
  bossHealth = 1000;
  bossHealthMax = 1000;
  resetBossFight();
  endBoss = false;
  bossSlowTicks = 0;
  allowWings = true;
  allowWeps = true;
  comboTimer = 40;
  comboCount = 0;
  addOn = false;
  addTimer = 0;
  addType = addShield;
  addMax = 1;
  addLast = 1;
  playerAdd = 0;
  playerAddLast = 0;
  slowTimer = 0;
  absorbBullets = false;
  weaponsOff = false;
  mouseD = false;
  scoreAdd = 0;
  playerTension = 0;
  playerTensionLast = 0;
  tensionLoss = 0;
  wTimer = 0;
  bRed = 0;
  bGreen = 0;
  bBlue = 0;
  pWep.reset();
  fxSpawn.clear();
  bonusSpawn.clear();
  eShotSpawn.clear();
  delayBoom.clear();
  partCols.clear();
  pBullets_Splice.clear();
  eBullets_Splice.clear();
  bonus_Splice.clear();
  enemies_Splice.clear();
  bombBullets_Splice.clear();
  fx_Splice.clear();
  delayBoom_Splice.clear();
  pBulletsOff = 0;
  eBulletsOff = 0;
  bonusOff = 0;
  enemiesOff = 0;
  bombBulletsOff = 0;
  fxOff = 0;
  delayBoomOff = 0;
}

void GameRoot::clearLevelDisplay() {
  drop(theBoss);
  for (auto& f : fx) drop(f.clip);
  fx.clear();
  fxClip->removeFromParent();
  if (blackBg) blackBack->removeFromParent();
  drop(fieldBack);
  for (auto& b : pBullets) drop(b.clip);
  pBullets.clear();
  pBulletClip->removeFromParent();
  for (auto& b : bonus) drop(b.clip);
  bonus.clear();
  bonusClip->removeFromParent();
  drop(player);
  if (hitBox) drop(hitbox);
  hud->removeFromParent();
  for (auto& e : enemies) drop(e.clip);
  enemyClip->removeFromParent();
  enemies.clear();
  clearEnemyRockets();
  for (auto& b : eBullets) drop(b.clip);
  eBulletClip->removeFromParent();
  eBullets.clear();
}

void GameRoot::clearWingmanRemains() {
  if (wingType == wingmanLaser) wingClip->graphics().clear();
  for (auto& s : pRockets) drop(s.clip);
  pRockets.clear();
  pRockets_Splice.clear();
  pRocketsOff = 0;
  if (wingType == wingmanElectric && wings) {
    for (const char* name : {"ballout2", "elec1", "elec2"}) {
      if (auto c = wings->getChildByName(name)) wings->removeChild(c);
    }
  }
  wingClip->removeFromParent();
  drop(wings);
  wingTimer = 0;
  wingTimer2 = 0;
  wingTimer3 = 0;
  targetFound = false;
  wingLeftRight = false;
  wingTargets.clear();
}

// Strike shots fly on after their special, so they go whether or not one still runs.
void GameRoot::clearStrikeRemains() {
  for (auto& s : bombBullets) drop(s.clip);
  bombBullets.clear();
  if (addActive) {
    deactivateAddBonus();
    // Ending the special must not hand its adrenaline back to the next level.
    playerAdd = 0;
  }
  addActive = false;
  bossMode = false;
  hitDelay = 0;
}

void GameRoot::newGame() {
  resetStatsGame();
  difRate = 1;
  difAmt = 0;
  difHp = 1;
  difMoney = 1;
  gameDifficulty = difEasy;
  currentLevel = 1;
  currentStage = 1;
  playerType = shipBeam;
  slotOff = 1;
  weaponLevels = {{{0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
  for (auto& row : cards) row.fill(0);
  slt1 = 1;
  slt2 = 6;
  slt3 = 16;
  slt4 = 16;
  slt5 = 16;
  cardPurple = cardMoney = cardComboMoney = cardScrapeAdd = cardProximityAdd = false;
  cardMagnet = cardHeart = cardSlowMo = cardRocket = cardSpeed = false;
  cardPrimaryDamage = cardWingDamage = cardScrapeRange = cardFrozen = cardLaser = false;
  gameMode = modeNormal;
  controlMode = 1;
  weaponType = wepShuriken;
  weaponLevel = 1;
  wingType = wingmanLaser;
  wingLevel = 1;
  weaponMax = 2;
  wRate = 1;
  wSpeed = 1;
  wSpread = 1;
  bRed = 0;
  bGreen = 0;
  bBlue = 0;
  ranPow = 0;
  playerHealth = 5;
  playerHealthMax = 5;
  playerSpeed = 12;
  playerLives = 3;
  playerHit = false;
  playerMoney = 0;
  scoreMult = 1.03293;
  scoreAdd = 0;
  displayScore = 0;
  displayMult = 0;
  displayMoney = 0;
  // The survival clock's part-second starts afresh with the next game.
  gameTimeTicks = 0;
}

void GameRoot::resetStatsLevel() {
  statHitLevel = false;
  statAddLevel = 0;
  statKillsLevel = 0;
  statPowers = 0;
  statComboLevel = 0;
  statEnemyCount = 0;
  saveSo();
}

void GameRoot::resetStatsGame() {
  statHitLevel = false;
  statHitGame = false;
  statAddLevel = 0;
  statAddGame = 0;
  statKillsLevel = 0;
  statPowers = 0;
  statComboLevel = 0;
  statComboGame = 0;
  saveSo();
}
