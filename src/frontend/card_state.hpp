/*
 * Plain values with no logic: a new instance owns one card, row 0 column 0 at level 1, with every
 * switch and medal off.
 */
#pragma once
// Owned cards, equipped slots, passive card switches and medals.
#include <array>

struct CardState {
  // cards[row][column]: level of each shop card, 0 = not owned.
  std::array<std::array<int, 5>, 5> cards{{{1, 0, 0, 0, 0}}};
  int slt1 = 1;
  int slt2 = 6;   // 6: no wingman
  int slt3 = 16;  // 16: empty
  int slt4 = 16;
  int slt5 = 16;
  int slotOff = 1;
  bool cardPurple = false;
  bool cardMoney = false;
  bool cardProximityAdd = false;
  bool cardScrapeAdd = false;
  bool cardComboMoney = false;
  bool cardMagnet = false;
  bool cardHeart = false;
  bool cardSlowMo = false;
  bool cardRocket = false;
  bool cardSpeed = false;
  // While set, the HUD pass pins health at 1 and never reaches the cardHeart regeneration.
  bool cardPrimaryDamage = false;
  bool cardWingDamage = false;
  bool cardScrapeRange = false;
  // A tension overflow then adds 8 to one weapon stat's counter; reaching 20 spends 20.
  bool cardFrozen = false;
  bool cardLaser = false;
  // Counts HUD passes toward the next regenerated health point, restarting at 240.
  int cardHeartTicks = 0;
  bool medCard1 = false;
  bool medCard2 = false;
  bool medCard3 = false;
  bool medCard4 = false;
  bool medCard5 = false;
  bool medCard6 = false;
  bool medCard7 = false;
  bool medCard8 = false;
  bool medCard9 = false;
  bool medCard10 = false;
  bool medMode1 = false;
  bool medMode2 = false;
  bool medMode3 = false;
  bool medMode4 = false;
  bool medMode5 = false;
  bool medShip1 = false;
  bool medShip2 = false;
};
