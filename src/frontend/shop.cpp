// The shop between two levels: the card grid with its greying and hover texts, the selection,
// buying, upgrading and equipping, and the automatic loadout of the modes without a shop.
#include <climits>
#include <cmath>
#include <string>
#include "shell/game_root.hpp"

namespace {

// Lies outside 0 to 4, so the range checks in buyCard, upgradeCard and equipCard reject it.
constexpr int kNone = 99;        // selection: no card
// One past the passive card numbers, which run from 1 to 15.
constexpr int kEmptySlot = 16;   // passive slot holds no card
constexpr int kMaxLevel = 5;
constexpr double kHiddenY = -200;

// Where the movable controls stand while shown.
struct Place {
  const char* name;
  double x, y;
};
constexpr Place kBuy{"buy", 356, 557};
constexpr Place kUpgrade{"upgrade", 353, 557};
constexpr Place kEquip{"equip", 18, 557};
constexpr Place kCant{"cant", 346, 430};

// A code is row * 10 + column + 1, so 32 is row 3, column 1. The order must match kClick and kOver
// in addMenu_Shop, which are indexed together with this table.
constexpr int kCardCodes[25] = {1,  2,  3,  4,  5,  11, 12, 13, 14, 15, 21, 22, 23,
                                24, 25, 31, 32, 33, 34, 35, 41, 42, 43, 44, 45};

// Rejects the gaps between rows: 10 gives column -1, 16 gives column 5 and 51 gives row 5.
bool validCode(int code) {
  const int row = code / 10, col = code - 10 * (code / 10) - 1;
  return code > 0 && row <= 4 && col >= 0 && col <= 4;
}

// Texts for the cards a medal still locks, each naming the rule that awards its medal
// (frontend/medals.cpp): a line that asks for something else sends the player the wrong way.
const char* lockLine(int code) {
  switch (code) {
    case 4: return "LOCKED. To Unlock: Reach a 70 kill combo.";
    case 5: return "LOCKED. To Unlock: Kill over 300 enemies at close range.";
    case 14: return "LOCKED. To Unlock: Use your special attack 15 times.";
    case 15: return "LOCKED. To Unlock: Collect 200 Power-ups or Coins in a single level.";
    case 41: return "LOCKED. To Unlock: Avoid all bullets in any 2 levels.";
    case 42: return "LOCKED. To Unlock: Dont use special attacks in one level.";
    case 43: return "LOCKED. To Unlock: Scrape Bullets for a total of 4 minutes.";
    case 44: return "LOCKED. To Unlock: Buy any Level 5 Primary Weapon.";
    case 45: return "LOCKED. To Unlock: Scrape Lasers for 30 Seconds.";
    default: return nullptr;
  }
}

// The open shop's controls; every call does nothing while the shop is closed, so the
// operations stay safe to call from code that runs without the screen.
struct ShopView {
  // A reference to the owner's handle, not a copy, so the view sees the shop closing and must not
  // outlive that handle.
  const plat::ClipPtr& menu;

  plat::ClipPtr get(const std::string& name) const { return menu ? menu->find(name) : nullptr; }
  void show(const Place& p) const {
    if (auto c = get(p.name)) {
      c->x = p.x;
      c->y = p.y;
    }
  }
  void hide(const char* name) const {
    if (auto c = get(name)) c->y = kHiddenY;
  }
  void hide(const Place& p) const { hide(p.name); }
  void text(const char* name, const std::string& t) const {
    if (auto c = get(name)) c->setText(t);
  }
  // A refused selection parks the marker at x = -100, so a negative x means no card is marked; so
  // does a missing marker.
  bool markerOff() const {
    auto m = get("cardS");
    return !m || m->x < 0;
  }
  void grey(int code, bool on) const {
    if (auto c = get("c" + std::to_string(code))) {
      c->enabled = !on;
      c->alpha = on ? 0.3 : 1;
    }
  }
};

}  // namespace

// ---- shared ----

