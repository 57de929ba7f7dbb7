// The shop driven through its buttons: what it shows and greys, hover and lock lines, picking,
// buying, upgrading, equipping into the passive slots, the way on to the next level, and the
// automatic loadout of Arcade.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "support/game_harness.hpp"

namespace {

// Drives the shop from opening to closing through its cards and buttons, and checks both what the
// screen shows and what the game keeps. A card code holds a row in its tens and a column, counted
// from 1, in its units, so code 23 is g.cards[2][2]. Picking a card sets selectedType and
// selectedCard, which buying, upgrading and equipping then act on, and closing the shop turns the
// slots into the weapon, wingman and card flags the level plays with. The two ShopFlow tests reach
// the same code through real levels, the second by way of Arcade's automatic loadout.
const std::vector<int> kCodes = {1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 21, 22, 23,
                                 24, 25, 31, 32, 33, 34, 35, 41, 42, 43, 44, 45};

class Shop : public ::testing::Test {
 protected:
  GameHarness h;
  // Bound from h, so h has to be declared first.
  GameRoot& g = h.game();

  void SetUp() override {
    g.removeMenu_Main();
    g.cards[0][0] = 1;  // a ship's starter Shuriken
  }
  // The coins go in before the screen is built, because opening already greys the cards by price.
  void open(int money) {
    g.playerMoney = money;
    g.addMenu_Shop();
    ASSERT_TRUE(g.menu_Shop);
  }
  // A missing clip is recorded as a failure and replaced by an empty one, so the callers can
  // dereference the result without a check.
  plat::ClipPtr c(const std::string& name) {
    auto p = h.find("menu_Shop." + name);
    EXPECT_TRUE(p) << name;
    return p ? p : plat::Clip::make();
  }
  // A failed ASSERT here leaves only this helper; the calling test runs on.
  void click(const std::string& name) { ASSERT_TRUE(h.click("menu_Shop." + name)); }
  void over(const std::string& name) { c(name)->fireOver(); }
  std::string text(const std::string& name) { return c(name)->text; }
  // Controls are hidden by parking them above the field, so a negative y means not shown.
  bool shown(const std::string& name) { return c(name)->y >= 0; }
  // Greying has two signs, the 0.3 alpha and the disabled button, and they have to agree.
  bool grey(int code) {
    auto b = c("c" + std::to_string(code));
    EXPECT_EQ(b->alpha == 0.3, !b->enabled) << "card " << code << " half grey";
    return !b->enabled;
  }
  std::set<int> greyCards() {
    std::set<int> out;
    for (int code : kCodes)
      if (grey(code)) out.insert(code);
    return out;
  }
  int clicks() {
    int n = 0;
    for (const auto& s : g.soundsList) n += s == "click";
    return n;
  }
  // The nine medals that unlock cards. medCard10 is left out because it opens the fifth slot
  // instead.
  void earnAllCardMedals() {
    for (bool* m : {&g.medCard1, &g.medCard2, &g.medCard3, &g.medCard4, &g.medCard5, &g.medCard6, &g.medCard7,
                    &g.medCard8, &g.medCard9})
      *m = true;
  }
};

// ---- a whole visit, from the tally to the next level ----

TEST(ShopFlow, AfterTheTallyItSellsAndTheNextLevelPlaysWithWhatWasBought) {
  GameHarness h;
  GameRoot& g = h.game();
  for (const char* p : {"menu_Main.start", "menu_Difficulty.medium", "menu_Ship.ship1", "menu_Level.ep1But"})
    ASSERT_TRUE(h.click(p)) << p;
  // The level waits for the pointer to reach the ship; only after that does gameLoaded turn true.
  h.move(g.player->x, g.player->y);
  h.tick();
  ASSERT_TRUE(g.gameLoaded);
  g.pauseSpawn = true;
  g.playerMoney = 9000;
  g.levelDone = true;
  g.levelDoneTicks = 0;
  // Runs the tally out. The limit of 400 ticks keeps a level that fails to end from hanging the
  // test.
  for (int i = 0; i < 400 && g.levelDone; ++i) h.tick();

  ASSERT_TRUE(g.menu_Shop) << "the shop follows the tally";
  EXPECT_TRUE(g.inAnyMenu);
  EXPECT_EQ(h.find("menu_Shop.coinsText")->text, "9000");
  EXPECT_EQ(h.find("menu_Shop.slot1")->currentFrame(), 2) << "ship 1 starts with the Classic";
  EXPECT_EQ(h.find("menu_Shop.slot2")->currentFrame(), 6) << "and no wingman";
  EXPECT_FALSE(h.find("menu_Shop.slotblocker")->enabled);
  EXPECT_GT(h.find("menu_Shop.fade")->currentFrame(), 1) << "the screen fades in";

  for (const char* p : {"menu_Shop.c11", "menu_Shop.buy",        // Laser wingman, 2100
                        "menu_Shop.c2", "menu_Shop.upgrade",     // Classic to level 2, 2600
                        "menu_Shop.c21", "menu_Shop.buy"})       // Purples, 1500
    ASSERT_TRUE(h.click(p)) << p;
  // Leaves 2800. The Classic's step from level 1 to 2 costs its base price of 2600 again.
  EXPECT_EQ(g.playerMoney, 9000 - 2100 - 2600 - 1500);
  EXPECT_EQ(h.find("menu_Shop.coinsText")->text, "2800");
  EXPECT_EQ(h.find("menu_Shop.slot2")->currentFrame(), 1);
  EXPECT_EQ(h.find("menu_Shop.slot3")->currentFrame(), 1);

  // Fetched before the press, because a lookup by name finds nothing once the shop has closed.
  auto next = h.find("menu_Shop.next");
  ASSERT_TRUE(h.click("menu_Shop.next"));
  EXPECT_FALSE(g.menu_Shop);
  EXPECT_FALSE(next->hasClick()) << "a closed shop leaves no live button behind";
  EXPECT_FALSE(g.inAnyMenu);
  ASSERT_TRUE(g.player) << "next loads the coming level";
  EXPECT_TRUE(g.playerDelay);
  EXPECT_EQ(g.currentLevel, 2);
  EXPECT_EQ(g.weaponType, wepClassic);
  EXPECT_EQ(g.weaponLevel, 2);
  EXPECT_EQ(g.weaponMax, 4);
  EXPECT_EQ(g.wingType, wingmanLaser);
  EXPECT_EQ(g.wingLevel, 1);
  EXPECT_TRUE(g.cardPurple);
  EXPECT_FALSE(g.cardMoney);
}

TEST(ShopFlow, ArcadePlaysItsThirdLevelWithTheAutomaticLoadout) {
  GameHarness h;
  GameRoot& g = h.game();
  for (const char* p : {"menu_Main.extras", "menu_Extras.noshop", "menu_Difficulty.easy", "menu_Ship.ship2",
                        "menu_Level.ep1But"})
    ASSERT_TRUE(h.click(p)) << p;
  // Taken before the first level, to show below that the loadout charged nothing.
  const int money = g.playerMoney;
  for (int level = 1; level <= 2; ++level) {
    h.move(g.player->x, g.player->y);
    h.tick();
    ASSERT_TRUE(g.gameLoaded);
    g.pauseSpawn = true;
    g.levelDone = true;
    g.levelDoneTicks = 0;
    for (int i = 0; i < 400 && g.levelDone; ++i) h.tick();
    EXPECT_FALSE(g.menu_Shop) << "Arcade has no shop";
  }
  EXPECT_EQ(g.currentLevel, 3);
  EXPECT_EQ(g.weaponType, wepWave);
  // Both levels equal the number of the level about to be played, here 3.
  EXPECT_EQ(g.weaponLevel, 3);
  EXPECT_EQ(g.wingType, wingmanShower);
  EXPECT_EQ(g.wingLevel, 3);
  EXPECT_EQ(g.slt3, 1);
  // The fourth slot is filled by level 3; the next test shows it untouched at level 2.
  EXPECT_EQ(g.slt4, 4);
  EXPECT_TRUE(g.cardPurple);
  EXPECT_TRUE(g.cardScrapeAdd);
  // The passive cards go straight into the slots, so the grid still says they are not owned.
  EXPECT_EQ(g.cards[2][0], 0) << "no passive card is bought";
  EXPECT_GE(g.playerMoney, money) << "no coins are spent";
}

TEST_F(Shop, AutoShopAtLevelTwoLeavesTheFourthSlot) {
  // Slots count from 1, so weapon 4 is column 3 of the grid. The wingman is taken from the same
  // column.
  g.slt1 = 4;
  // In a passive slot, 16 stands for empty.
  g.slt4 = 16;
  g.currentLevel = 2;
  g.autoShop();
  EXPECT_EQ(g.cards[0][3], 2);
  EXPECT_EQ(g.slt2, 4);
  EXPECT_EQ(g.cards[1][3], 2);
  EXPECT_EQ(g.slt3, 1);
  EXPECT_EQ(g.slt4, 16);
  // An equipped weapon outside the grid names no column to level.
  const auto cards = g.cards;
  g.slt1 = 0;
  g.autoShop();
  EXPECT_EQ(g.cards, cards);
  EXPECT_EQ(g.slt2, 4);
}

// ---- opening: coins, slots, greying ----

TEST_F(Shop, GreyingByPriceMedalAndOwnership) {
  struct Case {
    const char* name;
    int money;
    bool medals;
    std::vector<std::pair<int, int>> owned;  // code, level
    std::set<int> grey;
  };
  const std::set<int> allButShuriken = {2,  3,  4,  5,  11, 12, 13, 14, 15, 21, 22, 23,
                                        24, 25, 31, 32, 33, 34, 35, 41, 42, 43, 44, 45};
  // The third case has 2500 coins: card 14 costs exactly that and stays bright, while card 2 at
  // 2600 greys. In the last, card 44 is bright without its medal because it is already owned.
  const std::vector<Case> cases = {
      {"PoorerThanTheCheapestCard", 1499, true, {}, allButShuriken},
      {"OwnedCardsStayBrightWhateverTheirNextPrice", 1000, true, {{11, 4}, {41, 1}},
       {2, 3, 4, 5, 12, 13, 14, 15, 21, 22, 23, 24, 25, 31, 32, 33, 34, 35, 42, 43, 44, 45}},
      {"BasePriceIsTheLine", 2500, true, {}, {2, 3, 4, 5, 15, 35, 43, 44, 45}},
      {"AffordableButLocked", 100000, false, {{44, 1}}, {4, 5, 14, 15, 41, 42, 43, 45}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The cases share one game, so the cards owned in the previous case have to be cleared.
    for (auto& row : g.cards) row.fill(0);
    g.cards[0][0] = 1;
    for (auto [code, level] : k.owned) g.cards[code / 10][code % 10 - 1] = level;
    g.medCard1 = g.medCard2 = g.medCard3 = g.medCard4 = g.medCard5 = g.medCard6 = g.medCard7 = g.medCard8 =
        g.medCard9 = k.medals;
    // checkMedals only ever turns medals on; keep the statistics from earning any.
    open(k.money);
    EXPECT_EQ(greyCards(), k.grey);
    g.removeMenu_Shop();
  }
}

TEST_F(Shop, TheFifthSlotWaitsForItsMedal) {
  g.slt3 = 1;
  g.slt4 = 2;
  g.slt5 = 3;
  open(0);
  EXPECT_EQ(g.slt5, 16) << "a card in the locked slot is dropped";
  EXPECT_EQ(c("slot5")->currentFrame(), 16);
  EXPECT_DOUBLE_EQ(c("slot5")->alpha, 0.3);
  EXPECT_EQ(c("slot3")->currentFrame(), 1);
  EXPECT_EQ(c("slot4")->currentFrame(), 2);
  g.removeMenu_Shop();

  g.medCard10 = true;
  // Set again, because the first opening replaced it with 16.
  g.slt5 = 3;
  open(0);
  EXPECT_EQ(c("slot5")->currentFrame(), 3);
  EXPECT_DOUBLE_EQ(c("slot5")->alpha, 1);
}

TEST_F(Shop, OpeningTwiceLeavesOneScreen) {
  open(100);
  auto first = g.menu_Shop;
  open(100);
  int shops = 0;
  // Counts by name on the stage itself, as g.menu_Shop could point to the new screen while the old
  // one was still displayed.
  for (const auto& k : h.platform().stage.root()->children()) shops += k->name == "menu_Shop";
  EXPECT_EQ(shops, 1);
  EXPECT_FALSE(first->child("next")->hasClick());
}

// ---- hover ----

TEST_F(Shop, HoverShowsTheInfoLineOfEachState) {
  struct Case {
    const char* name;
    int code, level;
    std::string info, cost;
  };
  const std::vector<Case> cases = {
      {"NotBought", 13, 0,
       "Particle Shower (Not Bought) : Unleash a shower of subatomic particles upon thy foes. The recharge rate "
       "will be shorter at higher levels. This weapon has huge burst damage.",
       "2300"},
      {"WingmanLevel2", 11, 2,
       "Laser(Level 2) : A highly focused energy beam. Higher Levels will fire faster and cause more damage to a "
       "target.",
       "3150"},
      {"WeaponAtMaxKeepsTheCostLine", 1, 5,
       "Shuriken(MAX) : Focused ninja-like-large-projectile attacks. The damage is low but the bullets can travel "
       "through a set amount of enemies depending on size.",
       "was"},
      {"BoughtPassiveKeepsTheCostLine", 22, 1, "Money : The chance of higher valued Coins dropping is increased.",
       "was"},
  };
  open(0);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Set after the shop has opened, so the hover has to read the level as it is now. Level 2 of
    // the Laser shows 3150, one and a half times its base of 2100.
    g.cards[k.code / 10][k.code % 10 - 1] = k.level;
    // A marker text: if it is still there after the hover, the cost line was left alone.
    c("costText")->setText("was");
    over("c" + std::to_string(k.code));
    EXPECT_EQ(text("infoText"), k.info);
    EXPECT_EQ(text("costText"), k.cost);
  }
}

TEST_F(Shop, LockLinesShowOnlyWhileNothingIsSelected) {
  open(3000);
  over("c42");
  EXPECT_EQ(text("infoText"), "LOCKED. To Unlock: Dont use special attacks in one level.");
  over("c5");
  EXPECT_EQ(text("infoText"), "LOCKED. To Unlock: Kill over 300 enemies at close range.");

  click("c2");  // picked: the lines now describe the Classic
  const std::string picked = text("infoText");
  over("c44");
  EXPECT_EQ(text("infoText"), picked);
  over("c12");
  EXPECT_EQ(text("infoText"), picked) << "hovering changes no line while a card is marked";

  click("c35");  // the Courtesy Ship at exactly the coins held
  g.playerMoney = 100;
  // Card 13 costs 2300 and only 100 coins are left. The refusal sets the selection to 99, the
  // value for nothing picked, which lets lock lines appear again.
  click("c13");  // refused: selection and marker go
  EXPECT_EQ(g.selectedType, 99);
  over("c45");
  EXPECT_EQ(text("infoText"), "LOCKED. To Unlock: Scrape Lasers for 30 Seconds.");
}

// The lock lines whose number is the medal's: just short of it the card stays locked under its
// line, at it the medal comes.
TEST_F(Shop, LockLinesNameTheAmountTheirMedalIsAwardedAt) {
  struct Case {
    int code;
    const char* line;
    // Sets the statistic just short of the medal when enough is false, and to the first amount
    // that earns it when true.
    void (*reach)(GameRoot&, bool enough);
    bool GameRoot::*medal;
  };
  // The amounts follow the wording: "over 300" needs 301, while "15 times" is met at 15. Scraping
  // is counted in seconds, so 4 minutes is 240.
  const Case cases[] = {
      {4, "LOCKED. To Unlock: Reach a 70 kill combo.",
       [](GameRoot& g, bool enough) { g.statComboAll = enough ? 70 : 69; }, &GameRoot::medCard1},
      {5, "LOCKED. To Unlock: Kill over 300 enemies at close range.",
       [](GameRoot& g, bool enough) { g.statCloseAll = enough ? 301 : 300; }, &GameRoot::medCard5},
      {14, "LOCKED. To Unlock: Use your special attack 15 times.",
       [](GameRoot& g, bool enough) { g.statAddAll = enough ? 15 : 14; }, &GameRoot::medCard2},
      // The level end marks a level of 200 pick-ups; the medal follows the mark.
      {15, "LOCKED. To Unlock: Collect 200 Power-ups or Coins in a single level.",
       [](GameRoot& g, bool enough) { g.statPow = enough; }, &GameRoot::medCard6},
      {43, "LOCKED. To Unlock: Scrape Bullets for a total of 4 minutes.",
       [](GameRoot& g, bool enough) { g.statScrape = enough ? 240 : 239.9; }, &GameRoot::medCard8},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.code);
    k.reach(g, false);
    g.checkMedals();
    ASSERT_FALSE(g.*k.medal);
    // The last screen is not closed first; opening again replaces it.
    open(0);
    over("c" + std::to_string(k.code));
    EXPECT_EQ(text("infoText"), k.line);
    k.reach(g, true);
    g.checkMedals();
    EXPECT_TRUE(g.*k.medal);
  }
}

