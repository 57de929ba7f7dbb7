// "Bosses" mode: the thirty bosses back to back, mini then main for each episode and level.
#include "shell/game_root.hpp"

namespace {
constexpr int kLastLevel = 5;
constexpr int kEpisodes = 3;
}  // namespace

void GameRoot::spawnBossMode() {
  bossMode = true;
  if (!endBoss) {
    newBoss(currentLevel, currentStage, mainBoss);
    endBoss = true;
    return;
  }

  // After each main boss the loadout grows with the level instead of a shop visit.
  const int carried = slt1 >= 1 && slt1 <= 5 ? slt1 : wepShuriken;
  auto storeStats = [this, carried] { weaponLevels[static_cast<std::size_t>(carried)] = {wRate, wSpeed, wSpread}; };
  autoShop();
  storeStats();
  enableCards();
  ++currentStage;
  if (currentStage > kEpisodes) {
    currentStage = 1;
    ++currentLevel;
    storeStats();
  }
  if (currentLevel > kLastLevel) {
    if (theBoss) theBoss->y = -1500;
    levelDone = true;
    levelDoneTicks = 0;
    bossMode = false;
    bossReady = false;
  } else {
    // The field follows the episode of the boss in play.
    if (fieldBack) placeFieldBackdrop();
    newBoss(currentLevel, currentStage, miniBoss);
  }
  endBoss = false;
}