long long GameRoot::cardPriceNow(int row, int column) const {
  // A card outside the grid costs more than any amount of coins, so a comparison with the player's
  // money refuses it without a separate check.
  if (row < 0 || row > 4 || column < 0 || column > 4) return LLONG_MAX;
  int level = cards[row][column];
  if (level < 0) level = 0;
  if (level > kMaxLevel) level = kMaxLevel;
  // Halves round up. Worked out wide, so a price beyond the coins' range stays out of reach
  // instead of wrapping into one the player could pay.
  const double p = std::floor(cardData[row][column].cardPrice * upgradeCost[level] + 0.5);
  // Written as a negated test so that NaN is caught too. The limit lies just below the top of long
  // long, beyond which the cast would not be defined.
  if (!(p < 9.0e18)) return LLONG_MAX;
  if (p < 0) return 0;
  return static_cast<long long>(p);
}

// Builds the description by state: unowned, passive (rows 2 to 4, which show no level), at the top
// level, or with its level shown. It does no range check, so callers must validate row and column
// first.
std::string GameRoot::cardInfoLine(int row, int column) const {
  const CardEntry& e = cardData[row][column];
  const int level = cards[row][column];
  if (level <= 0) return e.cardName + " (Not Bought) : " + e.cardText;
  if (row >= 2) return e.cardName + " : " + e.cardText;
  if (level >= kMaxLevel) return e.cardName + "(MAX) : " + e.cardText;
  return e.cardName + "(Level " + std::to_string(level) + ") : " + e.cardText;
}

// Must list the same codes as lockLine: mouseOverCard passes lockLine's result to a std::string
// parameter when this returns true, and a null pointer there would be undefined behaviour.
bool GameRoot::cardMedalMissing(int cardCode) const {
  switch (cardCode) {
    case 4: return !medCard1;
    case 5: return !medCard5;
    case 14: return !medCard2;
    case 15: return !medCard6;
    case 41: return !medCard3;
    case 42: return !medCard9;
    case 43: return !medCard8;
    case 44: return !medCard4;
    case 45: return !medCard7;
    default: return false;
  }
}

// ---- screen ----

void GameRoot::addMenu_Shop() {
  // A second opening replaces the screen rather than leaving a live one underneath.
  if (menu_Shop) closeMenuClip(menu_Shop);
  inAnyMenu = true;
  // Runs before setupShop, which reads the flags for the fifth slot and the greying.
  checkMedals();
  menu_Shop = openMenuClip("shopMenu", "menu_Shop");
  setupShop();

  GameRoot* self = this;
  menu_Shop->child("next")->onClick([self] { self->continue_Click(); });
  menu_Shop->child("buy")->onClick([self] { self->buy_Click(); });
  menu_Shop->child("upgrade")->onClick([self] { self->upgrade_Click(); });
  menu_Shop->child("equip")->onClick([self] { self->equip_Click(); });
  using Handler = void (GameRoot::*)();
  static constexpr Handler kClick[25] = {
      &GameRoot::c1_Click,  &GameRoot::c2_Click,  &GameRoot::c3_Click,  &GameRoot::c4_Click,  &GameRoot::c5_Click,
      &GameRoot::c11_Click, &GameRoot::c12_Click, &GameRoot::c13_Click, &GameRoot::c14_Click, &GameRoot::c15_Click,
      &GameRoot::c21_Click, &GameRoot::c22_Click, &GameRoot::c23_Click, &GameRoot::c24_Click, &GameRoot::c25_Click,
      &GameRoot::c31_Click, &GameRoot::c32_Click, &GameRoot::c33_Click, &GameRoot::c34_Click, &GameRoot::c35_Click,
      &GameRoot::c41_Click, &GameRoot::c42_Click, &GameRoot::c43_Click, &GameRoot::c44_Click, &GameRoot::c45_Click};
  static constexpr Handler kOver[25] = {
      &GameRoot::c1Over,  &GameRoot::c2Over,  &GameRoot::c3Over,  &GameRoot::c4Over,  &GameRoot::c5Over,
      &GameRoot::c11Over, &GameRoot::c12Over, &GameRoot::c13Over, &GameRoot::c14Over, &GameRoot::c15Over,
      &GameRoot::c21Over, &GameRoot::c22Over, &GameRoot::c23Over, &GameRoot::c24Over, &GameRoot::c25Over,
      &GameRoot::c31Over, &GameRoot::c32Over, &GameRoot::c33Over, &GameRoot::c34Over, &GameRoot::c35Over,
      &GameRoot::c41Over, &GameRoot::c42Over, &GameRoot::c43Over, &GameRoot::c44Over, &GameRoot::c45Over};
  // Position ties the three tables together: index 5 is code 11, button c11 and the c11 methods.
  for (int i = 0; i < 25; ++i) {
    auto b = menu_Shop->child("c" + std::to_string(kCardCodes[i]));
    const Handler click = kClick[i], over = kOver[i];
    b->onOver([self, over] { (self->*over)(); });
    b->onClick([self, click] { (self->*click)(); });
  }
}

