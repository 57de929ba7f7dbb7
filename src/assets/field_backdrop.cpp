// The play field's backdrop, one per episode, in the menus' style: a nebula with a far planet
// and two star fields over the black field, each layer drifting down at its own pace. It stays dark and
// small-grained, so bullets and pick-ups are always the brightest things on the field.
// Every layer is two copies of one drawing that never changes, moved by position only: a
// renderer can keep each as a picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "assets/draw_helpers.hpp"
#include "assets/menus_ui.hpp"
#include "assets/registry.hpp"
#include "assets/style.hpp"

namespace {

using assets::Lcg;
using plat::Clip;
using plat::ClipPtr;
using plat::Graphics;

constexpr double kW = assets::menu_ui::kW, kH = assets::menu_ui::kH;
// The timeline loops after this many frames; every layer's speed moves it a whole number of
// screen heights in that time, so the loop has no seam.
constexpr int kLoopFrames = 6000;

struct Look {
  std::uint32_t seed;
  std::uint32_t nebula, nebula2;    // the cloud and its second colour
  std::uint32_t planet, planetRing;  // the far planet, kept in shadow
  double planetX, planetY, planetR;
};

// Episodes 1 to 3 echo the episode screen's planets; the survival stretch has its own.
constexpr std::array<Look, 4> kLooks = {{
    {101, 0x2E7BFF, 0x3A5AFF, 0x0F2640, 0x1C4660, 396, 150, 46},
    {202, 0x1FA37A, 0x2E7BFF, 0x0F3327, 0x4A4220, 92, 250, 40},
    {303, 0x9A2A6A, 0x5A2A9C, 0x2A1016, 0x42261A, 380, 330, 52},
    {404, 0x5A2A9C, 0x2E7BFF, 0x1E1636, 0x2E2E52, 110, 120, 34},
}};

// Tile drawings start at y >= 0 and may spill below kH: the copy above covers the seam.
void drawNebula(Graphics& g, const Look& look) {
  Lcg r{look.seed};
  g.lineStyle(0);
  for (int cloud = 0; cloud < 2; ++cloud) {
    const std::uint32_t rgb = cloud == 0 ? look.nebula : look.nebula2;
    double cx = 80 + r.next() * 340, cy = 120 + cloud * 260 + r.next() * 60;
    const double drift = (r.next() - 0.5) * 2;
    for (int blob = 0; blob < 4; ++blob) {
      double w = 130 + r.next() * 140, h = 70 + r.next() * 80;
      double top = std::max(0.0, cy - h / 2);
      g.beginFill(rgb, 0.035);
      g.drawEllipse(cx - w / 2, top, w, h);
      g.endFill();
      g.beginFill(rgb, 0.03);
      g.drawEllipse(cx - w / 4, top + h / 4, w / 2, h / 2);
      g.endFill();
      cx += drift * 45 + (r.next() - 0.5) * 60;
      cy += 35 + r.next() * 30;
    }
  }
  assets::menu_ui::drawPlanet(g, look.planetX, look.planetY, look.planetR, look.planet, look.planetRing);
}

// `rgb` toward the space colour by `amount`, as one solid colour: a tiny translucent disc
// may be blended twice where its pieces meet, and a star must never flare.
std::uint32_t dimmed(std::uint32_t rgb, double amount) {
  std::uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double a = (rgb >> shift) & 255, b = (style::kSpaceDeep >> shift) & 255;
    out |= static_cast<std::uint32_t>(std::lround(b + (a - b) * amount)) << shift;
  }
  return out;
}

void drawStars(Graphics& g, std::uint32_t seed, int count, double rMin, double rMax, double aMin, double aMax) {
  Lcg r{seed};
  g.lineStyle(0);
  for (int i = 0; i < count; ++i) {
    double x = r.next() * kW, y = 2 + r.next() * (kH - 2), b = r.next();
    double rgbPick = r.next();
    g.beginFill(dimmed(rgbPick > 0.8 ? style::kPlayerGlow : rgbPick > 0.6 ? style::kTextDim : style::kText,
                       aMin + (aMax - aMin) * b));
    g.drawCircle(x, y, rMin + (rMax - rMin) * b);
    g.endFill();
  }
}

// A layer that drifts down at `speed` units a frame: two copies of the tile, one above the other.
ClipPtr makeLayer(Clip& parent, const std::string& name, void (*draw)(Graphics&, const Look&), const Look& look) {
  auto layer = Clip::make();
  layer->name = name;
  layer->mouseEnabled = false;
  for (int k = 0; k < 2; ++k) {
    auto tile = Clip::make();
    tile->y = -kH * k;
    tile->mouseEnabled = false;
    draw(tile->graphics(), look);
    layer->addChild(tile);
  }
  parent.addChild(layer);
  return layer;
}

struct Drift {
  const char* name;
  double speed;  // units a frame; speed * kLoopFrames is a whole number of screen heights
};
constexpr std::array<Drift, 3> kDrifts = {{{"nebula", 0.1}, {"starsFar", 0.3}, {"starsNear", 0.8}}};

// No base fill: the field's own black is the deepest space, and a full-screen fill would be
// the dearest thing to draw in every frame.
void buildFieldBackdrop(Clip& c, const Look& look) {
  c.mouseEnabled = false;
  makeLayer(c, kDrifts[0].name, drawNebula, look);
  makeLayer(c, kDrifts[1].name, [](Graphics& g, const Look& l) { drawStars(g, l.seed * 7 + 1, 110, 0.5, 0.9, 0.16, 0.42); },
            look);
  makeLayer(c, kDrifts[2].name, [](Graphics& g, const Look& l) { drawStars(g, l.seed * 13 + 5, 26, 0.9, 1.4, 0.3, 0.55); },
            look);
  c.setTotalFrames(kLoopFrames);
  c.onFrameChanged = [](Clip& k, int frame) {
    for (const auto& d : kDrifts) {
      if (auto layer = k.getChildByName(d.name)) layer->y = std::fmod((frame - 1) * d.speed, kH);
    }
  };
}

void registerFieldBackdrops(plat::ClipLibrary& lib) {
  for (int i = 0; i < static_cast<int>(kLooks.size()); ++i) {
    plat::ClipClass k;
    k.name = "fieldBackdrop" + std::to_string(i + 1);
    k.width = kW;
    k.height = kH;
    k.frames = kLoopFrames;
    k.playing = true;
    const Look look = kLooks[i];
    k.build = [look](Clip& c) { buildFieldBackdrop(c, look); };
    lib.add(std::move(k));
  }
}

}  // namespace

LD_REGISTER_CLIPS(registerFieldBackdrops);
