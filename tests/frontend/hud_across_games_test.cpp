// The HUD as a player sees it over a session: its bars, texts, weapon box and boss bar follow
// the game in the first level, after a tally, and in the games after a quit and after a game
// over. The HUD is made once and leaves the display with every level: each is a rejoin.
#include <gtest/gtest.h>

#include <string>

#include "support/game_harness.hpp"

namespace {

using Op = plat::Graphics::Op;

class HudAcrossGames : public ::testing::Test {
 protected:
  GameHarness h{GameHarness::seeded(7)};
  GameRoot& g = h.game();

  // From the main menu into the first level of a game, the finger left on the ship.
  void startGame(const char* extrasMode = nullptr, const std::string& difficulty = "easy") {
    if (extrasMode) {
      ASSERT_TRUE(h.tap("menu_Main.extras"));
      h.tick();
      ASSERT_TRUE(h.tap(std::string("menu_Extras.") + extrasMode));
    } else {
      ASSERT_TRUE(h.tap("menu_Main.start"));
    }
    h.tick();
    ASSERT_TRUE(h.tap("menu_Difficulty." + difficulty));
    h.tick();
    ASSERT_TRUE(h.tap("menu_Ship.ship1"));
    h.tick();
    if (g.menu_Level) {
      ASSERT_TRUE(h.tap("menu_Level.ep1But"));
      h.tick();
    }
    h.passGate();
  }
  template <class Pred>
  void tickUntil(Pred done, int limit, const char* what) {
    for (int i = 0; i < limit && !done(); ++i) h.tick();
    ASSERT_TRUE(done()) << what;
  }

  // What a bar drew at the last display frame: the extent of its fill.
  plat::Rect fill(const char* bar) { return h.find(std::string("hud.") + bar + ".fillArt")->graphics().bounds(); }
  // The level a weapon-box column shows: its fill's height, 4 px a level.
  double column(double x) {
    for (const auto& c : h.find("hud.wepStats.fillArt")->graphics().commands())
      if (c.op == Op::Rect && c.a == x && c.d > 1) return c.d / 4;
    return 0;
  }

  // Sets the values between two ticks; the next tick's HUD pass and display frame show them.
  void expectHudFollows(const char* phase) {
    SCOPED_TRACE(phase);
    ASSERT_TRUE(h.find("hud")) << "the HUD is not on the display";
    struct Case {
      double health;  // share of the maximum
      int tension, rate, speed, spread, cap;
    };
    const Case cases[] = {{1, 0, 1, 1, 1, 2}, {0.5, 500, 3, 1, 2, 4}, {0.25, 900, 2, 5, 4, 6}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.health);
      g.playerHealth = static_cast<int>(g.playerHealthMax * c.health);
      g.playerHealthLast = g.playerHealth;
      g.playerTension = c.tension;
      g.playerTensionLast = c.tension;
      g.tensionLoss = 0;
      g.weaponMax = c.cap;
      g.wRate = c.rate;
      g.wSpeed = c.speed;
      g.wSpread = c.spread;
      g.playerMoney += 150;
      const int money = g.playerMoney;
      const double healthPx = 130.0 * g.playerHealth / g.playerHealthMax;
      h.tick();
      EXPECT_NEAR(fill("hp").height, healthPx, 0.5);
      EXPECT_NEAR(fill("hp").y + fill("hp").height, 130, 0.5);  // from the bottom up
      EXPECT_NEAR(fill("tension").height, 130.0 * c.tension / 1000, 0.5);
      EXPECT_EQ(column(0), c.rate);
      EXPECT_EQ(column(7), c.speed);
      EXPECT_EQ(column(14), c.spread);
      EXPECT_DOUBLE_EQ(h.find("hud.wepStats.cap")->y, 40 - 4 * c.cap);
      EXPECT_EQ(h.find("hud.coinText")->text, std::to_string(money));
      EXPECT_EQ(h.find("hud.scoreText")->text, std::to_string(g.playerScore));
    }
    EXPECT_EQ(h.find("hud.lives")->currentFrame(), g.playerLives + 1);
  }
};

