#pragma once
// Built-in tables besides the levels: survival enemy stats, bullet behaviours and graphic
// groups, drop sequences, shop grid and prices, start-up card and weapon levels, difficulties.
#include <array>
#include <span>

#include "data/level_types.hpp"

namespace data {

// enemyStats: 54 rows, row 3 * group + tier.
std::span<const SurvivalEnemy> enemyStats();

// specialBullets: 18 rows indexed by bulletType.
std::span<const BulletBehaviour> specialBullets();

// The six bullet-graphic groups (graphics 0-4, 5-9, ... 25-29).
std::span<const BulletGfxGroup> bulletGfxGroups();
// Group of one graphic 0..29; throws std::out_of_range outside it.
const BulletGfxGroup& bulletGfxGroup(int bulletGfx);

// ranPow1 .. ranPow4 (which = 1..4); throws std::out_of_range otherwise.
const DropTable& dropTable(int which);
// Which table the Money and Purples cards select.
const DropTable& dropTableFor(bool cardMoney, bool cardPurple);
// One draw: advance the shared cursor (198 or more wraps to 0), then read the entry at it in
// the given row. The cursor moves whether or not the caller keeps the drop.
int drawDrop(int& ranPow, const DropTable& table, int row);

using CardGrid = std::array<std::array<CardEntry, 5>, 5>;
using CardLevels = std::array<std::array<int, 5>, 5>;

// cardData: row 0 weapons, row 1 wingmen, rows 2-4 passive cards.
const CardGrid& cardData();
// upgradeCost: price factor by current card level 0..5.
const std::array<double, 6>& upgradeCost();
// Shop price of a card at its current level, rounded to the nearest integer.
int cardShopPrice(int row, int column, int cardLevel);

// cards as start-up writes them: only the Shuriken owned, at level 1.
const CardLevels& startCards();
// weaponLevels as start-up and a new game write them; row 0 is never read.
const std::array<WeaponLevelRow, 6>& startWeaponLevels();

// diffData indexed by GameDifficulty; row 0 is never read.
const std::array<DifficultyRow, 6>& diffData();

}  // namespace data