void GameRoot::removeMenu_Shop() {
  inAnyMenu = false;
  enableCards();
  checkMedals();
  closeMenuClip(menu_Shop);
}

// A slot number doubles as the frame of its picture. The slt5 reset happens even with no screen
// open, as only the drawing depends on it.
void GameRoot::setupShop() {
  ShopView v{menu_Shop};
  v.text("coinsText", std::to_string(playerMoney));
  const int shown[4] = {slt1, slt2, slt3, slt4};
  for (int i = 0; i < 4; ++i)
    if (auto s = v.get("slot" + std::to_string(i + 1))) s->gotoAndStop(shown[i]);
  // The fifth slot waits for its medal and can hold nothing until then.
  if (!medCard10) slt5 = kEmptySlot;
  if (auto s = v.get("slot5")) {
    s->gotoAndStop(slt5);
    s->alpha = medCard10 ? 1 : 0.3;
  }
  updatePrices();
}

void GameRoot::updatePrices() {
  ShopView v{menu_Shop};
  if (!menu_Shop) return;
  // Greying only ever adds within a visit (the coins only fall); owning a card clears it.
  for (int code : kCardCodes) {
    const int row = code / 10, col = code % 10 - 1;
    if (cardData[row][col].cardPrice > playerMoney) v.grey(code, true);
  }
  for (int code : kCardCodes)
    if (cardMedalMissing(code)) v.grey(code, true);
  // Has to be the last pass: an owned card priced at 500 with 100 coins left is greyed by the
  // first pass and must come back here so that it can still be selected and equipped.
  for (int code : kCardCodes) {
    const int row = code / 10, col = code % 10 - 1;
    if (cards[row][col] > 0) v.grey(code, false);
  }
}

void GameRoot::mouseOverCard(int cardCode) {
  if (!validCode(cardCode)) return;
  ShopView v{menu_Shop};
  const int row = cardCode / 10, col = cardCode % 10 - 1;
  const long long price = cardPriceNow(row, col);
  const int level = cards[row][col];
  if (playerMoney >= price) v.hide(kCant);
  // While a card is marked the lines keep describing it.
  if (v.markerOff()) {
    // The price appears only where money can still be spent: on an unowned card, or on a weapon or
    // wingman below level 5.
    if (level <= 0 || (row < 2 && level < kMaxLevel)) v.text("costText", std::to_string(price));
    v.text("infoText", cardInfoLine(row, col));
  }
  // The lock line replaces the description just written, but only while no card is selected.
  if (selectedType == kNone && cardMedalMissing(cardCode)) v.text("infoText", lockLine(cardCode));
  v.text("coinsText", std::to_string(playerMoney));
  updatePrices();
}

// ---- selection and actions ----

void GameRoot::cardButtonClick(int cardCode) {
  if (!validCode(cardCode) || cardMedalMissing(cardCode)) return;
  ShopView v{menu_Shop};
  if (auto card = v.get("c" + std::to_string(cardCode))) {
    if (auto marker = v.get("cardS")) {
      marker->x = card->x + 5;
      marker->y = card->y + 5;
    }
  }
  // Runs after the marker is placed, because it parks the marker off screen again when the card
  // cannot be afforded.
  cardClick(cardCode);
}