TEST_F(Shop, AnAffordableHoverHidesTheRefusalSignEvenWhileAnotherCardIsMarked) {
  // Level 3 asks two and a half times the base of 2500.
  g.cards[0][0] = 3;  // next upgrade 6250
  open(2000);
  click("c1");
  ASSERT_TRUE(shown("cant"));
  over("c2");  // 2600: still too dear
  EXPECT_TRUE(shown("cant"));
  over("c21");  // 1500
  EXPECT_FALSE(shown("cant"));
  EXPECT_EQ(g.selectedType, 0) << "hover never changes the selection";
}

TEST_F(Shop, ALaterVisitShowsInfoAndCostButNoLockLineAfterASuccessfulPick) {
  open(5000);
  click("c2");
  ASSERT_EQ(g.selectedType, 0);
  // Closing takes the screen away but leaves selectedType at 0, so on the next visit the game
  // still counts a card as picked.
  g.removeMenu_Shop();
  open(5000);
  EXPECT_LT(c("cardS")->x, 0) << "a new visit starts with the marker off";
  over("c3");
  EXPECT_EQ(text("costText"), "2900");
  // Card 41 is still locked, yet it shows its ordinary line because of the selection left from the
  // first visit.
  over("c41");
  EXPECT_EQ(text("infoText").rfind("Kamikaze (Not Bought) : ", 0), 0u) << text("infoText");
}

