// What the equipped slots turn into: weapon, carried stats, wingman and the passive switches.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/game_harness.hpp"

namespace {

class Cards : public ::testing::Test {
 protected:
  GameHarness h;
  GameRoot& g = h.game();

  // Order matters here: index k - 1 holds the switch of card number k, which lets the tests
  // compare a card number with a position.
  std::array<bool*, 15> switches() {
    return {&g.cardPurple,        &g.cardMoney,      &g.cardComboMoney,  &g.cardScrapeAdd, &g.cardProximityAdd,
            &g.cardMagnet,        &g.cardHeart,      &g.cardSlowMo,      &g.cardRocket,    &g.cardSpeed,
            &g.cardPrimaryDamage, &g.cardWingDamage, &g.cardScrapeRange, &g.cardFrozen,    &g.cardLaser};
  }
};

TEST_F(Cards, WeaponAndWingmanFromTheirSlots) {
  struct Case {
    const char* name;
    int slt1, slt2, weaponCard, wingCard;
    int weaponType, weaponLevel, weaponMax, wingType, wingLevel;
  };
  // In the valid rows the type equals the slot number, the level equals the card level and the
  // weapon cap is twice that level: slot 3 with card level 3 gives type 3, level 3, cap 6.
  const Case cases[] = {
      {"starter, no wingman", 1, 6, 1, 0, 1, 1, 2, 0, 0},
      {"wave 3, rocket 2", 3, 2, 3, 2, 3, 3, 6, 2, 2},
      {"beams 4, targeted 5", 5, 5, 4, 5, 5, 4, 8, 5, 5},
      // A slot outside the grid counts as empty rather than reading past it.
      {"weapon slot 0", 0, 6, 1, 0, 1, 1, 2, 0, 0},
      {"weapon slot 9", 9, 6, 1, 0, 1, 1, 2, 0, 0},
      {"wingman slot 0", 2, 0, 2, 0, 2, 2, 4, 0, 0},
      {"wingman slot -3", 2, -3, 2, 0, 2, 2, 4, 0, 0},
      {"wingman slot 7", 2, 7, 2, 0, 2, 2, 4, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& row : g.cards) row.fill(0);
    g.slt1 = c.slt1;
    g.slt2 = c.slt2;
    // An invalid weapon slot falls back to weapon 1, so the card level has to be stored in that
    // weapon's column for the expected level to appear.
    const int w = c.slt1 >= 1 && c.slt1 <= 5 ? c.slt1 : 1;
    g.cards[0][w - 1] = c.weaponCard;
    // Slots outside 1..5 have no wingman column; nothing is stored and the expected type and level
    // stay 0.
    if (c.slt2 >= 1 && c.slt2 <= 5) g.cards[1][c.slt2 - 1] = c.wingCard;
    g.enableCards();
    EXPECT_EQ(g.weaponType, c.weaponType);
    EXPECT_EQ(g.weaponLevel, c.weaponLevel);
    EXPECT_EQ(g.weaponMax, c.weaponMax);
    EXPECT_EQ(g.wingType, c.wingType);
    EXPECT_EQ(g.wingLevel, c.wingLevel);
  }
}

TEST_F(Cards, EachWeaponLoadsItsOwnCarriedStats) {
  // This table is indexed by the weapon number itself, while the card rows use the number minus
  // one: weaponLevels[2] and cards[0][1] both belong to weapon 2.
  g.weaponLevels[2] = {3, 2, 4};
  g.cards[0][1] = 2;
  g.cards[0][3] = 1;
  g.slt1 = 2;
  g.enableCards();
  EXPECT_EQ(g.wRate, 3);
  EXPECT_EQ(g.wSpeed, 2);
  EXPECT_EQ(g.wSpread, 4);
  g.slt1 = 4;  // never used: its stats start at 1
  g.enableCards();
  EXPECT_EQ(g.wRate, 1);
  EXPECT_EQ(g.wSpeed, 1);
  EXPECT_EQ(g.wSpread, 1);
  EXPECT_EQ(g.weaponLevels[2].wRate, 3) << "the other weapon's row is kept for later";
}

TEST_F(Cards, FullLevelsEarnTheirStatisticsForGood) {
  g.statWep = false;
  g.statWing = false;
  g.slt1 = 1;
  g.slt2 = 6;
  g.cards[0][0] = 5;
  g.enableCards();
  EXPECT_TRUE(g.statWep);
  EXPECT_FALSE(g.statWing) << "no wingman equipped";
  // Dropping the weapon back to level 4 shows that the flag earned at level 5 is not taken away by
  // a later call.
  g.cards[0][0] = 4;
  g.slt2 = 3;
  g.cards[1][2] = 5;
  g.enableCards();
  EXPECT_TRUE(g.statWep);
  EXPECT_TRUE(g.statWing);
}

TEST_F(Cards, EachCardNumberSetsItsOwnSwitchFromAnySlot) {
  g.cards[0][0] = 1;
  for (int n = 1; n <= 15; ++n) {
    for (int slot = 0; slot < 3; ++slot) {
      SCOPED_TRACE("card " + std::to_string(n) + " in slot " + std::to_string(slot + 3));
      g.slt3 = slot == 0 ? n : 16;
      g.slt4 = slot == 1 ? n : 16;
      g.slt5 = slot == 2 ? n : 16;
      // Starting with all switches on makes the check cover both halves of the work: one switch is
      // set and the other fourteen are cleared.
      for (bool* s : switches()) *s = true;  // stale switches from an earlier level
      g.enableCards();
      const auto sw = switches();
      for (int k = 1; k <= 15; ++k) EXPECT_EQ(*sw[k - 1], k == n) << "switch " << k;
    }
  }
  // Numbers outside 1..15 switch nothing on.
  g.slt3 = 0;
  g.slt4 = 16;
  g.slt5 = 99;
  g.enableCards();
  for (bool* s : switches()) EXPECT_FALSE(*s);
}

TEST_F(Cards, KamikazeSwitchesTheHeartOff) {
  g.cards[0][0] = 1;
  // Card 7 is the heart and card 11 the primary damage switch. With both equipped the heart loses;
  // replacing 11 by 6, the magnet, brings it back on the next call.
  g.slt3 = 7;
  g.slt4 = 11;
  g.slt5 = 16;
  g.enableCards();
  EXPECT_TRUE(g.cardPrimaryDamage);
  EXPECT_FALSE(g.cardHeart);
  g.slt4 = 6;
  g.enableCards();
  EXPECT_TRUE(g.cardHeart);
  EXPECT_TRUE(g.cardMagnet);
}

TEST_F(Cards, AnUpgradeRaisesTheCapAndKeepsTheStats) {
  g.slt1 = 3;
  g.cards[0][2] = 2;
  // The stats are read from weapon 3's row in both calls, while the cap follows the card: level 2
  // gives 4, level 3 gives 6.
  g.weaponLevels[3] = {4, 3, 2};
  g.enableCards();
  EXPECT_EQ(g.weaponMax, 4);
  g.cards[0][2] = 3;
  g.enableCards();
  EXPECT_EQ(g.weaponMax, 6);
  EXPECT_EQ(g.wRate, 4);
  EXPECT_EQ(g.wSpeed, 3);
  EXPECT_EQ(g.wSpread, 2);
}

}  // namespace
