// Hand-written built-in tables; the drop sequences are generated (tables_drops.cpp).
#include "data/tables.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace data {

namespace {

// 18 groups of three tiers: enemyGfx, enemyHp, pathSpeed.
constexpr SurvivalEnemy kEnemyStats[] = {
    {10, 100, 5}, {11, 150, 5}, {12, 125, 5},  //
    {13, 100, 5}, {14, 150, 5}, {15, 125, 5},  //
    {16, 100, 5}, {17, 200, 5}, {18, 150, 5},  //
    {1, 100, 5},  {2, 225, 5},  {3, 175, 6},   //
    {4, 100, 5},  {5, 275, 5},  {6, 150, 6},   //
    {7, 125, 6},  {8, 275, 6},  {9, 175, 6},   //
    {19, 100, 2}, {20, 200, 2}, {21, 300, 5},  //
    {22, 100, 3}, {23, 200, 3}, {24, 300, 5},  //
    {25, 150, 3}, {26, 250, 3}, {27, 350, 5},  //
    {28, 175, 3}, {29, 250, 4}, {30, 350, 5},  //
    {31, 200, 4}, {32, 300, 4}, {33, 400, 5},  //
    {34, 200, 4}, {35, 325, 4}, {36, 400, 6},  //
    {37, 50, 6},  {38, 100, 6}, {39, 250, 7},  //
    {40, 50, 6},  {41, 100, 7}, {42, 300, 7},  //
    {43, 100, 6}, {44, 100, 7}, {45, 250, 8},  //
    {46, 100, 6}, {47, 100, 7}, {48, 250, 8},  //
    {49, 100, 6}, {50, 100, 7}, {51, 300, 8},  //
    {52, 100, 7}, {53, 100, 8}, {54, 400, 9},
};

// stopTicks, accel, accelTicks, dropTicks, wrapOnce, bounceOnce, -, gravity, -, -, -, -, aimed
constexpr BulletBehaviour kSpecialBullets[] = {
    {0, 0, 0, 0, false, false, false, 0, false, 0, 0, 0, false},
    {16, 0, 0, 0, false, false, false, 0, false, 0, 0, 0, false},
    {15, -0.1, 20, 0, false, false, false, 0, false, 0, 0, 0, false},
    {15, 0.05, 2000, 0, false, false, false, 0, false, 0, 0, 0, false},
    {25, 0, 0, 0, false, false, false, 0, false, 0, 0, 0, false},
    {120, -0.03, 60, 0, false, false, false, 0, false, 0, 0, 0, false},
    {60, 0, 0, 0, false, false, false, 0, false, 0, 0, 0, false},
    {0, 0, 0, 0, false, false, false, 0, false, 0, 0, 0, false},
    {0, 0, 0, 80, false, false, false, 0, false, 0, 0, 0, false},
    {0, 0, 0, 140, false, false, false, 0, false, 0, 0, 0, false},
    {20, 0.1, 10, 0, false, false, false, 0, false, 0, 0, 0, true},
    {0, 0.1, 10, 0, false, false, false, 0, false, 0, 0, 0, true},
    {0, 0, 0, 0, true, false, false, 0, false, 0, 0, 0, false},
    {0, 0, 0, 0, false, true, false, 0, false, 0, 0, 0, false},
    {0, 0, 0, 0, false, false, false, 0, false, 0, 0, 0, true},
    {10, 0, 0, 0, false, false, false, 0.02, false, 0, 0, 0, false},
    {10, 0, 0, 0, false, false, false, -0.02, false, 0, 0, 0, false},
    {0, 0, 0, 0, false, false, false, 0, false, 0, 0, 0, false},
};

// Rows must stay in order, without gaps, and five graphics wide: bulletGfxGroup finds a row by
// dividing the graphic number by five and never looks at firstGfx or lastGfx. Groups may share a
// radius and differ only in turned, as 5 to 9 and 15 to 19 do.
constexpr BulletGfxGroup kBulletGfxGroups[] = {
    {0, 4, 1, 7, false},    {5, 9, 3, 10, false},  {10, 14, 2, 8, true},
    {15, 19, 3, 10, true},  {20, 24, 2, 8, true},  {25, 29, 4, 11, false},
};

// Const rather than constexpr because the entries hold std::string, so the grid is filled at
// start-up. An initialiser of a global in another source file must not read it, as the order
// between files is not fixed. Cells are found by row and column, so moving a card also changes
// which price cardShopPrice gives for a position. Adjacent literals are joined as they stand,
// hence the space that ends each broken piece of text.
const CardGrid kCardData = {{
    {{
        {"Shuriken", 2500,
         "Focused ninja-like-large-projectile attacks. The damage is low but the bullets can travel "
         "through a set amount of enemies depending on size."},
        {"Classic", 2600,
         "Classic spread weapon with multiple small projectiles. Not as powerful as other weapons "
         "but it fills the screen with bullets, so who cares!"},
        {"Wave", 2900,
         "Medium damage weapon fires projectiles in a wave pattern. As the weapon levels up the "
         "wave becomes more focused and deadly."},
        {"Curved", 3200,
         "Fire bullets that curve as you move. Higher levels allow more responsive curving. Ideal "
         "for getting rid of any stray ships."},
        {"Beams", 3500,
         "A heavy damage beam weapon, at higher levels the beam becomes much, much more damaging."},
    }},
    {{
        {"Laser", 2100,
         "A highly focused energy beam. Higher Levels will fire faster and cause more damage to a "
         "target."},
        {"Rocket", 2200,
         "Dumbfire and Targeted Missiles. The final level will only target enemies it can kill in "
         "1 hit, making it a extremely efficient weapon."},
        {"Particle Shower", 2300,
         "Unleash a shower of subatomic particles upon thy foes. The recharge rate will be shorter "
         "at higher levels. This weapon has huge burst damage."},
        {"Electric", 2500,
         "A constant field of small damage applied around the player. The closer an enemy is the "
         "more damage the Wingman will cause. Higher levels damage the whole screen."},
        {"Targeted", 2700,
         "An area near to the front of the player will cause untold destruction to anything that "
         "enters it. As this weapon levels up the potential damage increases."},
    }},
    {{
        {"Purples", 1500,
         "The chance of a purple power-up dropping from a normal enemy is increased. Note: Purple "
         "power-ups are equal to 2 Red, Green and Blue power-ups, yummy."},
        {"Money", 1500, "The chance of higher valued Coins dropping is increased."},
        {"Coin Salvager", 1500, "Every time you are rewarded with a Combo Bonus you get even richer."},
        {"Dodger", 2100, "Succesfully Scraped bullets award some Addrenaline."},
        {"Close Range Addrenaline", 2200, "Close range kills award some Addrenaline."},
    }},
    {{
        {"Coin Magnet", 2000, "Distant Coins will drift towards you using a gigantic invisible magnet."},
        {"Big Green Heart", 2200, "A very small ammount of Health is constantly replenished."},
        {"Slow Motion", 2200, "Every Special Attack will activate slow motion."},
        {"Missile Scrambler", 2300, "Pesky Missiles will be disabled slightly earlier."},
        {"Courtesy Ship", 3000,
         "Trade in your ship for somthing more 'comfortable'. This gives you a slight speed boost"},
    }},
    {{
        {"Kamikaze", 2500,
         "Trade all HP for 20% extra primary weapon damage. This will disable the big red heart "
         "card."},
        {"Commander", 2500,
         "Trade all Addrenaline Powers for 20% extra Wingman damage. Addrenaline collected will "
         "still award points."},
        {"Giant Scraping Rod", 3000,
         "A very small increase in Scraping range. This rod will make it impossible to use any "
         "Wingmen."},
        {"Adaptive Weapons", 3500,
         "Everytime the tension bar reaches maximum you are awarded random weapon Power-ups."},
        {"Solar Panel", 3500, "Laser attacks can be absorbed without any damage to your ship."},
    }},
}};

// Multiplier on a card's base price, indexed by card level 0 to 5. Levels 0 and 1 both charge the
// plain price. A 2500 card runs 2500, 2500, 3750, 6250, 10000, 12500.
constexpr std::array<double, 6> kUpgradeCost = {1, 1, 1.5, 2.5, 4, 5};

// Same five by five shape as kCardData. The single 1 is in the cell Shuriken has there, so the two
// tables have to be reordered together.
constexpr CardLevels kStartCards = {{
    {1, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
}};

// Row 0 starts at zero in all three stats, the other five at 1. The doubled outer braces are
// needed: std::array wraps a plain array, and with one pair the nested rows would not compile.
constexpr std::array<WeaponLevelRow, 6> kStartWeaponLevels = {{
    {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1},
}};

// difRate, difAmt, difHp, playerLives by GameDifficulty.
constexpr std::array<DifficultyRow, 6> kDiffData = {{
    {1, 1, 1, 4},
    {1.3, 0, 1, 4},
    {1, 0, 1, 3},
    {0.8, 0, 1.1, 3},
    {0.5, -1, 1.2, 2},
    {0.3, -1, 1.4, 1},
}};

}  // namespace

// Defined in the generated tables_drops.cpp.
extern const DropTable kRanPow1, kRanPow2, kRanPow3, kRanPow4;

// A view of static storage, so it stays valid for the whole run and copies nothing. Tier t of
// group g, both counted from 0, is at g * 3 + t: group 1, tier 2 is row 5, {15, 125, 5}.
std::span<const SurvivalEnemy> enemyStats() { return kEnemyStats; }
// The position of a row is its bulletType, so new behaviours go at the end. Rows 7 and 17 hold the
// same values as row 0 but cannot be swapped for it in an enemy type, where a non-zero bulletType
// also marks a large enemy.
std::span<const BulletBehaviour> specialBullets() { return kSpecialBullets; }
std::span<const BulletGfxGroup> bulletGfxGroups() { return kBulletGfxGroups; }

const BulletGfxGroup& bulletGfxGroup(int bulletGfx) {
  // Checked before the division because that rounds towards zero: -1 / 5 is 0 and would quietly
  // pick the first group, while 30 / 5 is 6, one past the last.
  if (bulletGfx < 0 || bulletGfx > 29)
    throw std::out_of_range("bullet graphic " + std::to_string(bulletGfx) + " is not 0..29");
  // Graphic 17 gives 17 / 5 = 3, the row for 15 to 19.
  return kBulletGfxGroups[bulletGfx / 5];
}

// Tables are numbered from 1. The result refers to the constant table itself, which spares copying
// its 5 * 199 values.
const DropTable& dropTable(int which) {
  switch (which) {
    case 1: return kRanPow1;
    case 2: return kRanPow2;
    case 3: return kRanPow3;
    case 4: return kRanPow4;
    default: throw std::out_of_range("drop table " + std::to_string(which) + " is not 1..4");
  }
}

const DropTable& dropTableFor(bool cardMoney, bool cardPurple) {
  // The two cards act as bits on top of table 1: neither gives 1, money 2, purple 3, both 4. The
  // sum cannot leave 1 to 4, so dropTable never throws from here.
  return dropTable(1 + (cardMoney ? 1 : 0) + (cardPurple ? 2 : 0));
}

// The caller owns ranPow, the place in the cycle, and must keep it between calls. It is moved
// first and read afterwards, so a start at 0 yields slot 1 first, and slot 0 only after a wrap; a
// start at -1 yields slot 0. All tables have the same cycle length, so one ranPow remains in range
// when the table changes.
int drawDrop(int& ranPow, const DropTable& table, int row) {
  // Compared before the step, so 197 becomes 198, and 198 or anything above it returns to 0.
  ranPow = ranPow >= DropTable::kCycle - 1 ? 0 : ranPow + 1;
  // Neither index is checked: row has to be 0 to 4, and a negative value would turn into a huge
  // one in the cast.
  return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(ranPow)];
}

const CardGrid& cardData() { return kCardData; }
const std::array<double, 6>& upgradeCost() { return kUpgradeCost; }

int cardShopPrice(int row, int column, int cardLevel) {
  // All three are tested up front, since the array lookups below do no checking of their own.
  if (row < 0 || row > 4 || column < 0 || column > 4 || cardLevel < 0 || cardLevel > 5)
    throw std::out_of_range("no card at row " + std::to_string(row) + ", column " +
                            std::to_string(column) + ", level " + std::to_string(cardLevel));
  // Present prices and multipliers always give whole numbers, such as 2100 * 2.5 = 5250. Should an
  // edit produce a fraction, lround takes the nearest whole price, halves going up, where a bare
  // cast would cut it off.
  return static_cast<int>(std::lround(kCardData[row][column].cardPrice * kUpgradeCost[cardLevel]));
}

const CardLevels& startCards() { return kStartCards; }
const std::array<WeaponLevelRow, 6>& startWeaponLevels() { return kStartWeaponLevels; }
// Rows are picked by GameDifficulty, so their order has to change together with that enum.
const std::array<DifficultyRow, 6>& diffData() { return kDiffData; }

}  // namespace data