TEST_F(HudAcrossGames, BarsTextsAndWeaponBoxFollowTheGameThroughLevelsQuitsAndGameOvers) {
  startGame();
  expectHudFollows("game 1, level 1");

  // The level won as a main boss's death ends it; the tally, the shop, then level 2.
  g.levelDone = true;
  g.levelDoneTicks = 0;
  tickUntil([&] { return g.menu_Shop != nullptr; }, 400, "the shop did not open after the tally");
  ASSERT_TRUE(h.tap("menu_Shop.next"));
  ASSERT_EQ(g.currentLevel, 2);
  h.passGate();
  expectHudFollows("game 1, level 2");

  ASSERT_TRUE(h.tap("hud.stopbtn"));
  ASSERT_TRUE(h.tap("menu_Pause.quit"));
  ASSERT_TRUE(h.tap("menu_Pause.confirmB"));
  h.tick(5);
  ASSERT_TRUE(g.menu_Main);
  startGame();
  expectHudFollows("game 2, after a quit");

  g.playerLives = 0;
  g.playerHealth = 0;
  tickUntil([&] { return g.menu_GameOver != nullptr; }, 300, "no game over");
  ASSERT_TRUE(h.tap("menu_GameOver.back"));
  h.tick(5);
  startGame("bosses");
  expectHudFollows("game 3, after a game over");

  // The boss bar of the third game's boss, drawn 388 px wide at full health.
  tickUntil([&] { return g.bossReady; }, 600, "the boss entrance did not end");
  for (double share : {1.0, 0.7, 0.3}) {
    SCOPED_TRACE(share);
    g.bossHealth = static_cast<int>(g.bossHealthMax * share);
    const double bossPx = 388.0 * g.bossHealth / g.bossHealthMax;
    h.tick();
    EXPECT_NEAR(fill("boss").width, bossPx, 0.5);
  }
}

// The pause button lies under the pause menu's dim and must still take the finger there: a
// press pauses, a press with the menu open resumes, a press in the countdown restarts it. The
// second game shows the same HUD again.
TEST_F(HudAcrossGames, PauseButtonPausesResumesAndRestartsTheCountdownThroughThePauseMenu) {
  for (int game = 1; game <= 2; ++game) {
    SCOPED_TRACE(game);
    startGame();
    h.tick(10);
    ASSERT_TRUE(h.tap("hud.stopbtn"));
    ASSERT_TRUE(g.menu_Pause);
    EXPECT_TRUE(g.gamePaused);
    h.tick(60);
    EXPECT_TRUE(g.gamePaused);
    EXPECT_FALSE(g.pausePauseDelay);

    ASSERT_TRUE(h.tap("hud.stopbtn"));  // through the open menu
    EXPECT_FALSE(g.menu_Pause);
    EXPECT_TRUE(g.pausePauseDelay);
    EXPECT_EQ(h.find("hud.getready")->currentFrame(), 2);
    h.tick(30);
    EXPECT_EQ(g.pausePauseDelayTicks, 30);

    ASSERT_TRUE(h.tap("hud.stopbtn"));  // in the countdown: from zero again, menu stays shut
    EXPECT_EQ(g.pausePauseDelayTicks, 0);
    EXPECT_FALSE(g.menu_Pause);
    h.tick(50);
    EXPECT_TRUE(g.gamePaused);
    h.tick();
    EXPECT_FALSE(g.gamePaused);  // play goes on at the 51st tick

    ASSERT_TRUE(h.tap("hud.stopbtn"));
    ASSERT_TRUE(h.tap("menu_Pause.quit"));
    ASSERT_TRUE(h.tap("menu_Pause.confirmB"));
    h.tick(5);
  }
}

// The texts are written by the HUD pass, and long stretches pass without one (the touch gate)
// or beside another count of the same (the tally): they must show the game as it is.
TEST_F(HudAcrossGames, TextsAtTheTallyAndAtTheGateAfterTheShopShowTheGameAsItIs) {
  startGame(nullptr, "medium");  // its tally multiplies the score by 1.1
  g.playerMoney = 12200;
  g.scoreAdd = 3637;
  h.tick();
  for (int i = 0; i < 5; ++i) {
    g.scoreAdd = 7;  // a few raw points: not always enough for the score to move
    h.tick();
  }
  g.levelDone = true;
  g.levelDoneTicks = 0;
  auto hudScore = [&] { return h.find("hud.scoreText")->text; };
  int compared = 0;
  for (int i = 0; i < 400 && g.levelDone; ++i) {
    h.tick();
    // The tally writes its score line every tick from here to its end.
    if (g.menu_End && g.levelDoneTicks > 181) {
      EXPECT_EQ(hudScore(), g.menu_End->child("scoreText")->text) << "tally clock " << g.levelDoneTicks;
      ++compared;
    }
  }
  EXPECT_GT(compared, 50);

  ASSERT_TRUE(g.menu_Shop);
  ASSERT_TRUE(h.tap("menu_Shop.c11"));  // the Laser wingman
  ASSERT_TRUE(h.tap("menu_Shop.buy"));
  ASSERT_LT(g.playerMoney, 12200);
  ASSERT_TRUE(h.tap("menu_Shop.next"));
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(g.gameLoaded);  // still at the touch gate
    EXPECT_EQ(h.find("hud.coinText")->text, std::to_string(g.playerMoney));
    EXPECT_EQ(hudScore(), std::to_string(g.playerScore));
    h.tick();
  }
}

}  // namespace
