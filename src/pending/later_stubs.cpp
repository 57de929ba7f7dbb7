// Passes of subsystems nobody builds this round. Empty on purpose: the game runs without
// bosses, wingmen, specials, strikes, rockets, survival waves and the shop until they land.
#include "shell/game_root.hpp"

void GameRoot::droneLoop() {}
void GameRoot::loopTurrets() {}
void GameRoot::bossLoop() {}
void GameRoot::newBoss(int, int, int) {}
void GameRoot::spawnBoss() {}
void GameRoot::spawnBossMode() {}
void GameRoot::spawnBossParts() {}
void GameRoot::spawnTurrets() {}
void GameRoot::move_eRockets() {}
void GameRoot::wingLaser() {}
void GameRoot::wingRocketSimple() {}
void GameRoot::wingRocketComplex() {}
void GameRoot::wingRay() {}
void GameRoot::wingElectric() {}
void GameRoot::wingTarget() {}
void GameRoot::genLevel_1() {}
void GameRoot::genLevel_2() {}
void GameRoot::addMenu_Shop() {}
void GameRoot::removeMenu_Shop() {}
void GameRoot::autoShop() {}
void GameRoot::equipCard() {}
void GameRoot::buyCard() {}
void GameRoot::upgradeCard() {}
void GameRoot::cardClick() {}
void GameRoot::mouseOverCard() {}
void GameRoot::updatePrices() {}
