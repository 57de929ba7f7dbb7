#pragma once
// Start-up writes the built-in tables into the game object, in the order start-up lists them.
class GameRoot;

void loadDifficultyTable(GameRoot& g);
void loadBossTables(GameRoot& g);
void loadLevelTables(GameRoot& g);
void loadWeaponTables(GameRoot& g);
void loadDropTables(GameRoot& g);
void loadShopTables(GameRoot& g);
void loadBulletTables(GameRoot& g);
