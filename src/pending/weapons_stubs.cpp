// Empty stand-ins for methods weapons has not written yet; weapons deletes each as it lands.
#include "shell/game_root.hpp"

void GameRoot::fireLarge() {}
void GameRoot::fireClassic() {}
void GameRoot::fireWave() {}
void GameRoot::fireCurved() {}
void GameRoot::fireFlame() {}
void GameRoot::moveBonuses() {}
