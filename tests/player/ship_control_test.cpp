// Steering, the play-field band, the pointer handlers, the ship table and the death sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/game_harness.hpp"

namespace {

// Loads a real level through the harness and then drives the ship either by whole ticks or by
// calling movePlayer directly. The direct calls test a single pass without the rest of the step
// moving things in between.
class Ship : public ::testing::Test {
 protected:
  GameHarness h;
  GameRoot& g = h.game();

  // Loads the game and runs one tick, after which gameLoaded must be true. That tick counts as a
  // step, so tests that count steps have to include it. The ASSERT macros require this helper to
  // return void.
  void loadAndOpen() {
    // Raises the equipped weapon's card to at least level 1 and keeps a higher level if a test has
    // set one.
    g.cards[0][g.slt1 - 1] = std::max(g.cards[0][g.slt1 - 1], 1);
    g.loadGame();
    ASSERT_TRUE(g.player);
    h.move(g.player->x, g.player->y);
    h.tick();
    ASSERT_TRUE(g.gameLoaded);
    g.pauseSpawn = true;
  }
  const plat::ClipPtr& display() { return h.platform().stage.root(); }
};

TEST_F(Ship, StepTowardAPointAboveTheFingerCappedAndHeldInTheBand) {
  struct Case {
    double x, y, px, py;  // ship, pointer
    double toX, toY, stepX, stepY;
  };
  // The ship heads for the point 50 above the pointer. In the second row that point is (130, 340),
  // which is 30 and 40 away, 50 in all; a step of 12 covers 12/50 of each, 7.2 and 9.6. The band
  // is 15..485 across and 19..581 down, and a ship past a limit is put one unit inside it.
  const Case cases[] = {
      {250, 300, 255, 353, 255, 303, 5, 3},        // within reach: lands on the point
      {100, 300, 130, 390, 107.2, 309.6, 7.2, 9.6},  // 50 away: a full step of 12
      {250, 300, 250, 350, 250, 300, 0, 0},        // on the point: no step
      {250, 100, 250, -500, 250, 88, 0, -12},      // far above
      {250, 25, 250, -100, 250, 20, 0, -12},       // 13 is below 19: back to 20
      {250, 575, 250, 631, 250, 581, 0, 6},        // 581 stays
      {250, 578, 250, 700, 250, 580, 0, 12},       // 590 is above 581: back to 580
      {15.5, 300, 15.5, 350, 15.5, 300, 0, 0},     // 15.5 stays
      {20, 300, 14.9, 350, 16, 300, -5.1, 0},      // 14.9 is below 15: 16
      {480, 300, 484.9, 350, 484.9, 300, 4.9, 0},  // 484.9 stays
      {480, 300, 485.1, 350, 484, 300, 5.1, 0},    // 485.1 is above 485: 484
  };
  g.slt2 = 2;
  g.cards[1][1] = 1;
  loadAndOpen();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " -> " + std::to_string(c.px) + "," +
                 std::to_string(c.py));
    g.player->x = c.x;
    g.player->y = c.y;
    h.move(c.px, c.py);
    g.movePlayer();
    EXPECT_NEAR(g.player->x, c.toX, 1e-9);
    EXPECT_NEAR(g.player->y, c.toY, 1e-9);
    // These hold the step as it was before the band check, so at an edge they differ from the
    // distance the ship really moved.
    EXPECT_NEAR(g.weaponX, c.stepX, 1e-9);
    EXPECT_NEAR(g.weaponY, c.stepY, 1e-9);
    // The wingman trails half a step and is never held in the band.
    EXPECT_NEAR(g.wings->x, c.x + c.stepX / 2, 1e-9);
    EXPECT_NEAR(g.wings->y, c.y + c.stepY / 2, 1e-9);
  }
}

