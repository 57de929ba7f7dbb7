#include "shell/game_root.hpp"

void GameRoot::move_eRockets() {}
void GameRoot::heavyShipHit() {}