// ---- picking a card ----

TEST_F(Shop, PickingByCardState) {
  struct Case {
    const char* name;
    int code, level, money;
    bool buy, upgrade, equip, cant;
    std::string cost;
  };
  // Puts the Laser wingman in its slot, so card 11 counts as equipped and no equip button is
  // offered for it.
  g.slt2 = 1;
  // At level 5 the cost line still shows 12500, and the refusal sign compares the coins with it:
  // 999999 hides the sign, 12499 shows it. An owned passive shows no sign even with no coins, as
  // it has nothing more to buy.
  const std::vector<Case> cases = {
      {"AffordableNotBought", 12, 0, 2200, true, false, false, false, "2200"},
      {"EquippedWeaponWithUpgradeMoney", 1, 1, 2500, false, true, false, false, "2500"},
      {"EquippedWingmanTooPoorToUpgrade", 11, 2, 3149, false, false, false, true, "3150"},
      {"BoughtWeaponNotEquipped", 3, 2, 0, false, false, true, true, "4350"},
      {"WeaponAtLevel5HidesUpgradeWhateverTheCoins", 1, 5, 999999, false, false, false, false, "12500"},
      {"WeaponAtLevel5WithFewerCoinsThanItsShownPrice", 1, 5, 12499, false, false, false, true, "12500"},
      {"BoughtPassiveNotEquipped", 33, 1, 0, false, false, true, false, "2200"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    g.cards[k.code / 10][k.code % 10 - 1] = k.level;
    open(k.money);
    click("c" + std::to_string(k.code));
    EXPECT_EQ(g.selectedType, k.code / 10);
    EXPECT_EQ(g.selectedCard, k.code % 10 - 1);
    EXPECT_EQ(shown("buy"), k.buy);
    EXPECT_EQ(shown("upgrade"), k.upgrade);
    EXPECT_EQ(shown("equip"), k.equip);
    EXPECT_EQ(shown("cant"), k.cant);
    EXPECT_EQ(text("costText"), k.cost);
    auto card = c("c" + std::to_string(k.code));
    EXPECT_DOUBLE_EQ(c("cardS")->x, card->x + 5);
    EXPECT_DOUBLE_EQ(c("cardS")->y, card->y + 5);
    g.removeMenu_Shop();
  }
  EXPECT_EQ(clicks(), 0) << "card clicks queue no sound";
}

TEST_F(Shop, AControlShownStandsAtItsPlace) {
  open(3000);
  click("c12");
  EXPECT_DOUBLE_EQ(c("buy")->x, 356);
  EXPECT_DOUBLE_EQ(c("buy")->y, 557);
  click("c1");
  EXPECT_DOUBLE_EQ(c("upgrade")->x, 353);
  EXPECT_DOUBLE_EQ(c("upgrade")->y, 557);
  // Owned but not in the slot, which is what makes the equip button appear.
  g.cards[0][1] = 1;
  click("c2");
  EXPECT_DOUBLE_EQ(c("equip")->x, 18);
  EXPECT_DOUBLE_EQ(c("equip")->y, 557);
  g.playerMoney = 0;
  click("c3");
  EXPECT_DOUBLE_EQ(c("cant")->x, 346);
  EXPECT_DOUBLE_EQ(c("cant")->y, 430);
}

TEST_F(Shop, AnUnaffordablePickIsRefused) {
  open(3000);
  click("c12");
  ASSERT_TRUE(shown("buy"));
  const std::string info = text("infoText"), cost = text("costText");
  // A locked card leaves the earlier pick standing, unlike the unaffordable one below, which
  // clears it.
  click("c5");  // locked: nothing at all happens
  EXPECT_EQ(g.selectedType, 1);
  EXPECT_DOUBLE_EQ(c("cardS")->x, c("c12")->x + 5);
  EXPECT_TRUE(shown("buy"));

  // Lowered after the pick, so card 3 at 2900 is now out of reach.
  g.playerMoney = 2000;
  click("c3");
  EXPECT_EQ(g.selectedType, 99);
  EXPECT_EQ(g.selectedCard, 99);
  EXPECT_DOUBLE_EQ(c("cardS")->x, -100);
  EXPECT_DOUBLE_EQ(c("cardS")->y, -200);
  EXPECT_FALSE(shown("buy"));
  EXPECT_FALSE(shown("upgrade"));
  EXPECT_FALSE(shown("equip"));
  EXPECT_TRUE(shown("cant"));
  EXPECT_EQ(c("cant")->currentFrame(), 35);
  EXPECT_TRUE(c("cant")->isPlaying());
  EXPECT_EQ(text("infoText"), info) << "a refused pick keeps the lines";
  EXPECT_EQ(text("costText"), cost);
  EXPECT_EQ(clicks(), 0);
}

TEST_F(Shop, CardCodesOutsideTheGridChangeNothing) {
  open(5000);
  click("c2");
  const auto cards = g.cards;
  // Units of 0 or 6 fall outside the five columns, and 50 and 99 lie below the last row. The
  // negative code has to be turned away as well, before it is used as an index.
  for (int code : {0, 6, 10, 16, 46, 50, 99, -11}) {
    g.cardClick(code);
    g.mouseOverCard(code);
    g.cardButtonClick(code);
  }
  EXPECT_EQ(g.selectedType, 0);
  EXPECT_EQ(g.selectedCard, 1);
  EXPECT_EQ(g.cards, cards);
  // A selection that names no card is no selection.
  for (int bad : {-1, 5, 77}) {
    g.selectedType = bad;
    g.buyCard();
    g.upgradeCard();
    g.equipCard();
  }
  EXPECT_EQ(g.cards, cards);
  EXPECT_EQ(g.playerMoney, 5000);
}

// ---- buying ----

TEST_F(Shop, BuyingPaysTheBasePriceAndEquips) {
  struct Case {
    const char* name;
    int code, money;
    bool upgrade, cant;
  };
  // In the second case 5800 less 2900 leaves exactly the 2900 the first upgrade costs, so upgrade
  // shows. The two passive cases differ only in whether the coins left would pay the card's price
  // once more, and that alone decides the refusal sign.
  const std::vector<Case> cases = {
      {"ExactCoinsLeaveNothing", 14, 2500, false, true},
      {"WeaponWithCoinsForItsFirstUpgrade", 3, 5800, true, false},
      {"PassiveLeavingLessThanItsOwnPrice", 24, 4000, false, true},
      {"PassiveWithCoinsToSpare", 24, 4200, false, false},
  };
  // Without this, card 14 would be locked and could not be picked.
  earnAllCardMedals();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const int row = k.code / 10, col = k.code % 10 - 1;
    g.cards[row][col] = 0;
    // Emptied so that a passive card lands in slot 3, the one checked below.
    g.slt3 = 16;
    open(k.money);
    click("c" + std::to_string(k.code));
    click("buy");
    const int base = g.cardData[row][col].cardPrice;
    EXPECT_EQ(g.playerMoney, k.money - base);
    EXPECT_EQ(text("coinsText"), std::to_string(k.money - base));
    EXPECT_EQ(g.cards[row][col], 1);
    EXPECT_FALSE(shown("buy"));
    EXPECT_FALSE(shown("equip"));
    EXPECT_EQ(shown("upgrade"), k.upgrade);
    EXPECT_EQ(shown("cant"), k.cant);
    EXPECT_FALSE(grey(k.code));
    const int slot = row == 0 ? g.slt1 : (row == 1 ? g.slt2 : g.slt3);
    // Weapons and wingmen use the column counted from 1. Passive cards are numbered on through
    // their three rows, so code 24 is 4 and code 33 would be 8.
    EXPECT_EQ(slot, row < 2 ? col + 1 : (row - 2) * 5 + col + 1) << "equipped as it is bought";
    EXPECT_EQ(g.soundsList.back(), "click");
    g.removeMenu_Shop();
  }
}

