// Copies the literal tables of the data library into the game's table fields.
#include "shell/startup_tables.hpp"

#include "shell/game_root.hpp"

void loadDifficultyTable(GameRoot&) {}
// No boss content ships this round: the boss families stay empty.
void loadBossTables(GameRoot&) {}
void loadLevelTables(GameRoot&) {}
void loadWeaponTables(GameRoot&) {}
void loadDropTables(GameRoot&) {}
void loadShopTables(GameRoot&) {}
void loadBulletTables(GameRoot&) {}
