// What the shop equipped becomes the weapon, wingman and passive switches the level plays with.
#include <array>

#include "shell/game_root.hpp"

void GameRoot::enableCards() {
  // Card numbers 1..15 in shop order.
  const std::array<bool*, 15> switches = {
      &cardPurple,      &cardMoney,         &cardComboMoney, &cardScrapeAdd,   &cardProximityAdd,
      &cardMagnet,      &cardHeart,         &cardSlowMo,     &cardRocket,      &cardSpeed,
      &cardPrimaryDamage, &cardWingDamage,  &cardScrapeRange, &cardFrozen,     &cardLaser,
  };
  for (bool* s : switches) *s = false;

  // A slot outside the grid (a damaged record or a bad shop write) counts as empty: the
  // Shuriken for the weapon, no wingman.
  const int weapon = slt1 >= 1 && slt1 <= 5 ? slt1 : wepShuriken;
  weaponType = weapon;
  weaponLevel = cards[0][weapon - 1];
  weaponMax = 2 * weaponLevel;
  wRate = weaponLevels[weapon].wRate;
  wSpeed = weaponLevels[weapon].wSpeed;
  wSpread = weaponLevels[weapon].wSpread;

  const bool hasWing = slt2 >= 1 && slt2 <= 5;
  wingType = hasWing ? slt2 : wingmanNone;
  wingLevel = hasWing ? cards[1][slt2 - 1] : 0;

  if (wingLevel == 5) statWing = true;
  if (weaponLevel == 5) statWep = true;

  for (int slot : {slt3, slt4, slt5}) {
    if (slot >= 1 && slot <= 15) *switches[slot - 1] = true;
  }
  // Kamikaze holds the health at 1, so the heart would only fight it.
  if (slt3 == 11 || slt4 == 11 || slt5 == 11) cardHeart = false;
}