TEST_F(Shop, BuyingWhatCannotBeBoughtChangesNoLevelSlotOrCoin) {
  open(10000);
  g.selectedType = g.selectedCard = 99;
  click("buy");
  click("upgrade");
  click("equip");
  EXPECT_EQ(g.playerMoney, 10000);
  click("c1");  // owned
  click("buy");
  EXPECT_EQ(g.playerMoney, 10000);
  EXPECT_EQ(g.cards[0][0], 1);
  g.playerMoney = 2000;
  // Written directly, because a click on a card this dear would be refused and leave nothing
  // picked.
  g.selectedType = 0;  // a stale pick of a card the coins cannot pay
  g.selectedCard = 4;
  click("buy");
  EXPECT_EQ(g.cards[0][4], 0);
  EXPECT_EQ(g.playerMoney, 2000);
  // Three presses with nothing picked and two more on buy make five. The card click adds none.
  EXPECT_EQ(clicks(), 5) << "every action button clicks, even when it does nothing";
}

// ---- upgrading ----

TEST_F(Shop, UpgradingToTheTopCostsTenTimesTheBaseFromPurchase) {
  // The purchase and four upgrades cost 25000 in all, ten times the base. Without the 2500 already
  // paid, 22500 is left to spend, and the prices below add up to just that.
  open(25000 - 2500);  // the Shuriken is already bought
  click("c1");
  for (int price : {2500, 3750, 6250, 10000}) {
    const int before = g.playerMoney;
    click("upgrade");
    EXPECT_EQ(before - g.playerMoney, price);
  }
  EXPECT_EQ(g.cards[0][0], 5);
  EXPECT_EQ(g.playerMoney, 0);
  EXPECT_EQ(text("infoText").rfind("Shuriken(MAX) : ", 0), 0u);
  EXPECT_EQ(text("costText"), "12500");
  EXPECT_FALSE(shown("upgrade"));
  EXPECT_TRUE(shown("cant"));

  // More than enough coins, so only the level limit can refuse this upgrade.
  g.playerMoney = 1000000;
  click("upgrade");
  EXPECT_EQ(g.cards[0][0], 5) << "nothing goes past level 5";
  EXPECT_EQ(g.playerMoney, 1000000);
}