TEST_F(Ship, PointerIsReadRelativeToTheShakenDisplay) {
  loadAndOpen();
  g.player->x = 200;
  g.player->y = 300;
  // Subtracting the display offset turns the pointer (204, 347) into (200, 350). The target 50
  // above that is the ship's own position, so it must not move.
  display()->x = 4;
  display()->y = -3;
  h.move(204, 347);  // the ship's own point, seen through the shake
  g.movePlayer();
  EXPECT_DOUBLE_EQ(g.player->x, 200);
  EXPECT_DOUBLE_EQ(g.player->y, 300);
}

TEST_F(Ship, MarkerFollowsAndWingmanDimsWhileDisabled) {
  // These options are set before loading because the load builds the level's clips from them; the
  // checks below need both the marker and the wingman to exist.
  g.hitBox = true;
  g.slt2 = 1;
  g.cards[1][0] = 1;
  loadAndOpen();
  h.move(100, 100);
  g.allowWings = false;
  g.movePlayer();
  EXPECT_DOUBLE_EQ(g.hitbox->x, g.player->x);
  EXPECT_DOUBLE_EQ(g.hitbox->y, g.player->y);
  EXPECT_DOUBLE_EQ(g.wings->alpha, 0.3);
  g.allowWings = true;
  g.movePlayer();
  EXPECT_DOUBLE_EQ(g.wings->alpha, 1);
}

TEST_F(Ship, PressAndReleaseByAutoFire) {
  struct Case {
    bool autoFire;
    bool addOn, mouseDown, mouseUp;
    int wTimer;
  };
  // With auto fire a press sets addOn and leaves the mouse flag and timer alone. Without it the
  // press sets the mouse flag and puts the timer at 999. A release leaves the mouse flag false in
  // both cases.
  const Case cases[] = {{true, true, false, false, 0}, {false, false, true, false, 999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.autoFire);
    g.autoFire = c.autoFire;
    g.addOn = false;
    g.mouseD = false;
    g.wTimer = 0;
    g.reportDown();
    EXPECT_EQ(g.addOn, c.addOn);
    EXPECT_EQ(g.mouseD, c.mouseDown);
    EXPECT_EQ(g.wTimer, c.wTimer);
    g.reportUp();
    EXPECT_EQ(g.mouseD, c.mouseUp);
  }
}

TEST_F(Ship, TableOfShipsWithAndWithoutTheCourtesyShip) {
  struct Case {
    int type;
    bool courtesy;
    const char* clip;
    int health, speed;
    double glow;
  };
  // The courtesy ship keeps the health of the chosen type, hides the glow and adds 1 to the speed,
  // for example 12 to 13. Type 4 is the exception and goes from 13 to 10.
  const Case cases[] = {
      {1, false, "player_1", 60, 12, 1}, {2, false, "player_2", 70, 11, 1},  {3, false, "player_3", 40, 14, 1},
      {4, false, "player_4", 80, 13, 0}, {5, false, "player_5", 50, 15, 1},  {1, true, "player_tiny", 60, 13, 0},
      {2, true, "player_tiny", 70, 12, 0}, {3, true, "player_tiny", 40, 15, 0},
      {4, true, "player_tiny", 80, 10, 0},  // slower than without the card
      {5, true, "player_tiny", 50, 16, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.courtesy ? " courtesy" : ""));
    g.playerType = c.type;
    // Card 10 brings the courtesy ship, while 16 stands for an empty slot.
    g.slt3 = c.courtesy ? 10 : 16;
    g.cards[0][0] = 1;
    g.loadGame();
    EXPECT_EQ(g.player->className, c.clip);
    EXPECT_EQ(g.playerHealth, c.health);
    EXPECT_EQ(g.playerHealthMax, c.health);
    EXPECT_EQ(g.playerSpeed, c.speed);
    auto glow = g.player->find("glow");
    ASSERT_TRUE(glow);
    EXPECT_DOUBLE_EQ(glow->alpha, c.glow);
  }
}

