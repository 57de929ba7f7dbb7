#pragma once
// What the renderer tests share: comparing two software renders, a scene unlike the game to
// give a renderer a past of its own, and a busy stretch of the game to draw.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/offscreen.hpp"
#include "support/game_harness.hpp"

namespace rendertest {

// Pixels that differ between two renders of the stage's size (the unused top byte aside).
inline int differing(const plat::sdl::OffscreenRenderer& a, const plat::sdl::OffscreenRenderer& b) {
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

// Something else entirely: `shapeCount` turned, scaled and fading shapes and a changing line
// of text, `frames` frames of them handed to `render`, so a cache is full of pictures of its
// own. The render is a callback because each renderer is called its own way.
template <class Render>
void drawAnotherScene(int shapeCount, int frames, Render&& render) {
  plat::Stage stage;
  std::vector<plat::ClipPtr> shapes;
  for (int i = 0; i < shapeCount; ++i) {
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
  for (int frame = 0; frame < frames; ++frame) {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      auto& c = *shapes[i];
      c.x = 250 + 220 * std::sin(0.01 * frame + static_cast<double>(i));
      c.y = 300 + 280 * std::cos(0.013 * frame + 0.7 * static_cast<double>(i));
      c.setRotation(frame * 3.0 + static_cast<double>(i));
      c.scaleX = c.scaleY = 0.5 + (i % 7) * 0.25;
      c.alpha = 0.3 + 0.1 * static_cast<double>((frame + i) % 8);
    }
    text->text = "Score " + std::to_string(frame * 977);
    render(stage);
  }
}

// The boss rush on Quorvel as a player plays it, the ship made invulnerable: `menuFrame()`
// after start-up and after each menu's tap, then `ticks` ticks with the ship steered from
// side to side under the boss's fire and `frame(tick)` after each. At tick 361 a full meter
// and a tap send the ship's strike to join the boss's fire.
template <class MenuFrame, class Frame>
void playBossRush(GameHarness& h, int ticks, MenuFrame&& menuFrame, Frame&& frame) {
  GameRoot& g = h.game();
  menuFrame();
  for (const char* button : {"menu_Main.extras", "menu_Extras.bosses", "menu_Difficulty.quorvel", "menu_Ship.ship3"}) {
    ASSERT_TRUE(h.tap(button));
    h.tick();
    menuFrame();
  }
  g.shipInvulnerable = true;
  h.tick(20);
  ASSERT_TRUE(g.player);
  h.press(g.player->x, g.player->y);
  for (int tick = 1; tick <= ticks; ++tick) {
    const double phase = std::fmod(tick / 40.0, 2.0);
    h.move(40 + 420 * (phase < 1 ? phase : 2 - phase), 470);
    if (tick == 361) {
      g.playerAdd = 1200;
      h.release(g.player->x, g.player->y);
      h.press(g.player->x, g.player->y);
    }
    h.tick();
    frame(tick);
  }
}

}  // namespace rendertest