TEST_F(Shop, UpgradeWithoutEnoughCoinsAndOnAPassiveCard) {
  g.cards[1][2] = 2;  // Particle Shower, next 3450
  g.slt2 = 3;
  // One coin short of 2300 * 1.5 = 3450.
  open(3449);
  click("c13");
  click("upgrade");
  EXPECT_EQ(g.cards[1][2], 2);
  EXPECT_EQ(g.playerMoney, 3449);
  EXPECT_FALSE(shown("upgrade"));
  EXPECT_TRUE(shown("cant"));

  // A passive card is bought once: its level never rises.
  g.cards[2][1] = 1;
  g.playerMoney = 100000;
  click("c22");
  click("upgrade");
  EXPECT_EQ(g.cards[2][1], 1);
  EXPECT_EQ(g.playerMoney, 100000);
  EXPECT_FALSE(shown("upgrade"));
}

TEST(ShopPrices, PriceAtEachLevelRoundedAndHeldInRange) {
  GameHarness h;
  GameRoot& g = h.game();
  struct Case {
    int row, col, level;
    // Wider than the coins, since a price can pass the range of int, as the last part of this test
    // does.
    long long price;
  };
  // Levels outside 0 to 5 are held to the nearest end: 9 is priced like 5, and -3 like 0.
  for (const auto& k : std::vector<Case>{{0, 0, 0, 2500}, {0, 0, 1, 2500}, {0, 0, 2, 3750}, {0, 0, 3, 6250},
                                         {0, 0, 4, 10000}, {0, 0, 5, 12500}, {1, 2, 2, 3450}, {4, 4, 0, 3500},
                                         {0, 0, 9, 12500}, {0, 0, -3, 2500}}) {
    g.cards[k.row][k.col] = k.level;
    EXPECT_EQ(g.cardPriceNow(k.row, k.col), k.price) << k.row << "," << k.col << " at " << k.level;
  }
  g.cards[0][1] = 2;
  // The multiplier is indexed by the card's present level, here 2. 2600.52 rounds up to 2601, and
  // the value after it falls just under the half and rounds down.
  g.upgradeCost[2] = 1.0002;  // 2600.52
  EXPECT_EQ(g.cardPriceNow(0, 1), 2601);
  g.upgradeCost[2] = 1.00019230769;  // 2600.4999..
  EXPECT_EQ(g.cardPriceNow(0, 1), 2600);

  // A price past the coins' range is never within reach and never charged.
  g.cardData[0][1].cardPrice = 2000000000;
  g.upgradeCost[2] = 4;
  EXPECT_EQ(g.cardPriceNow(0, 1), 8000000000LL);
  g.removeMenu_Main();
  // The most coins an int can hold, about 2.1 billion. Cut down to 32 bits, the price of
  // 8000000000 would turn negative and look affordable.
  g.playerMoney = INT_MAX;
  g.addMenu_Shop();
  ASSERT_TRUE(h.click("menu_Shop.c2"));
  ASSERT_TRUE(h.click("menu_Shop.upgrade"));
  EXPECT_EQ(g.cards[0][1], 2);
  EXPECT_EQ(g.playerMoney, INT_MAX);
  EXPECT_EQ(h.find("menu_Shop.costText")->text, "8000000000");
}

