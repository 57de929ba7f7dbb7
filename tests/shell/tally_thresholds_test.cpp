// What the tally carries from a level into the statistics, played to the shop through the
// real level end.
#include <gtest/gtest.h>

#include <string>

#include "shell/save_record.hpp"
#include "support/level_start.hpp"

namespace {

void playToTheShop(GameHarness& h) {
  GameRoot& g = h.game();
  g.levelDone = true;
  g.levelDoneTicks = 0;
  for (int i = 0; i < 400 && !g.menu_Shop; ++i) h.tick();
  ASSERT_TRUE(g.menu_Shop) << "the shop did not open after the tally";
}

TEST(TallyThresholds, PowersCollectedInALevelEarnTheirMedalFromTwoHundred) {
  for (int powers : {199, 200, 201}) {
    SCOPED_TRACE(std::to_string(powers) + " powers");
    GameHarness h;
    GameRoot& g = h.game();
    startFirstLevel(h);
    ASSERT_TRUE(g.gameLoaded);
    g.statPowers = powers;
    playToTheShop(h);
    const bool earns = powers >= 200;
    EXPECT_EQ(g.statPow, earns);
    EXPECT_EQ(g.medCard6, earns);
    EXPECT_EQ(h.record()[26], plat::Value::ofBool(earns));  // statPow
  }
}

// The level's best combo rises into the game's, and the game's into the lifetime best.
TEST(TallyThresholds, BestCombosRiseFromTheLevelToTheGameToTheLifetime) {
  struct Case {
    int level, game, all;
    int gameAfter, allAfter;
  };
  const Case cases[] = {
      {12, 30, 20, 30, 30},  // an earlier level of this game beats the lifetime best
      {40, 30, 20, 40, 40},
      {12, 30, 50, 30, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.game) + " " + std::to_string(c.all));
    GameHarness h;
    GameRoot& g = h.game();
    startFirstLevel(h);
    ASSERT_TRUE(g.gameLoaded);
    g.statComboLevel = c.level;
    g.statComboGame = c.game;
    g.statComboAll = c.all;
    playToTheShop(h);
    EXPECT_EQ(g.statComboGame, c.gameAfter);
    EXPECT_EQ(g.statComboAll, c.allAfter);
  }
}

}  // namespace