TEST_F(Ship, GiantScrapingRodTakesTheWingmanForTheLevelOnly) {
  g.slt2 = 4;
  g.cards[1][3] = 2;
  // Card 13 removes the wingman from the running level, although slot 4 is equipped with a level 2
  // card. The slots themselves must stay as they were, since the choice is still wanted
  // afterwards.
  g.slt4 = 13;
  g.cards[0][0] = 1;
  g.loadGame();
  EXPECT_EQ(g.wingType, 0);
  EXPECT_FALSE(g.wings);
  EXPECT_EQ(g.slt2, 4);
  EXPECT_EQ(g.slt4, 13);
}

TEST_F(Ship, WingmanClipsCarryWhatTheGameTouches) {
  auto& lib = h.platform().library;
  for (int n = 1; n <= 5; ++n) EXPECT_TRUE(lib.has("wingMen" + std::to_string(n))) << n;
  EXPECT_TRUE(lib.has("hitBoxClip"));
  auto electric = lib.create("wingMen4");
  for (const char* c : {"ballout2", "elec1", "elec2"}) EXPECT_TRUE(electric->find(c)) << c;
  // The range ring is sized by the game, so it needs bounds even on its empty frames.
  auto ring = electric->find("ballout2");
  ring->setWidth(200);
  EXPECT_NEAR(ring->width(), 200, 1e-9);
}

class Death : public Ship {
 protected:
  // Starts the sequence from its first tick without going through damage and lives.
  void die() {
    g.playerDead = true;
    g.playerDeadTicks = 0;
  }
};

TEST_F(Death, SequenceFadesTheGameAndHandsOverToGameOver) {
  loadAndOpen();
  g.playerScore = 4321;
  g.player->x = 200;
  g.player->y = 300;
  die();
  // The display is still fully visible after 81 ticks; the fade starts with the next one.
  h.tick(81);
  EXPECT_TRUE(g.weaponsOff);
  EXPECT_DOUBLE_EQ(g.player->x, 200) << "a dying ship does not steer";
  EXPECT_DOUBLE_EQ(display()->alpha, 1);
  h.tick(39);
  EXPECT_EQ(g.playerDeadTicks, 120);
  EXPECT_DOUBLE_EQ(g.player->alpha, 0);
  // The fade takes 0.03 a tick and does not stop at zero: 39 ticks give 1 - 1.17 = -0.17.
  EXPECT_NEAR(display()->alpha, 1 - 39 * 0.03, 1e-9);
  EXPECT_FALSE(g.menu_GameOver);

  std::vector<const char*> trace;
  // The trace is a local, so the pointer is cleared again right after the one tick it records.
  g.passTrace = &trace;
  h.tick();
  g.passTrace = nullptr;
  ASSERT_TRUE(g.menu_GameOver);
  // The score is copied for the game-over screen before the new game sets it back to 0.
  EXPECT_EQ(g.corvantide, 4321u);
  EXPECT_EQ(g.playerScore, 0u);
  EXPECT_DOUBLE_EQ(display()->alpha, 1);
  EXPECT_FALSE(g.player);
  EXPECT_FALSE(g.gameLoaded);
  EXPECT_TRUE(g.gamePaused);
  EXPECT_FALSE(g.playerDead);
  EXPECT_EQ(g.playerLives, 3) << "the new game ran before the screen";
  // Nothing after the ship's pass runs on the cleaned-up level.
  ASSERT_FALSE(trace.empty());
  EXPECT_STREQ(trace.back(), "movePlayer");
}

TEST_F(Death, AShipWithoutLivesDiesIntoTheGameOverScreen) {
  loadAndOpen();
  g.playerScore = 777;
  g.playerLives = 0;
  g.playerHealth = 0;
  int ticks = 0;
  // The limit of 200 ends the loop if the screen never comes; the assertion after it then reports
  // the failure.
  while (!g.menu_GameOver && ticks < 200) {
    h.tick();
    ++ticks;
  }
  ASSERT_TRUE(g.menu_GameOver);
  EXPECT_EQ(ticks, 121) << "the tick the ship dies is the sequence's first";
  EXPECT_EQ(g.corvantide, 777u);
  EXPECT_EQ(g.menu_GameOver->child("scoreText")->text, "777");
  EXPECT_EQ(g.playerLives, 3);
}

