// Working parts of the ability enemies, in the enemy side's warm colours. The self-animating
// strokes and particle streams come from the effect classes; the rest is drawn here.
#include "assets/ability_fx.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/draw_helpers.hpp"
#include "assets/effects.hpp"
#include "data/ability_kinds.hpp"

namespace assets {
namespace {

using plat::Clip;
using plat::ClipPtr;

constexpr double kPi = std::numbers::pi;

ClipPtr named(const char* name, ClipPtr c) {
  c->name = name;
  return c;
}

// A core orb of fixed size, so the growth the core ability gives it is all that changes it.
ClipPtr coreOrb(double s) {
  auto c = Clip::make("coreOrb");
  auto& g = c->graphics();
  disc(g, 0, 0, 16 * s, 0xFF3B1F, 0.35);
  disc(g, 0, 0, 11 * s, 0xFF7A2A, 0.55);
  disc(g, 0, 0, 6 * s, 0xFFE6A0, 0.9);
  g.lineStyle(1.5, 0xFFF4D6, 0.8);
  g.drawCircle(0, 0, 16 * s);
  g.lineStyle(0);
  return c;
}

// The vortex disc: a dark well with bright swept arms, and the ring `cir` at its rim.
ClipPtr vortexWell(double s) {
  auto v = Clip::make("vortexWell");
  auto& g = v->graphics();
  disc(g, 0, 0, 48 * s, 0x3A0828, 0.35);
  g.lineStyle(2, 0xFF8AD0, 0.55);
  for (int arm = 0; arm < 5; ++arm) {
    const double a0 = arm * 2 * kPi / 5;
    g.moveTo(std::cos(a0) * 46 * s, std::sin(a0) * 46 * s);
    for (int k = 1; k <= 10; ++k) {
      const double a = a0 + k * 0.28, r = (46 - k * 4) * s;
      g.lineTo(std::cos(a) * r, std::sin(a) * r);
    }
  }
  g.lineStyle(0);
  auto cir = named("cir", Clip::make());
  cir->graphics().lineStyle(2.5, 0xFFB3E6, 0.8);
  cir->graphics().drawCircle(0, 0, 50 * s);
  cir->graphics().lineStyle(1, 0xFFFFFF, 0.4);
  cir->graphics().drawCircle(0, 0, 44 * s);
  v->addChild(cir);
  v->addChild(named("part", effectClip("vortexparticles_475")));
  v->alpha = 0;  // fades in while the guard is up
  return v;
}

// The burning laser's halo round the emitter.
ClipPtr laserGlow(double s) {
  auto c = Clip::make("laserGlow");
  auto& g = c->graphics();
  disc(g, 0, 0, 30 * s, 0xFF0000, 0.18);
  disc(g, 0, 0, 20 * s, 0xFF3B1F, 0.3);
  disc(g, 0, 0, 11 * s, 0xFF9A3C, 0.6);
  disc(g, 0, 0, 5 * s, 0xFFFFFF, 0.9);
  c->alpha = 0;
  return c;
}

}  // namespace

void addAbilityParts(Clip& body, int ability, int grade) {
  const double s = 1.0 + 0.08 * (std::clamp(grade, 1, 3) - 1);
  switch (ability) {
    case abilitySpawner:
      body.addChild(named("elec", effectClip("spawnElectric_433")));
      break;
    case abilityCore: {
      body.addChild(named("core", coreOrb(s)));
      body.addChild(named("coreArc", effectClip("coreElectric_440")));
      break;
    }
    case abilityVortex:
      body.addChildAt(named("vortex", vortexWell(s)), 0);
      break;
    case abilityLaser: {
      auto hull = named("body", Clip::make("laserBody"));
      hull->graphics() = body.graphics();
      body.graphics().clear();
      body.addChildAt(hull, 0);
      auto charge = named("charge", effectClip("laserparticles_479"));
      charge->alpha = 0;
      body.addChild(charge);
      body.addChild(named("glow", laserGlow(s)));
      break;
    }
    default:
      break;
  }
}

void addShieldRipple(Clip& bubble) {
  bubble.setTotalFrames(kShieldRippleFrames);
  bubble.onFrameChanged = [](Clip& c, int frame) {
    auto ripple = c.getChildByName("ripple");
    if (!ripple) {
      ripple = named("ripple", Clip::make());
      c.addChild(ripple);
    }
    auto& g = ripple->graphics();
    g.clear();
    if (frame <= 1) return;
    const double u = (frame - 1.0) / (kShieldRippleFrames - 1);
    g.lineStyle(0);
    g.beginFill(0xFFE08A, 0.35 * (1 - u));
    g.drawCircle(0, 0, 42);
    g.endFill();
    g.lineStyle(4 * (1 - u) + 1, 0xFFFFFF, 0.9 * (1 - u));
    g.drawCircle(0, 0, 36 + 10 * u);
    g.lineStyle(0);
  };
  Clip* self = &bubble;
  bubble.addFrameScript(kShieldRippleFrames, [self] { self->gotoAndStop(1); });
  bubble.gotoAndStop(1);
}

}  // namespace assets
