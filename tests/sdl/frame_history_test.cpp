// A frame is what the display tree shows, whatever the renderer drew before: renderers with
// different pasts draw the same game state bit for bit alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/sdl/offscreen.hpp"
#include "support/game_harness.hpp"

namespace {

// Pixels that differ between two renders of the stage's size (the unused top byte aside).
int differing(const plat::sdl::OffscreenRenderer& a, const plat::sdl::OffscreenRenderer& b) {
  const SDL_Surface* x = a.surface();
  const SDL_Surface* y = b.surface();
  int n = 0;
  for (int row = 0; row < x->h; ++row) {
    const auto* p = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(x->pixels) + row * x->pitch);
    const auto* q = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(y->pixels) + row * y->pitch);
    for (int col = 0; col < x->w; ++col) n += ((p[col] ^ q[col]) & 0xFFFFFF) != 0;
  }
  return n;
}

// Something else entirely: turned, scaled and fading shapes and lines of text, a few hundred
// frames of them, so the cache is full of pictures of its own.
void drawAnotherScene(plat::sdl::OffscreenRenderer& r) {
  plat::Stage stage;
  std::vector<plat::ClipPtr> shapes;
  for (int i = 0; i < 300; ++i) {
    auto c = plat::Clip::make();
    auto& g = c->graphics();
    g.lineStyle(2, 0xFFFFFF, 0.7);
    g.beginFill(0x204080u * static_cast<std::uint32_t>(1 + i % 5), 0.6);
    g.drawRoundRect(-8, -5, 16 + i % 9, 10, 3);
    g.endFill();
    stage.root()->addChild(c);
    shapes.push_back(c);
  }
  plat::TextFormat f;
  f.size = 18;
  auto text = plat::Clip::makeText("t", 300, 30, f, "");
  stage.root()->addChild(text);
  for (int frame = 0; frame < 200; ++frame) {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      auto& c = *shapes[i];
      c.x = 250 + 220 * std::sin(0.01 * frame + static_cast<double>(i));
      c.y = 300 + 280 * std::cos(0.013 * frame + 0.7 * static_cast<double>(i));
      c.setRotation(frame * 3.0 + static_cast<double>(i));
      c.scaleX = c.scaleY = 0.5 + (i % 7) * 0.25;
      c.alpha = 0.3 + 0.1 * static_cast<double>((frame + i) % 8);
    }
    text->text = "Score " + std::to_string(frame * 977);
    r.render(stage);
  }
}

}  // namespace

TEST(FrameHistory, TheSameGameStateDrawsAlikeWhateverEachRendererDrewBefore) {
  GameHarness h;
  GameRoot& g = h.game();
  plat::sdl::OffscreenRenderer everyFrame, every30th, afterAnother;
  ASSERT_TRUE(everyFrame.ok() && every30th.ok() && afterAnother.ok()) << everyFrame.error();
  drawAnotherScene(afterAnother);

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
