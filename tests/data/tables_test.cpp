// Survival stats, bullet behaviours and graphics, drops, shop and difficulty tables.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "data/tables.hpp"

namespace {

// The 54 rows form 18 groups of three. Within a group the clip numbers run upwards one by one, and
// 54 distinct values with lowest 1 and highest 54 can only be the numbers 1 to 54, each used once.
// The groups themselves need not be in order.
TEST(TablesEnemyStats, GroupsOfThreeNameEveryClipOnce) {
  const auto stats = data::enemyStats();
  ASSERT_EQ(stats.size(), 54u);
  std::set<int> gfx;
  for (size_t g = 0; g < 18; ++g) {
    for (size_t t = 1; t < 3; ++t)
      EXPECT_EQ(stats[3 * g + t].enemyGfx, stats[3 * g].enemyGfx + static_cast<int>(t)) << "group " << g;
    for (size_t t = 0; t < 3; ++t) gfx.insert(stats[3 * g + t].enemyGfx);
  }
  EXPECT_EQ(gfx.size(), 54u);
  EXPECT_EQ(*gfx.begin(), 1);
  EXPECT_EQ(*gfx.rbegin(), 54);
  // Spot checks by row index, which is not the clip number: row 0 holds clip 10, and row 5 is the
  // third row of group 1, so its clip 15 means that group starts at 13.
  struct Row { size_t at; int gfx, hp, speed; };
  for (auto r : {Row{0, 10, 100, 5}, Row{5, 15, 125, 5}, Row{18, 19, 100, 2}, Row{35, 36, 400, 6},
                 Row{36, 37, 50, 6}, Row{53, 54, 400, 9}}) {
    EXPECT_EQ(stats[r.at].enemyGfx, r.gfx) << r.at;
    EXPECT_EQ(stats[r.at].enemyHp, r.hp) << r.at;
    EXPECT_EQ(stats[r.at].pathSpeed, r.speed) << r.at;
  }
}

TEST(TablesSpecialBullets, RowsBehaveAsNamed) {
  const auto b = data::specialBullets();
  ASSERT_EQ(b.size(), 18u);
  EXPECT_EQ(b[2].stopTicks, 15);
  EXPECT_DOUBLE_EQ(b[2].accel, -0.1);
  EXPECT_EQ(b[2].accelTicks, 20);
  EXPECT_EQ(b[3].accelTicks, 2000);
  EXPECT_EQ(b[5].stopTicks, 120);
  EXPECT_DOUBLE_EQ(b[5].accel, -0.03);
  EXPECT_EQ(b[9].dropTicks, 140);
  EXPECT_TRUE(b[12].wrapOnce);
  EXPECT_TRUE(b[13].bounceOnce);
  EXPECT_DOUBLE_EQ(b[15].gravity, 0.02);
  EXPECT_DOUBLE_EQ(b[16].gravity, -0.02);
  // Collecting the indices and comparing the whole set catches an extra aimed row as well as a
  // missing one.
  std::set<size_t> aimed;
  for (size_t i = 0; i < b.size(); ++i) {
    if (b[i].aimed) aimed.insert(i);
    EXPECT_FALSE(b[i].unused6 || b[i].unused8) << i;
    EXPECT_EQ(b[i].unused9 + b[i].unused10 + b[i].unused11, 0) << i;
  }
  EXPECT_EQ(aimed, (std::set<size_t>{10, 11, 14}));
}

// The radius goes with radiusField in these cases (1 gives 7, 2 gives 8, 3 gives 10, 4 gives 11),
// but turning does not: graphics 9 and 19 share field 3 and radius 10, and only 19 is turned.
TEST(TablesBulletGraphics, GroupOfAGraphicGivesRadiusAndTurning) {
  struct Case { int gfx, field, radius; bool turned; };
  for (auto c : {Case{0, 1, 7, false}, Case{2, 1, 7, false}, Case{9, 3, 10, false},
                 Case{12, 2, 8, true}, Case{19, 3, 10, true}, Case{24, 2, 8, true},
                 Case{27, 4, 11, false}, Case{29, 4, 11, false}}) {
    const auto& g = data::bulletGfxGroup(c.gfx);
    EXPECT_EQ(g.radiusField, c.field) << c.gfx;
    EXPECT_EQ(g.radius, c.radius) << c.gfx;
    EXPECT_EQ(g.turned, c.turned) << c.gfx;
    EXPECT_LE(g.firstGfx, c.gfx);
    EXPECT_GE(g.lastGfx, c.gfx);
  }
  // Graphics run from 0 to 29. One step past either end must throw instead of handing back a
  // neighbouring group.
  EXPECT_THROW(data::bulletGfxGroup(30), std::out_of_range);
  EXPECT_THROW(data::bulletGfxGroup(-1), std::out_of_range);
}

// Counts of each kind (cash10 .. powerPurple) in the read entries of every row.
using Counts = std::array<int, 9>;
// Indexed by table number minus 1, then row, then kind minus 1. Each row adds up to 199, the
// number of entries 0 to 198 that the drop cursor can reach, so an edit that swaps one kind for
// another has to change two counts here.
const Counts kDropCounts[4][5] = {
    {{54, 28, 14, 0, 0, 33, 34, 28, 8}, {59, 30, 15, 0, 0, 30, 33, 30, 2},
     {23, 55, 23, 0, 0, 33, 33, 24, 8}, {14, 42, 20, 12, 0, 39, 42, 27, 3},
     {0, 58, 21, 21, 13, 27, 28, 26, 5}},
    {{51, 34, 25, 0, 0, 28, 35, 24, 2}, {47, 30, 15, 0, 0, 32, 31, 37, 7},
     {22, 46, 36, 0, 0, 28, 27, 36, 4}, {10, 42, 31, 13, 0, 40, 35, 24, 4},
     {0, 56, 22, 24, 10, 21, 35, 27, 4}},
    {{54, 27, 14, 0, 0, 38, 22, 28, 16}, {51, 21, 12, 0, 0, 28, 31, 34, 22},
     {28, 61, 20, 0, 0, 19, 22, 31, 18}, {6, 46, 24, 18, 0, 29, 26, 33, 17},
     {0, 38, 22, 9, 3, 37, 29, 37, 24}},
    {{55, 31, 15, 0, 0, 26, 24, 32, 16}, {51, 31, 19, 0, 0, 26, 28, 30, 14},
     {32, 28, 30, 0, 0, 35, 28, 30, 16}, {15, 48, 31, 18, 0, 25, 29, 20, 13},
     {0, 43, 23, 17, 6, 26, 34, 25, 25}},
};

// Tallies say nothing about order: two swapped entries would still pass here, which is why the
// next test pins the opening entries.
TEST(TablesDropTables, EveryRowHoldsItsKinds) {
  for (int t = 1; t <= 4; ++t)
    for (int r = 0; r < 5; ++r) {
      Counts got{};
      for (int v : data::dropTable(t)[r]) {
        // These stop the test before a bad value can index outside the nine counters below.
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 9);
        ++got[v - 1];
      }
      EXPECT_EQ(got, kDropCounts[t - 1][r]) << "ranPow" << t << " row " << r;
    }
}

