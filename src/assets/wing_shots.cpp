// The wingmen's shots: rockets, shower particles and homing darts. All drawn nose up around
// their own centre (the game turns them to their heading), in the wingmen's mint and the
// player's blues so they never read as enemy fire.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "assets/draw_helpers.hpp"
#include "assets/registry.hpp"
#include "assets/style.hpp"

namespace {

using plat::Clip;
using plat::Graphics;

using assets::disc;
using assets::poly;

// A slim missile; bigger and hotter-tipped as the wingman levels up.
void drawRocket(Clip& c, double len, std::uint32_t body, std::uint32_t tip, bool fins2) {
  auto& g = c.graphics();
  const double h = len / 2, w = len * 0.16;
  // Exhaust glow behind the tail.
  g.lineStyle(0);
  g.beginFill(style::kPlayerGlow, 0.25);
  g.drawEllipse(-w * 1.4, h - 1, w * 2.8, len * 0.5);
  g.endFill();
  disc(g, 0, h + 2, w * 0.9, 0xFFFFFF, 0.8);
  // Fins.
  poly(g, {{-w, h - 5}, {-w * 2.4, h + 1}, {-w, h}}, style::kPlayerTrim);
  poly(g, {{w, h - 5}, {w * 2.4, h + 1}, {w, h}}, style::kPlayerTrim);
  if (fins2) {
    poly(g, {{-w, -h * 0.1}, {-w * 2, h * 0.25}, {-w, h * 0.2}}, style::kPlayerTrim);
    poly(g, {{w, -h * 0.1}, {w * 2, h * 0.25}, {w, h * 0.2}}, style::kPlayerTrim);
  }
  // Body and nose.
  poly(g, {{0, -h}, {w, -h + w * 2}, {w, h}, {-w, h}, {-w, -h + w * 2}}, body, 1, 1, 0x0B1E3A);
  poly(g, {{0, -h}, {w * 0.8, -h + w * 2}, {-w * 0.8, -h + w * 2}}, tip);
}

// A shower particle: a bright streak with a soft halo.
void drawParticle(Clip& c) {
  auto& g = c.graphics();
  disc(g, 0, 0, 5, style::kWingman, 0.22);
  g.lineStyle(3.5, style::kWingman, 0.55);
  g.moveTo(0, -5);
  g.lineTo(0, 4);
  g.lineStyle(1.5, 0xF2FFF8, 1);
  g.moveTo(0, -5);
  g.lineTo(0, 3);
  g.lineStyle(0);
}

// A homing dart: an arrow head with a glowing eye; the top level's is larger and brighter.
void drawDart(Clip& c, double s, std::uint32_t body, std::uint32_t eye) {
  auto& g = c.graphics();
  disc(g, 0, 0, 7 * s, body, 0.18);
  poly(g, {{0, -8 * s}, {4.5 * s, 5 * s}, {0, 2.5 * s}, {-4.5 * s, 5 * s}}, body, 1, 1, 0x0B1E3A);
  disc(g, 0, -1.5 * s, 1.6 * s, eye);
}

void registerWingShots(plat::ClipLibrary& lib) {
  auto add = [&lib](const std::string& name, double w, double h, std::function<void(Clip&)> build) {
    assets::addCentredClass(lib, name, w, h, std::move(build), true);  // shots are fired by the dozen
  };
  add("wingRocket_1", 8, 22, [](Clip& c) { drawRocket(c, 16, style::kPlayerHull, style::kWingman, false); });
  add("wingRocket_2", 10, 26, [](Clip& c) { drawRocket(c, 19, style::kWingman, style::kPlayerGlow, false); });
  add("wingRocket_3", 14, 34, [](Clip& c) { drawRocket(c, 25, 0xE8FBFF, style::kPlayerGlow, true); });
  add("wingRay_1", 10, 12, drawParticle);
  add("wingTarg_1", 14, 16, [](Clip& c) { drawDart(c, 1, style::kWingman, 0xFFFFFF); });
  add("wingTarg_2", 18, 20, [](Clip& c) { drawDart(c, 1.3, style::kPlayerGlow, 0xFFFFFF); });
}

}  // namespace

LD_REGISTER_CLIPS(registerWingShots);
