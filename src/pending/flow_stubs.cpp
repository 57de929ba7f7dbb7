// Empty stand-ins for methods flow has not written yet; flow deletes each as it lands.
#include "shell/game_root.hpp"

void GameRoot::loadGame() {}
void GameRoot::thissetupEne() {}
void GameRoot::clearGame() {}
void GameRoot::newGame() {}
void GameRoot::resetStatsLevel() {}
void GameRoot::resetStatsGame() {}
void GameRoot::endOfLevel() {}
void GameRoot::movePlayer() {}
void GameRoot::reportDown() {}
void GameRoot::reportUp() {}
void GameRoot::enableCards() {}