// ---- equipping ----

TEST_F(Shop, EquippingAWeaponSwapsItAndKeepsTheOldOneBought) {
  // Already owned, so it can be equipped without any coins.
  g.cards[0][2] = 2;
  open(0);
  click("c3");
  ASSERT_TRUE(shown("equip"));
  click("equip");
  EXPECT_EQ(g.slt1, 3);
  EXPECT_EQ(c("slot1")->currentFrame(), 3);
  EXPECT_FALSE(shown("equip"));
  EXPECT_EQ(g.cards[0][0], 1);
  EXPECT_EQ(g.soundsList.back(), "click");
  click("c1");
  EXPECT_TRUE(shown("equip"));
}

TEST_F(Shop, PassiveCardsFillTheSlotsThenReplaceThemInTurn) {
  struct Case {
    const char* name;
    bool fifthSlot;
    std::vector<int> buys;  // codes, in order
    int slt3, slt4, slt5, slotOff;
  };
  // With two slots, cards 1 and 2 fill them, 3 replaces slot 3, 4 replaces slot 4 and 5 replaces
  // slot 3, leaving 5 and 4. With three, cards 4, 5 and 6 replace each slot once and 7 starts
  // again at slot 3, leaving 7, 5 and 6. Both end just after slot 3 was replaced, with slotOff at
  // 2.
  const std::vector<Case> cases = {
      {"TwoSlotsThirdFourthFifthReplace3Then4Then3", false, {21, 22, 23, 24, 25}, 5, 4, 16, 2},
      {"ThreeSlotsFourthToSeventhReplace3_4_5_3", true, {21, 22, 23, 24, 25, 31, 32}, 7, 5, 6, 2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // A game of its own for each case, so the slots and the turn counter slotOff start afresh.
    GameHarness fresh;
    GameRoot& f = fresh.game();
    f.removeMenu_Main();
    f.medCard10 = k.fifthSlot;
    f.playerMoney = 100000;
    f.addMenu_Shop();
    for (int code : k.buys) {
      ASSERT_TRUE(fresh.click("menu_Shop.c" + std::to_string(code)));
      ASSERT_TRUE(fresh.click("menu_Shop.buy"));
    }
    EXPECT_EQ(f.slt3, k.slt3);
    EXPECT_EQ(f.slt4, k.slt4);
    EXPECT_EQ(f.slt5, k.slt5);
    EXPECT_EQ(f.slotOff, k.slotOff);
    EXPECT_EQ(fresh.find("menu_Shop.slot3")->currentFrame(), k.slt3);
    EXPECT_EQ(fresh.find("menu_Shop.slot4")->currentFrame(), k.slt4);

    // One already in a slot moves nothing.
    const int off = f.slotOff;
    // Adding 20 turns a slot number back into a code only for the first passive row, numbers 1 to
    // 5; slot 4 holds 4 or 5 here.
    ASSERT_TRUE(fresh.click("menu_Shop.c" + std::to_string(20 + k.slt4)));
    EXPECT_FALSE(fresh.find("menu_Shop.equip")->y >= 0);
    // Called directly because the equip button is hidden. A card already in a slot must neither
    // move nor use up a turn.
    f.equipCard();
    EXPECT_EQ(f.slt4, k.slt4);
    EXPECT_EQ(f.slotOff, off);
  }
}

TEST_F(Shop, ClosingAppliesTheSlots) {
  g.cards[0][4] = 3;
  g.cards[1][3] = 1;
  g.cards[4][0] = 1;
  g.cards[3][1] = 1;
  g.slt1 = 5;
  g.slt2 = 4;
  // Number 11 is the first card of the third passive row, (4 - 2) * 5 + 0 + 1, which is the
  // g.cards[4][0] owned above.
  g.slt3 = 11;  // Kamikaze
  g.slt4 = 7;   // Big Green Heart
  open(0);
  g.removeMenu_Shop();
  EXPECT_FALSE(g.menu_Shop);
  EXPECT_FALSE(g.inAnyMenu);
  EXPECT_EQ(g.weaponType, wepBeams);
  // The level comes from the grid cell the slot points to: slot value 5 reads g.cards[0][4], set
  // to 3 above.
  EXPECT_EQ(g.weaponLevel, 3);
  EXPECT_EQ(g.wingType, wingmanElectric);
  EXPECT_TRUE(g.cardPrimaryDamage);
  EXPECT_FALSE(g.cardHeart);
}

}  // namespace