TEST_F(Death, TheBigExplosionComesOnItsEightiethTick) {
  loadAndOpen();
  g.player->x = 120;
  g.player->y = 400;
  g.playerDead = true;
  // One pass moves the counter from 79 to 80, the tick under test, without playing the whole
  // sequence.
  g.playerDeadTicks = 79;
  g.fxSpawn.clear();
  g.soundsList.clear();
  g.movePlayer();
  auto big = std::find_if(g.fxSpawn.begin(), g.fxSpawn.end(), [](const EffectRequest& r) {
    return r.fxKind == EffectKind::bossdeath;
  });
  ASSERT_NE(big, g.fxSpawn.end());
  EXPECT_DOUBLE_EQ(big->fxScale, 3);
  EXPECT_DOUBLE_EQ(big->posX, 120);
  EXPECT_DOUBLE_EQ(big->posY, 400);
  // The scale of 1.5 and the exact ship position set this explosion apart from the small random
  // ones, whose scale stays below 1.
  const auto booms = std::count_if(g.fxSpawn.begin(), g.fxSpawn.end(), [](const EffectRequest& r) {
    return r.fxKind == EffectKind::boom1 && r.fxScale == 1.5 && r.posX == 120 && r.posY == 400;
  });
  EXPECT_EQ(booms, 1);
  EXPECT_FALSE(g.soundsList.empty());
}

TEST_F(Death, SmallExplosionsStayAroundTheShip) {
  loadAndOpen();
  g.player->x = 300;
  g.player->y = 200;
  g.playerDead = true;
  int made = 0;
  for (int t = 0; t < 70; ++t) {
    // Setting the counter by hand keeps each pass in the early part of the sequence, before the
    // big explosion. Seventy passes at one in five give about 14 explosions, well inside the
    // limits of 4 and 30.
    g.playerDeadTicks = t;
    g.fxSpawn.clear();
    g.movePlayer();
    for (const auto& r : g.fxSpawn) {
      ++made;
      EXPECT_EQ(r.fxKind, EffectKind::boom1);
      EXPECT_LE(std::abs(r.posX - 300), 20);
      EXPECT_LE(std::abs(r.posY - 200), 20);
      EXPECT_GE(r.fxScale, 0.5);
      EXPECT_LT(r.fxScale, 1);
    }
  }
  // About one tick in five.
  EXPECT_GT(made, 4);
  EXPECT_LT(made, 30);
}

TEST_F(Ship, SurvivalClockCountsTheUnpausedStepsOfTheEndlessLevel) {
  g.gameMode = modeSurvival;
  g.currentStage = 99;
  g.currentLevel = 2;
  loadAndOpen();  // one step already
  // The steps add up to 1 from loading, 1677 here, 1 at the end of the countdown and 121 for the
  // death sequence: 1800, one minute at 30 steps a second.
  h.tick(1799 - 121 - 1);
  g.ongamestop();  // paused steps do not count
  h.tick(200);
  g.ongamestop();
  h.tick(51);      // the countdown's last tick runs a step
  g.survivalMode = true;
  g.playerDead = true;
  g.playerDeadTicks = 0;
  h.tick(121);
  ASSERT_TRUE(g.menu_GameOver);
  EXPECT_EQ(g.menu_GameOver->child("timeTitleText")->text, "Time Survived: ");
  EXPECT_EQ(g.menu_GameOver->child("timeText")->text, "1:00");
}

TEST_F(Ship, SurvivalClockDoesNotRunInTheBonusLevel) {
  g.gameMode = modeSurvival;
  g.currentStage = 99;
  // Same mode and stage as the test above; the level number alone decides that the clock stands
  // still.
  g.currentLevel = 1;
  loadAndOpen();
  h.tick(100);
  EXPECT_EQ(g.gameTimeSecs, 0);
  EXPECT_EQ(g.gameTimeMins, 0);
}

}  // namespace