// Records the selection that buy, upgrade and equip act on, then sets the controls for one of
// three cases: unowned and too dear, owned, or unowned and affordable. The first case undoes the
// selection so that no later action can use it.
void GameRoot::cardClick(int cardCode) {
  if (!validCode(cardCode)) return;
  ShopView v{menu_Shop};
  const int row = cardCode / 10, col = cardCode % 10 - 1;
  const long long price = cardPriceNow(row, col);
  const int level = cards[row][col];
  const bool bought = level > 0;
  selectedType = row;
  selectedCard = col;
  if (bought || price <= playerMoney) v.text("infoText", cardInfoLine(row, col));

  if (!bought && price > playerMoney) {
    selectedType = kNone;
    selectedCard = kNone;
    if (auto marker = v.get("cardS")) {
      marker->x = -100;
      marker->y = -200;
    }
    v.hide(kBuy);
    v.hide(kUpgrade);
    v.hide(kEquip);
    v.show(kCant);
    if (auto cant = v.get("cant")) cant->gotoAndPlay(35);
  } else if (bought) {
    v.text("costText", std::to_string(price));
    bool equipped;
    if (row == 0) equipped = slt1 == col + 1;
    else if (row == 1) equipped = slt2 == col + 1;
    else {
      // Passive cards in rows 2 to 4 share one numbering: row 3, column 1 gives (3 - 2) * 5 + 1 +
      // 1 = 7.
      const int n = (row - 2) * 5 + col + 1;
      equipped = slt3 == n || slt4 == n || slt5 == n;
    }
    if (equipped) v.hide(kEquip);
    else v.show(kEquip);
    v.hide(kCant);
    v.hide(kBuy);
    if (row < 2 && level < kMaxLevel && price <= playerMoney) v.show(kUpgrade);
    else v.hide(kUpgrade);
    if (row < 2 && price > playerMoney) v.show(kCant);
  } else {
    v.text("costText", std::to_string(price));
    v.hide(kCant);
    v.hide(kEquip);
    v.hide(kUpgrade);
    v.show(kBuy);
  }
  v.text("coinsText", std::to_string(playerMoney));
  updatePrices();
}

void GameRoot::buyCard() {
  ShopView v{menu_Shop};
  if (selectedType >= 0 && selectedType <= 4 && selectedCard >= 0 && selectedCard <= 4) {
    const int row = selectedType, col = selectedCard;
    const int base = cardData[row][col].cardPrice;
    // The zero test means that a repeated buy click does not charge for an owned card again.
    if (cards[row][col] == 0 && playerMoney >= base) {
      cards[row][col] = 1;
      // equipCard refuses a card at level 0, so the level is set first. It also judges the upgrade
      // button by the coins before payment, which is why the buttons are settled again below with
      // the reduced amount.
      equipCard();
      playerMoney -= base;
      const long long price = cardPriceNow(row, col);
      if (playerMoney < price) {
        v.hide(kBuy);
        v.hide(kUpgrade);
        v.show(kCant);
      } else {
        v.hide(kBuy);
        if (row < 2) v.show(kUpgrade);
        else v.hide(kUpgrade);
      }
    }
  }
  v.text("coinsText", std::to_string(playerMoney));
  updatePrices();
}

void GameRoot::upgradeCard() {
  ShopView v{menu_Shop};
  // Only weapons and wingmen have levels above 1; a passive card is bought once.
  if (selectedType >= 0 && selectedType <= 1 && selectedCard >= 0 && selectedCard <= 4) {
    const int row = selectedType, col = selectedCard;
    long long price = cardPriceNow(row, col);
    if (playerMoney >= price && cards[row][col] < kMaxLevel) {
      cards[row][col] += 1;
      playerMoney -= static_cast<int>(price);  // at most the coins held
      // The price is read again because it depends on the new level: raising a card from 2 to 3
      // charges by upgradeCost[2], and what follows is judged by upgradeCost[3].
      price = cardPriceNow(row, col);
      equipCard();
      if (playerMoney < price) {
        v.hide(kUpgrade);
        v.show(kCant);
      }
    }
    if (cards[row][col] < kMaxLevel) v.show(kUpgrade);
    else v.hide(kUpgrade);
    if (playerMoney < price) {
      v.hide(kUpgrade);
      v.show(kCant);
    }
  }
  v.text("coinsText", std::to_string(playerMoney));
  updatePrices();
}

