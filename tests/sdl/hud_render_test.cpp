// The HUD of a second game, drawn by the software renderer: the health and tension fills must
// show the values the game holds, not what they showed in the first game.
#include <gtest/gtest.h>

#include <cstdlib>

#include "assets/style.hpp"
#include "platform/sdl/offscreen.hpp"
#include "support/game_harness.hpp"

namespace {

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {16, 8, 0})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

// Rows of the bar's column drawn in the fill's colour: the filled length, measured from the
// bottom, where the bar fills from.
int filledRows(const plat::sdl::OffscreenRenderer& r, int x, int top, int len, std::uint32_t rgb) {
  int rows = 0;
  for (int y = top; y < top + len; ++y) rows += near(r.pixel(x, y), rgb, 48);
  return rows;
}

void startGame(GameHarness& h) {
  h.chooseFirstLevel();
  h.passGate(2);
}

}  // namespace

TEST(HudPicture, SecondGameFillsShowHealthAndTension) {
  GameHarness h;
  plat::sdl::OffscreenRenderer r;
  ASSERT_TRUE(r.ok()) << r.error();
  GameRoot& g = h.game();
  startGame(h);
  h.tick(30);
  ASSERT_TRUE(h.tap("hud.stopbtn"));
  ASSERT_TRUE(h.tap("menu_Pause.quit"));
  ASSERT_TRUE(h.tap("menu_Pause.confirmB"));
  h.tick(5);
  startGame(h);

  // The bars stand at (10, 436) and (28, 436), 130 px long and 9 wide; a column a few px in
  // from the lit left edge.
  struct Case {
    double health;
    int tension;
  };
  for (const Case c : {Case{0.5, 300}, Case{0.25, 800}, Case{1, 0}}) {
    SCOPED_TRACE(c.health);
    g.playerHealth = static_cast<int>(g.playerHealthMax * c.health);
    g.playerHealthLast = g.playerHealth;
    g.playerTension = c.tension;
    g.playerTensionLast = c.tension;
    g.tensionLoss = 0;
    const double healthPx = 130.0 * g.playerHealth / g.playerHealthMax;
    h.tick();
    r.render(h.platform().stage);
    EXPECT_NEAR(filledRows(r, 16, 436, 130, style::kHealth), healthPx, 4);
    EXPECT_NEAR(filledRows(r, 34, 436, 130, style::kTension), 130.0 * c.tension / 1000, 4);
    if (healthPx > 4) {
      EXPECT_TRUE(near(r.pixel(16, 563), style::kHealth, 48));  // filled from the bottom
    }
  }
}
