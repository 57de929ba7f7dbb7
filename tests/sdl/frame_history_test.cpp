// A frame is what the display tree shows, whatever the renderer drew before: renderers with
// different pasts draw the same game state bit for bit alike.
#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/offscreen.hpp"
#include "sdl/render_support.hpp"
#include "support/game_harness.hpp"

using rendertest::differing;
using rendertest::drawAnotherScene;
using rendertest::playBossRush;

TEST(FrameHistory, TheSameGameStateDrawsAlikeWhateverEachRendererDrewBefore) {
  GameHarness h;
  GameRoot& g = h.game();
  plat::sdl::OffscreenRenderer everyFrame, every30th, afterAnother;
  ASSERT_TRUE(everyFrame.ok() && every30th.ok() && afterAnother.ok()) << everyFrame.error();
  drawAnotherScene(300, 200, [&](const plat::Stage& s) { afterAnother.render(s); });

  int compared = 0;
  playBossRush(h, 420, [&] { everyFrame.render(h.platform().stage); }, [&](int tick) {
    everyFrame.render(h.platform().stage);
    if (tick % 30 == 0) every30th.render(h.platform().stage);
    if (tick != 150 && tick != 360 && tick != 390 && tick != 420) return;  // fire, the boss, the strike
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
  });
  EXPECT_EQ(compared, 4);
  EXPECT_TRUE(g.bossMode) << "the boss is on the field";
}