TEST(TablesDropTables, GivenOpeningEntries) {
  using Head = std::vector<int>;
  // Copies the first eleven entries of a row, so order is checked only that far.
  auto head = [](int t, int r) {
    const auto& row = data::dropTable(t)[r];
    return Head(row.begin(), row.begin() + 11);
  };
  EXPECT_EQ(head(1, 0), (Head{2, 3, 6, 8, 8, 1, 1, 3, 2, 1, 2}));
  EXPECT_EQ(head(2, 0), (Head{7, 2, 2, 7, 2, 8, 1, 3, 8, 3, 2}));
  EXPECT_EQ(head(3, 0), (Head{9, 9, 8, 9, 1, 3, 1, 6, 6, 6, 8}));
  EXPECT_EQ(head(4, 0), (Head{6, 1, 9, 1, 6, 8, 3, 6, 8, 7, 1}));
  EXPECT_EQ(head(4, 4), (Head{9, 7, 4, 4, 9, 4, 4, 3, 2, 9, 7}));
  // Tables are numbered from 1 to 4, so 0 is as invalid as 5.
  EXPECT_THROW(data::dropTable(0), std::out_of_range);
  EXPECT_THROW(data::dropTable(5), std::out_of_range);
}

// Addresses are compared, not contents, so dropTableFor must return a reference to the stored
// table and not a copy. The first flag adds 1 to the table number and the second adds 2: both set
// gives 1 + 1 + 2 = 4.
TEST(TablesDropTables, CardsChooseTheTable) {
  EXPECT_EQ(&data::dropTableFor(false, false), &data::dropTable(1));
  EXPECT_EQ(&data::dropTableFor(true, false), &data::dropTable(2));
  EXPECT_EQ(&data::dropTableFor(false, true), &data::dropTable(3));
  EXPECT_EQ(&data::dropTableFor(true, true), &data::dropTable(4));
}

