#pragma once
// What the renderer tests share: comparing two software renders, and a scene unlike the game
// to give a renderer a past of its own.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/offscreen.hpp"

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

}  // namespace rendertest
