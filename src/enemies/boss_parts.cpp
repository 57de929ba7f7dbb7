#include "shell/game_root.hpp"

void GameRoot::spawnBossParts() {}
void GameRoot::droneLoop() {}