// The cursor moves before the read, so a cursor of 0 yields entry 1. Row 0 of table 1 opens 2, 3,
// and the draw gives 3.
TEST(TablesDropCursor, FirstDrawReadsEntryOne) {
  int cursor = 0;
  EXPECT_EQ(data::drawDrop(cursor, data::dropTableFor(false, false), 0), 3) << "a $100 coin";
  EXPECT_EQ(cursor, 1);
  cursor = 0;
  EXPECT_EQ(data::drawDrop(cursor, data::dropTableFor(false, true), 0), 9) << "a purple power-up";
}

TEST(TablesDropCursor, WrapsAfterEntry198) {
  const auto& t = data::dropTable(1);
  int cursor = 0;
  // Leaves the cursor at 197. The next draw steps to 198, the last entry, and the one after wraps
  // to 0, reading the entry that the very first draw had passed over.
  for (int draw = 1; draw <= 197; ++draw) data::drawDrop(cursor, t, 0);
  EXPECT_EQ(data::drawDrop(cursor, t, 0), t[0][198]) << "the 198th draw";
  EXPECT_EQ(cursor, 198);
  EXPECT_EQ(data::drawDrop(cursor, t, 0), t[0][0]) << "the 199th draw";
  EXPECT_EQ(cursor, 0);
  EXPECT_EQ(data::drawDrop(cursor, t, 0), t[0][1]) << "the 200th draw";
}

// One cursor runs through levels, tables and boss-part drops alike.
TEST(TablesDropCursor, CarriesAcrossLevelsTablesAndBossParts) {
  int cursor = 0;
  // Forty draws leave the cursor at 40. The three draws that follow change table or row each time,
  // yet read entries 41, 42 and 43, because the position belongs to the caller's cursor and not to
  // a table.
  for (int i = 0; i < 40; ++i) data::drawDrop(cursor, data::dropTable(1), 0);
  EXPECT_EQ(data::drawDrop(cursor, data::dropTable(1), 1), data::dropTable(1)[1][41]);
  EXPECT_EQ(data::drawDrop(cursor, data::dropTable(4), 4), data::dropTable(4)[4][42]);
  EXPECT_EQ(data::drawDrop(cursor, data::dropTable(2), 1), data::dropTable(2)[1][43]);
}

