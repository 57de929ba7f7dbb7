/*
 * Starts the whole game and runs three ticks in its menu.
 */
#include <gtest/gtest.h>

#include "support/game_harness.hpp"

TEST(GameRootSmoke, StartsUpToTheMainMenu) {
  GameHarness h;
  EXPECT_TRUE(h.game().startedUp);
  EXPECT_TRUE(h.game().gamePaused);
  EXPECT_TRUE(h.game().inAnyMenu);
  h.tick(3);
}