void GameRoot::equipCard() {
  ShopView v{menu_Shop};
  const bool valid = selectedType >= 0 && selectedType <= 4 && selectedCard >= 0 && selectedCard <= 4;
  if (valid && cards[selectedType][selectedCard] > 0) {
    const int row = selectedType, col = selectedCard;
    const long long price = cardPriceNow(row, col);
    if (row == 0) {
      slt1 = col + 1;
    } else if (row == 1) {
      slt2 = col + 1;
    } else {
      const int n = (row - 2) * 5 + col + 1;
      // A card already in a slot is left there, so no passive card is equipped twice. Otherwise
      // the first empty slot is filled, the fifth counting only with its medal.
      if (slt3 != n && slt4 != n && slt5 != n) {
        if (slt3 == kEmptySlot) {
          slt3 = n;
        } else if (slt4 == kEmptySlot) {
          slt4 = n;
        } else if (medCard10) {
          if (slt5 == kEmptySlot) {
            slt5 = n;
          } else if (slotOff == 1) {
            // With the slots full, slotOff names the next one to replace and moves on each time: 1
            // replaces slt3, 2 slt4, 3 slt5, then back to 1. Without the medal, slt3 and slt4 take
            // turns.
            slt3 = n;
            slotOff = 2;
          } else if (slotOff == 2) {
            slt4 = n;
            slotOff = 3;
          } else if (slotOff == 3) {
            slt5 = n;
            slotOff = 1;
          }
        } else if (slotOff == 1) {
          slt3 = n;
          slotOff = 2;
        } else if (slotOff == 2) {
          slt4 = n;
          slotOff = 1;
        }
      }
    }
    v.text("costText", std::to_string(price));
    v.text("infoText", cardInfoLine(row, col));
    setupShop();
    v.hide(kEquip);
    if (row < 2 && cards[row][col] < kMaxLevel && playerMoney >= price) v.show(kUpgrade);
    else v.hide(kUpgrade);
  }
  v.text("coinsText", std::to_string(playerMoney));
  updatePrices();
}

void GameRoot::buy_Click() {
  buyCard();
  soundsList.emplace_back("click");
}

void GameRoot::upgrade_Click() {
  upgradeCard();
  soundsList.emplace_back("click");
}

void GameRoot::equip_Click() {
  equipCard();
  soundsList.emplace_back("click");
}

void GameRoot::autoShop() {
  // The equipped weapon names the column; with none usable there is nothing to level.
  if (slt1 < 1 || slt1 > 5) return;
  // The levels follow the game without any payment: with slt1 = 2 at level 3, column 1 of both
  // rows gets level 3, slt2 becomes 2, slt3 holds 1 and slt4 holds 4. The passive cards are placed
  // in their slots without being marked as owned.
  cards[0][slt1 - 1] = currentLevel;
  slt2 = slt1;
  cards[1][slt2 - 1] = currentLevel;
  slt3 = 1;
  if (currentLevel > 2) slt4 = 4;
}

// ---- card buttons ----

#define LD_SHOP_CARD(n)                                \
  void GameRoot::c##n##_Click() { cardButtonClick(n); } \
  void GameRoot::c##n##Over() { mouseOverCard(n); }
// Each use defines one click and one hover method for its code, and the two handler tables in
// addMenu_Shop need all 25 pairs.
LD_SHOP_CARD(1) LD_SHOP_CARD(2) LD_SHOP_CARD(3) LD_SHOP_CARD(4) LD_SHOP_CARD(5)
LD_SHOP_CARD(11) LD_SHOP_CARD(12) LD_SHOP_CARD(13) LD_SHOP_CARD(14) LD_SHOP_CARD(15)
LD_SHOP_CARD(21) LD_SHOP_CARD(22) LD_SHOP_CARD(23) LD_SHOP_CARD(24) LD_SHOP_CARD(25)
LD_SHOP_CARD(31) LD_SHOP_CARD(32) LD_SHOP_CARD(33) LD_SHOP_CARD(34) LD_SHOP_CARD(35)
LD_SHOP_CARD(41) LD_SHOP_CARD(42) LD_SHOP_CARD(43) LD_SHOP_CARD(44) LD_SHOP_CARD(45)
#undef LD_SHOP_CARD
