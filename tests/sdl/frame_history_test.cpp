// A frame is what the display tree shows, whatever the renderer drew before: renderers with
// different pasts draw the same game state bit for bit alike.
#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/offscreen.hpp"
#include "sdl/render_support.hpp"
#include "support/game_harness.hpp"

using rendertest::differing;
using rendertest::drawAnotherScene;

TEST(FrameHistory, TheSameGameStateDrawsAlikeWhateverEachRendererDrewBefore) {
  GameHarness h;
  GameRoot& g = h.game();
  plat::sdl::OffscreenRenderer everyFrame, every30th, afterAnother;
  ASSERT_TRUE(everyFrame.ok() && every30th.ok() && afterAnother.ok()) << everyFrame.error();
  drawAnotherScene(300, 200, [&](const plat::Stage& s) { afterAnother.render(s); });

  // The boss rush on Quorvel, the ship steered from side to side under the boss's fire.
  everyFrame.render(h.platform().stage);
  for (const char* button : {"menu_Main.extras", "menu_Extras.bosses", "menu_Difficulty.quorvel", "menu_Ship.ship3"}) {
    ASSERT_TRUE(h.tap(button));
    h.tick();
    everyFrame.render(h.platform().stage);
  }
  g.shipInvulnerable = true;
  h.tick(20);
  ASSERT_TRUE(g.player);
  h.press(g.player->x, g.player->y);
  int compared = 0;
  for (int tick = 1; tick <= 420; ++tick) {
    const double phase = std::fmod(tick / 40.0, 2.0);
    h.move(40 + 420 * (phase < 1 ? phase : 2 - phase), 470);
    if (tick == 361) {  // a full meter and a tap: the ship's strike joins the boss's fire
      g.playerAdd = 1200;
      h.release(g.player->x, g.player->y);
      h.press(g.player->x, g.player->y);
    }
    h.tick();
    everyFrame.render(h.platform().stage);
    if (tick % 30 == 0) every30th.render(h.platform().stage);
    if (tick != 150 && tick != 360 && tick != 390 && tick != 420) continue;  // fire, the boss, the strike
    SCOPED_TRACE("tick " + std::to_string(tick));
    if (tick > 360) {
      EXPECT_TRUE(g.addActive) << "the strike is on the field";
    }
    afterAnother.render(h.platform().stage);
    plat::sdl::OffscreenRenderer fresh;
    fresh.render(h.platform().stage);
    EXPECT_EQ(differing(fresh, everyFrame), 0);
    EXPECT_EQ(differing(fresh, every30th), 0);
    EXPECT_EQ(differing(fresh, afterAnother), 0);
    ++compared;
  }
  EXPECT_EQ(compared, 4);
  EXPECT_TRUE(g.bossMode) << "the boss is on the field";
}