// Names and texts are compared letter for letter, odd spellings included, so a wording change in
// the table must be made here too.
TEST(TablesShop, CardGridKeepsItsTexts) {
  const auto& c = data::cardData();
  struct Case { int row, col; const char* name; int price; const char* textStart; };
  for (auto k : {Case{0, 0, "Shuriken", 2500, "Focused ninja-like-large-projectile"},
                 Case{0, 4, "Beams", 3500, "A heavy damage beam weapon"},
                 Case{1, 1, "Rocket", 2200, "Dumbfire and Targeted Missiles."},
                 Case{2, 3, "Dodger", 2100, "Succesfully Scraped bullets award some Addrenaline."},
                 Case{3, 1, "Big Green Heart", 2200, "A very small ammount of Health"},
                 Case{3, 4, "Courtesy Ship", 3000, "Trade in your ship for somthing more 'comfortable'."},
                 Case{4, 4, "Solar Panel", 3500, "Laser attacks can be absorbed"}}) {
    EXPECT_EQ(c[k.row][k.col].cardName, k.name);
    EXPECT_EQ(c[k.row][k.col].cardPrice, k.price) << k.name;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(c[k.row][k.col].cardText.rfind(k.textStart, 0), 0u) << k.name;
  }
  EXPECT_NE(c[1][1].cardText.find("making it a extremely efficient weapon."), std::string::npos);
  EXPECT_EQ(c[3][4].cardText.back(), 't') << "this text ends without a full stop";
}

TEST(TablesShop, PricesFollowTheLevelFactor) {
  EXPECT_EQ(data::upgradeCost(), (std::array<double, 6>{1, 1, 1.5, 2.5, 4, 5}));
  struct Case { int row, col, level, price; };
  // Price is the card's base price times the factor for the level: card (1,0) costs 2100, so level
  // 2 gives 2100 * 1.5 = 3150 and level 5 gives 2100 * 5 = 10500.
  for (auto k : {Case{1, 0, 0, 2100}, Case{1, 0, 2, 3150}, Case{1, 0, 5, 10500},
                 Case{0, 2, 3, 7250}, Case{2, 0, 0, 1500}}) {
    EXPECT_EQ(data::cardShopPrice(k.row, k.col, k.level), k.price) << k.row << "," << k.col << " L" << k.level;
  }
  EXPECT_THROW(data::cardShopPrice(5, 0, 0), std::out_of_range);
  // There are six factors, for levels 0 to 5, so level 6 is the first one out of range.
  EXPECT_THROW(data::cardShopPrice(0, 0, 6), std::out_of_range);
}

TEST(TablesShop, StartUpOwnsOnlyTheShuriken) {
  const auto& cards = data::startCards();
  int owned = 0;
  for (auto& row : cards)
    for (int v : row) owned += v;
  // Together these two checks pin the grid: the first card is 1 and the sum over all cards is also
  // 1.
  EXPECT_EQ(cards[0][0], 1);
  EXPECT_EQ(owned, 1);
  const auto& wl = data::startWeaponLevels();
  EXPECT_EQ(wl[0].wRate + wl[0].wSpeed + wl[0].wSpread, 0);
  // Weapon 0 starts with all three levels at 0, while the others start at 1, so the loop begins at
  // index 1.
  for (size_t i = 1; i < wl.size(); ++i)
    EXPECT_TRUE(wl[i].wRate == 1 && wl[i].wSpeed == 1 && wl[i].wSpread == 1) << i;
}

TEST(TablesDifficulty, RowsFillTheirFields) {
  struct Case { int row; double rate, amt, hp; int lives; };
  const auto& d = data::diffData();
  // Lives never rise from one row to the next, and health never falls, but difRate is not
  // monotonic: it goes from 1 up to 1.3 before dropping to 0.3.
  for (auto k : {Case{0, 1, 1, 1, 4}, Case{1, 1.3, 0, 1, 4}, Case{2, 1, 0, 1, 3},
                 Case{3, 0.8, 0, 1.1, 3}, Case{4, 0.5, -1, 1.2, 2}, Case{5, 0.3, -1, 1.4, 1}}) {
    EXPECT_DOUBLE_EQ(d[k.row].difRate, k.rate) << k.row;
    EXPECT_DOUBLE_EQ(d[k.row].difAmt, k.amt) << k.row;
    EXPECT_DOUBLE_EQ(d[k.row].difHp, k.hp) << k.row;
    EXPECT_EQ(d[k.row].playerLives, k.lives) << k.row;
  }
}

}  // namespace
