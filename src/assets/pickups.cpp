// Falling pick-ups: gold coins that grow with their value, and gem-shaped power-ups in the
// colour of the stat they feed (the same colours as their "PowerUp!" texts). Every pick-up has
// a `ring` child: frame 1 shows nothing, frame 2 a halo that keeps it readable on the plain
// black background.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "assets/registry.hpp"
#include "assets/style.hpp"

namespace {

void addRing(plat::Clip& c, double r, std::uint32_t rgb) {
  auto ring = plat::Clip::make();
  ring->name = "ring";
  ring->mouseEnabled = false;
  ring->setTotalFrames(2);
  ring->onFrameChanged = [r, rgb](plat::Clip& self, int frame) {
    auto& g = self.graphics();
    g.clear();
    if (frame < 2) return;
    g.lineStyle(2, rgb, 0.85);
    g.drawCircle(0, 0, r);
    g.lineStyle(5, rgb, 0.2);
    g.drawCircle(0, 0, r + 2);
  };
  ring->gotoAndStop(1);
  c.addChild(ring);
}

// Coins: `pips` notches around the rim tell the values apart at a glance.
void drawCoin(plat::Clip& c, double r, int pips) {
  auto& g = c.graphics();
  g.lineStyle(0);
  g.beginFill(style::kGold, 0.22);
  g.drawCircle(0, 0, r + 4);
  g.endFill();
  g.lineStyle(1.5, 0x8A5A00);
  g.beginFill(0xE0A800);
  g.drawCircle(0, 0, r);
  g.endFill();
  g.lineStyle(0);
  g.beginFill(style::kGold);
  g.drawCircle(0, 0, r * 0.72);
  g.endFill();
  g.beginFill(0xFFF3B0, 0.9);
  g.drawEllipse(-r * 0.45, -r * 0.55, r * 0.5, r * 0.35);
  g.endFill();
  // A bar across the face, like a minted mark.
  g.beginFill(0x8A5A00, 0.8);
  g.drawRect(-r * 0.12, -r * 0.45, r * 0.24, r * 0.9);
  g.endFill();
  for (int i = 0; i < pips; ++i) {
    double step = 2 * 3.14159265358979323846 / pips;
    double a = -3.14159265358979323846 / 2 + i * step;
    g.beginFill(0xFFFFFF, 0.9);
    g.drawCircle(std::cos(a) * (r - 1.5), std::sin(a) * (r - 1.5), 1.3);
    g.endFill();
  }
  addRing(c, r + 5, style::kGold);
}

// Power-ups: a faceted gem with a light core.
void drawGem(plat::Clip& c, std::uint32_t body, std::uint32_t light, double r) {
  auto& g = c.graphics();
  g.lineStyle(0);
  g.beginFill(body, 0.25);
  g.drawCircle(0, 0, r + 5);
  g.endFill();
  g.lineStyle(1.5, 0xFFFFFF, 0.8);
  g.beginFill(body);
  g.moveTo(0, -r);
  g.lineTo(r * 0.85, 0);
  g.lineTo(0, r);
  g.lineTo(-r * 0.85, 0);
  g.lineTo(0, -r);
  g.endFill();
  g.lineStyle(0);
  g.beginFill(light, 0.9);
  g.moveTo(0, -r * 0.6);
  g.lineTo(r * 0.4, 0);
  g.lineTo(0, r * 0.2);
  g.lineTo(-r * 0.4, 0);
  g.lineTo(0, -r * 0.6);
  g.endFill();
  addRing(c, r + 6, light);
}

void add(plat::ClipLibrary& lib, const std::string& name, double size, std::function<void(plat::Clip&)> draw) {
  plat::ClipClass cls;
  cls.name = name;
  cls.width = size;
  cls.height = size;
  cls.originX = -size / 2;
  cls.originY = -size / 2;
  cls.build = std::move(draw);
  lib.add(std::move(cls));
}

void registerPickups(plat::ClipLibrary& lib) {
  add(lib, "bonus_coin1", 20, [](plat::Clip& c) { drawCoin(c, 6, 1); });
  add(lib, "bonus_coin5", 22, [](plat::Clip& c) { drawCoin(c, 7, 2); });
  add(lib, "bonus_coin10", 24, [](plat::Clip& c) { drawCoin(c, 8, 3); });
  add(lib, "bonus_coin20", 26, [](plat::Clip& c) { drawCoin(c, 9, 4); });
  add(lib, "bonus_coin100", 30, [](plat::Clip& c) { drawCoin(c, 11, 6); });
  add(lib, "bonus_red", 30, [](plat::Clip& c) { drawGem(c, 0xFF0066, 0xFFB3D1, 10); });
  add(lib, "bonus_green", 30, [](plat::Clip& c) { drawGem(c, 0x00CC33, 0xB3FFC8, 10); });
  add(lib, "bonus_blue", 30, [](plat::Clip& c) { drawGem(c, 0x0066CC, 0xB3DCFF, 10); });
  add(lib, "bonus_purple", 34, [](plat::Clip& c) { drawGem(c, 0x9933FF, 0xE6CCFF, 12); });
}

}  // namespace

LD_REGISTER_CLIPS(registerPickups);
