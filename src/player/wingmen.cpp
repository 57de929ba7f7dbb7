// Wingmen: the ship's automatic second weapon.
#include "shell/game_root.hpp"

void GameRoot::wingLaser() {}
void GameRoot::wingRocketSimple() {}
void GameRoot::wingRocketComplex() {}
void GameRoot::wingRay() {}
void GameRoot::wingElectric() {}
void GameRoot::wingTarget() {}
