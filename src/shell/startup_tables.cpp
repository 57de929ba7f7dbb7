// Copies the literal tables of the data library into the game's table fields. Rows are
// copied once; paths and weapon sets stay views into the literal storage.
#include "shell/startup_tables.hpp"

#include "data/bosses.hpp"
#include "data/levels.hpp"
#include "data/tables.hpp"
#include "data/weapons.hpp"
#include "shell/game_root.hpp"

void loadDifficultyTable(GameRoot& g) { g.diffData = data::diffData(); }

// Episode 3 down to 1, level 5 down to 1, main boss before mini boss; the part kinds, then the
// body circles. Episode 0 and index 0 of level and kind stay empty.
void loadBossTables(GameRoot& g) {
  for (int e = data::kEpisodes; e >= 1; --e) {
    for (int l = data::kLevelsPerEpisode; l >= 1; --l) {
      for (int n = 2; n >= 1; --n) {
        const data::BossSet& s = data::bossSet(e, l, n);
        g.boss_[e][l][n] = s.row;
        g.bossPath_[e][l][n] = s.path;
        g.bossShots_[e][l][n] = s.shots;
        g.bossWeps_[e][l][n] = s.weps;
        g.bossParts_[e][l][n] = s.parts;
        g.bossTurs_[e][l][n] = s.turs;
      }
    }
  }
  g.bossPartData = data::bossPartData();
  for (int e = data::kEpisodes; e >= 1; --e)
    for (int l = data::kLevelsPerEpisode; l >= 1; --l)
      for (int n = 2; n >= 1; --n) g.bossCols_[e][l][n] = data::bossSet(e, l, n).cols;
}

// Episode 3 down to 1, level 5 down to 1, as start-up has always written them; the survival
// tables start empty and are generated before use.
void loadLevelTables(GameRoot& g) {
  for (int e = data::kEpisodes; e >= 1; --e) {
    for (int l = data::kLevelsPerEpisode; l >= 1; --l) {
      const data::LevelTables& t = data::levelTables(e, l);
      g.map_[e][l].assign(t.map.begin(), t.map.end());
      g.enemies_[e][l].assign(t.enemies.begin(), t.enemies.end());
      g.paths_[e][l].assign(t.paths.begin(), t.paths.end());
      g.enemyWeapons_[e][l].assign(t.enemyWeapons.begin(), t.enemyWeapons.end());
    }
  }
  g.map_99_1.clear();
  g.map_99_2.clear();
  g.enemies_99_1.clear();
  g.enemies_99_2.clear();
  g.paths_99_1.clear();
  g.paths_99_2.clear();
  g.enemyWeapons_99_1.clear();
  g.enemyWeapons_99_2.clear();
}

void loadWeaponTables(GameRoot& g) {
  g.weaponLarge = data::weaponLarge();
  g.weaponClassic = data::weaponClassic();
  g.weaponWave = data::weaponWave();
  g.weaponCurved = data::weaponCurved();
  g.weaponFlame = data::weaponFlame();
}

void loadDropTables(GameRoot& g) {
  g.ranPow1 = data::dropTable(1);
  g.ranPow2 = data::dropTable(2);
  g.ranPow3 = data::dropTable(3);
  g.ranPow4 = data::dropTable(4);
}

void loadShopTables(GameRoot& g) {
  g.upgradeCost = data::upgradeCost();
  g.cards = data::startCards();
  g.weaponLevels = data::startWeaponLevels();
  g.cardData = data::cardData();
}

void loadBulletTables(GameRoot& g) {
  auto sb = data::specialBullets();
  g.specialBullets.assign(sb.begin(), sb.end());
  auto es = data::enemyStats();
  g.enemyStats.assign(es.begin(), es.end());
}
