#include "shell/game_root.hpp"

void GameRoot::spawnTurrets() {}
void GameRoot::loopTurrets() {}
void GameRoot::gunTurret(int) {}
void GameRoot::laserTurret(int) {}
void GameRoot::rocketTurret(int) {}
void GameRoot::wingTurret(int) {}
void GameRoot::primaryTurret(int) {}
void GameRoot::healerTurret(int) {}
void GameRoot::disablingTurret(int, bool) {}
