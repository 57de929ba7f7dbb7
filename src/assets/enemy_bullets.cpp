// Enemy bullets: 30 graphics in six shapes of five colours, each with a variant for the black
// background. Every bullet is a hot core inside a white rim inside a dark outline, so it reads
// over space, over warm hulls and over explosions alike; the black-background variant trades
// part of the outline for a coloured halo, which a dark outline cannot give on pure black.
// Elongated shapes are drawn pointing up; the game turns them to their flight.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "assets/registry.hpp"
#include "assets/style.hpp"

namespace {

using plat::Clip;
using plat::Graphics;

// The five colours of a group (place 1..5), bright enough to stand apart from the warm hulls.
constexpr std::array<std::uint32_t, 5> kCore = {0xFF2E63, 0xFF8A1F, 0xFFE135, 0xFF3BF2, 0xA66BFF};

void circle(Graphics& g, double r, std::uint32_t rgb, double alpha = 1) {
  g.lineStyle(0);
  g.beginFill(rgb, alpha);
  g.drawCircle(0, 0, r);
  g.endFill();
}

void ellipse(Graphics& g, double w, double h, std::uint32_t rgb, double alpha = 1) {
  g.lineStyle(0);
  g.beginFill(rgb, alpha);
  g.drawEllipse(-w / 2, -h / 2, w, h);
  g.endFill();
}

void diamond(Graphics& g, double w, double h, std::uint32_t rgb, double alpha = 1) {
  g.lineStyle(0);
  g.beginFill(rgb, alpha);
  g.moveTo(0, -h / 2);
  g.lineTo(w / 2, 0);
  g.lineTo(0, h / 2);
  g.lineTo(-w / 2, 0);
  g.lineTo(0, -h / 2);
  g.endFill();
}

// Shapes by group: 0 small orb, 1 orb, 2 needle, 3 long drop, 4 diamond, 5 big orb.
void drawBullet(Graphics& g, int group, std::uint32_t core, bool darkBg) {
  const std::uint32_t outline = darkBg ? 0x3A0A1A : style::kBulletOutline;
  switch (group) {
    case 0:
    case 1:
    case 5: {
      const double r = group == 0 ? 6 : group == 1 ? 8.5 : 10;
      if (darkBg) circle(g, r + 5, core, 0.25);
      circle(g, r + 2, outline);
      circle(g, r, style::kBulletRim);
      circle(g, r - 2, core);
      circle(g, (r - 2) * 0.4, 0xFFFFFF, 0.85);
      break;
    }
    case 2:
    case 3: {
      const double w = group == 2 ? 8 : 11, h = group == 2 ? 20 : 24;
      if (darkBg) ellipse(g, w + 8, h + 8, core, 0.25);
      ellipse(g, w + 4, h + 4, outline);
      ellipse(g, w, h, style::kBulletRim);
      ellipse(g, w - 3.5, h - 4, core);
      ellipse(g, (w - 3.5) * 0.4, (h - 4) * 0.45, 0xFFFFFF, 0.8);
      break;
    }
    case 4: {
      if (darkBg) diamond(g, 18, 28, core, 0.25);
      diamond(g, 14, 24, outline);
      diamond(g, 10, 19, style::kBulletRim);
      diamond(g, 6.5, 14, core);
      diamond(g, 2.5, 6, 0xFFFFFF, 0.85);
      break;
    }
    default:
      break;
  }
}

void registerEnemyBullets(plat::ClipLibrary& lib) {
  for (int gfx = 0; gfx < 30; ++gfx) {
    const int group = gfx / 5;
    const std::uint32_t core = kCore[gfx % 5];
    for (bool darkBg : {false, true}) {
      plat::ClipClass k;
      k.name = "eBullet_" + std::to_string(gfx) + (darkBg ? "b" : "");
      const double size = group == 5 ? 30 : group == 0 ? 20 : 26;
      k.width = k.height = size;
      k.originX = k.originY = -size / 2;
      // Drawn once and shared: bullets are made by the hundred.
      k.art = [group, core, darkBg](Clip& c) { drawBullet(c.graphics(), group, core, darkBg); };
      lib.add(std::move(k));
    }
  }
}

}  // namespace

LD_REGISTER_CLIPS(registerEnemyBullets);
