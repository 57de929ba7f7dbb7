// Empty stand-ins for methods enemies has not written yet; enemies deletes each as it lands.
#include "shell/game_root.hpp"


// Abilities come with their own work; until then ability enemies fly as ordinary ones.
void GameRoot::specialShield(int, int) {}
void GameRoot::specialSpawner(int, int) {}
void GameRoot::specialReflect(int, int) {}
void GameRoot::specialCore(int, int) {}
void GameRoot::specialVortex(int, int) {}
void GameRoot::specialLaser(int, int) {}
void GameRoot::specialRocket(int, int) {}
