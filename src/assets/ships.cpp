// The player's side: the five ships and the small courtesy hull, the hit-box marker and the
// wingman pairs. Every ship is drawn nose up around its own centre, which is the point the game
// moves and hit-tests. The child `glow` is the engine glow of ships 1, 2, 3 and 5; on ship 4 and
// the courtesy hull, whose `glow` the game hides and shows for the comet strike, the exhaust is
// part of the hull and `glow` is the strike's aura.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include "assets/draw_helpers.hpp"
#include "assets/registry.hpp"
#include "assets/style.hpp"

namespace {

using plat::Clip;
using plat::ClipPtr;
using plat::Graphics;

using Pt = std::pair<double, double>;

using assets::disc;
using assets::poly;

// A half outline (right side, nose first) mirrored into a closed symmetric hull, unscaled.
void hull(Graphics& g, std::initializer_list<Pt> right, std::uint32_t fill, double line, std::uint32_t lineRgb,
          double alpha = 1) {
  assets::mirroredHull(g, std::vector<Pt>(right), 1, fill, line, lineRgb, alpha);
}

void cockpit(Graphics& g, double y, double w, double h) {
  g.lineStyle(1, style::kPlayerTrim);
  g.beginFill(0x0B1E3A);
  g.drawEllipse(-w / 2, y - h / 2, w, h);
  g.endFill();
  g.lineStyle(0);
  g.beginFill(style::kPlayerGlow, 0.85);
  g.drawEllipse(-w / 4, y - h / 2 + 1.5, w / 2.5, h / 2.5);
  g.endFill();
}

// Soft layered flame, one per nozzle.
void drawExhaust(Graphics& g, std::initializer_list<double> nozzlesX, double y, double size) {
  g.lineStyle(0);
  for (double nx : nozzlesX) {
    g.beginFill(style::kPlayerTrim, 0.25);
    g.drawEllipse(nx - size, y - size * 0.4, size * 2, size * 2.6);
    g.endFill();
    g.beginFill(style::kPlayerGlow, 0.55);
    g.drawEllipse(nx - size * 0.55, y - size * 0.2, size * 1.1, size * 1.8);
    g.endFill();
    g.beginFill(0xFFFFFF, 0.9);
    g.drawEllipse(nx - size * 0.25, y, size * 0.5, size * 0.9);
    g.endFill();
  }
}

ClipPtr underHull(Clip& ship, const char* name) {
  auto c = Clip::make();
  c->name = name;
  c->mouseEnabled = false;
  ship.addChildAt(c, 0);  // behind the hull: the bottom child
  return c;
}

// Engine glow as the child `glow`, which may fade on its own.
ClipPtr addGlow(Clip& ship, std::initializer_list<double> nozzlesX, double y, double size) {
  auto glow = underHull(ship, "glow");
  drawExhaust(glow->graphics(), nozzlesX, y, size);
  return glow;
}

// The comet strike's aura as the child `glow`, with the exhaust drawn into the hull's own
// layer above it, so the engines burn whether or not a strike runs. The aura takes the comet
// beams' blues.
void addCometHull(Clip& ship, std::initializer_list<double> nozzlesX, double y, double size, double reach) {
  drawExhaust(underHull(ship, "exhaust")->graphics(), nozzlesX, y, size);
  auto aura = underHull(ship, "glow");
  auto& g = aura->graphics();
  g.lineStyle(0);
  g.beginFill(0x0000DD, 0.18);
  g.drawCircle(0, 0, reach);
  g.endFill();
  g.beginFill(0x6666FF, 0.22);
  g.drawCircle(0, 0, reach * 0.72);
  g.endFill();
  g.lineStyle(2, 0x9999FF, 0.7);
  g.drawCircle(0, 0, reach * 0.86);
  g.lineStyle(0);
}

// The hull art sits in its own child above the glow so the glow can fade alone.
Graphics& body(Clip& ship) {
  auto b = Clip::make();
  b->name = "body";
  b->mouseEnabled = false;
  ship.addChild(b);
  return b->graphics();
}

// Ship 1: a long needle with a beam emitter in the nose.
void buildShip1(Clip& c) {
  addGlow(c, {0}, 17, 5);
  auto& g = body(c);
  hull(g, {{0, -24}, {4, -12}, {6, 2}, {17, 12}, {18, 18}, {6, 15}, {4, 19}}, style::kPlayerHull, 1.5,
       style::kPlayerTrim);
  poly(g, {{14, 9}, {18, 18}, {12, 16}}, style::kPlayerTrim);
  poly(g, {{-14, 9}, {-18, 18}, {-12, 16}}, style::kPlayerTrim);
  // Beam lens.
  disc(g, 0, -17, 2.6, style::kPlayerGlow);
  disc(g, 0, -17, 1.2, 0xFFFFFF);
  cockpit(g, -2, 6, 12);
}

// Ship 2: a broad carrier with two hangar pods that launch the allies.
void buildShip2(Clip& c) {
  addGlow(c, {-14, 14}, 18, 4.5);
  auto& g = body(c);
  hull(g, {{0, -20}, {7, -14}, {9, -2}, {21, 4}, {21, 16}, {9, 14}, {5, 18}}, style::kPlayerHull, 1.5,
       style::kPlayerTrim);
  for (double s : {-1.0, 1.0}) {
    g.lineStyle(1.5, style::kPlayerTrim);
    g.beginFill(0x6FA6E8);
    g.drawRoundRect(s > 0 ? 11 : -19, -6, 8, 22, 3);
    g.endFill();
    disc(g, s * 15, -2, 2, style::kPlayerGlow);
  }
  cockpit(g, -6, 8, 11);
}

// Ship 3: a broad delta with a missile slung under each wing tip.
void buildShip3(Clip& c) {
  addGlow(c, {-6, 6}, 15, 4);
  auto& g = body(c);
  hull(g, {{0, -20}, {5, -8}, {19, 10}, {19, 15}, {10, 12}, {6, 16}, {2, 12}}, style::kPlayerHull, 1.5,
       style::kPlayerTrim);
  for (double s : {-1.0, 1.0}) {
    const double x = s * 17;
    // Missile: white body, cyan tip.
    poly(g, {{x - 1.8, 14}, {x - 1.8, -2}, {x, -7}, {x + 1.8, -2}, {x + 1.8, 14}}, 0xFFFFFF, 1, 0.8,
         style::kPlayerTrim);
    disc(g, x, -3, 1.2, style::kPlayerGlow);
  }
  g.lineStyle(1.2, style::kPlayerTrim, 0.8);
  g.moveTo(-9, 6);
  g.lineTo(0, 0);
  g.lineTo(9, 6);
  cockpit(g, -5, 7, 11);
}

// Ship 4: a heavy rounded hull built to take hits.
void buildShip4(Clip& c) {
  addCometHull(c, {-8, 8}, 20, 6, 34);
  auto& g = body(c);
  g.lineStyle(1.8, style::kPlayerTrim);
  g.beginFill(style::kPlayerHull);
  g.drawEllipse(-16, -20, 32, 40);
  g.endFill();
  // Armour plates on both flanks.
  for (double s : {-1.0, 1.0}) {
    poly(g, {{s * 14, -6}, {s * 22, 0}, {s * 22, 14}, {s * 12, 16}}, 0x6FA6E8, 1, 1.5, style::kPlayerTrim);
  }
  g.lineStyle(1.2, style::kPlayerTrim, 0.8);
  g.moveTo(-10, 8);
  g.lineTo(10, 8);
  g.moveTo(-8, 13);
  g.lineTo(8, 13);
  cockpit(g, -7, 10, 13);
}

// Ship 5: a ring around a dark core that pulls everything in.
void buildShip5(Clip& c) {
  addGlow(c, {-6, 6}, 18, 4);
  auto& g = body(c);
  g.lineStyle(4, style::kPlayerHull);
  g.drawCircle(0, 0, 16);
  g.lineStyle(1.2, style::kPlayerTrim);
  g.drawCircle(0, 0, 19);
  g.drawCircle(0, 0, 13);
  // Four fins on the ring.
  for (int k = 0; k < 4; ++k) {
    double a = (45 + k * 90) * 3.14159265358979 / 180;
    double cx = std::cos(a), sy = std::sin(a);
    poly(g, {{cx * 17 - sy * 3, sy * 17 + cx * 3}, {cx * 23, sy * 23}, {cx * 17 + sy * 3, sy * 17 - cx * 3}},
         style::kPlayerTrim);
  }
  disc(g, 0, 0, 9, 0x140A2E);
  disc(g, 0, 0, 5.5, 0x6A3CFF, 0.9);
  disc(g, 0, 0, 2.5, 0xFFFFFF);
  // Nose marker so the heading reads.
  poly(g, {{-3, -19}, {0, -25}, {3, -19}}, style::kPlayerGlow);
}

// The courtesy ship: a small quick dart.
void buildTiny(Clip& c) {
  addCometHull(c, {0}, 10, 4.5, 22);
  auto& g = body(c);
  hull(g, {{0, -14}, {4, -4}, {11, 7}, {10, 10}, {3, 8}, {2, 11}}, style::kPlayerHull, 1.2, style::kPlayerTrim);
  cockpit(g, -2, 4, 7);
}

// Marks the point enemy bullets are tested against.
void buildHitBox(Clip& c) {
  auto& g = c.graphics();
  g.lineStyle(1.5, 0xFFFFFF, 0.9);
  g.drawCircle(0, 0, 6);
  g.lineStyle(0);
  g.beginFill(0xFF2FD0, 0.9);
  g.drawCircle(0, 0, 3.5);
  g.endFill();
  g.beginFill(0xFFFFFF);
  g.drawCircle(0, 0, 1.5);
  g.endFill();
}

// Wingmen fly as a pair, one each side of the ship; the pair clip's origin is the ship's position.
constexpr double kWingSide = 25;

void drawWing1(Graphics& g, double s) {  // laser: a prism with a lens
  double x = s * kWingSide;
  poly(g, {{x, -10}, {x + 6, 6}, {x - 6, 6}}, style::kWingman, 1, 1.2, 0x1F8A5A);
  disc(g, x, -1, 2.6, 0xFFFFFF);
  disc(g, x, -1, 1.3, style::kPlayerGlow);
}

void drawWing2(Graphics& g, double s) {  // rocket: a pod with two tubes
  double x = s * kWingSide;
  g.lineStyle(1.2, 0x1F8A5A);
  g.beginFill(style::kWingman);
  g.drawRoundRect(x - 5, -8, 10, 16, 4);
  g.endFill();
  for (double t : {-2.5, 2.5}) {
    g.lineStyle(0);
    g.beginFill(0xFFFFFF);
    g.drawRect(x + t - 1, -11, 2, 5);
    g.endFill();
  }
}

void drawWing3(Graphics& g, double s) {  // particle shower: a diamond with a spray nozzle
  double x = s * kWingSide;
  poly(g, {{x, -9}, {x + 7, 0}, {x, 9}, {x - 7, 0}}, style::kWingman, 1, 1.2, 0x1F8A5A);
  for (int k = -1; k <= 1; ++k) disc(g, x + k * 2.5, -6, 1.1, 0xFFFFFF);
}

void drawWing4(Graphics& g, double s) {  // electric: an orb inside a coil
  double x = s * kWingSide;
  g.lineStyle(1.5, style::kWingman);
  g.drawCircle(x, 0, 8);
  disc(g, x, 0, 5, 0x2E7BFF);
  disc(g, x, 0, 2.5, 0xE8FFFF);
}

void drawWing5(Graphics& g, double s) {  // targeted: a ring with cross hairs
  double x = s * kWingSide;
  g.lineStyle(2, style::kWingman);
  g.drawCircle(x, 0, 7);
  g.lineStyle(1.2, 0xFFFFFF, 0.9);
  g.moveTo(x - 10, 0);
  g.lineTo(x - 4, 0);
  g.moveTo(x + 4, 0);
  g.lineTo(x + 10, 0);
  g.moveTo(x, -10);
  g.lineTo(x, -4);
  g.moveTo(x, 4);
  g.lineTo(x, 10);
  disc(g, x, 0, 1.8, style::kWingman);
}

void buildWing(Clip& c, void (*draw)(Graphics&, double)) {
  auto& g = c.graphics();
  // A faint tether shows the pair belongs to the ship.
  g.lineStyle(1, style::kWingman, 0.18);
  g.moveTo(-kWingSide + 8, 0);
  g.lineTo(kWingSide - 8, 0);
  draw(g, -1);
  draw(g, 1);
}

// The electric pair also carries its range ring and two spark points. The ring's origin is
// its top-left corner (the wingman sizes and places it by its box); frames 1 to 4 are empty
// and it pulses over frames 5 to 12 from the moment the clip is made.
void buildWing4(Clip& c) {
  buildWing(c, drawWing4);
  auto ring = Clip::make();
  ring->name = "ballout2";
  ring->mouseEnabled = false;
  ring->setTotalFrames(12);
  ring->declaredBounds = {0, 0, 100, 100};
  ring->onFrameChanged = [](Clip& r, int frame) {
    auto& g = r.graphics();
    g.clear();
    if (frame < 5) return;
    double t = (frame - 5) / 7.0;
    // Strokes stay inside the 100 box so sizing by width maps the circle onto the reach.
    g.lineStyle(2, style::kWingman, 0.55 - 0.35 * t);
    g.drawCircle(50, 50, 48);
    g.lineStyle(1, style::kPlayerGlow, 0.25 + 0.25 * (1 - t));
    g.drawCircle(50, 50, 48 - 4 * t);
  };
  ring->addFrameScript(12, [r = ring.get()] { r->gotoAndPlay(5); });
  ring->onFrameChanged(*ring, 1);
  ring->gotoAndPlay(5);
  c.addChildAt(ring, 0);
  for (int k = 1; k <= 2; ++k) {
    auto e = Clip::make();
    e->name = "elec" + std::to_string(k);
    e->mouseEnabled = false;
    e->x = (k == 1 ? -1 : 1) * kWingSide;
    auto& g = e->graphics();
    g.lineStyle(1.2, 0xE8FFFF, 0.9);
    g.moveTo(-4, -3);
    g.lineTo(-1, 0);
    g.lineTo(-3, 2);
    g.lineTo(1, 4);
    g.moveTo(4, -4);
    g.lineTo(1, -1);
    g.lineTo(3, 1);
    c.addChild(e);
  }
}

// The targeted pair carries its zone marker `targ`, 200 ahead: a faint ring at rest (frame 1)
// that flashes over frames 2 to 8 each time the zone marks something.
void buildWing5(Clip& c) {
  buildWing(c, drawWing5);
  auto targ = Clip::make();
  targ->name = "targ";
  targ->mouseEnabled = false;
  targ->y = -200;
  targ->setTotalFrames(8);
  targ->onFrameChanged = [](Clip& t, int frame) {
    auto& g = t.graphics();
    g.clear();
    const double f = frame <= 1 ? 0 : 1 - (frame - 2) / 7.0;
    g.lineStyle(1, style::kWingman, 0.12 + 0.5 * f);
    g.drawCircle(0, 0, 60);
    if (f > 0) {
      g.lineStyle(2, 0xFFFFFF, 0.6 * f);
      g.drawCircle(0, 0, 60 - 10 * f);
    }
    for (int k = 0; k < 4; ++k) {
      const double a = k * 1.5707963267948966;
      const double ca = std::cos(a), sa = std::sin(a);
      g.lineStyle(1.5, style::kWingman, 0.3 + 0.5 * f);
      g.moveTo(ca * 52, sa * 52);
      g.lineTo(ca * 66, sa * 66);
    }
    g.lineStyle(0);
  };
  targ->addFrameScript(8, [t = targ.get()] { t->gotoAndStop(1); });
  targ->onFrameChanged(*targ, 1);
  c.addChild(targ);
}

void registerShips(plat::ClipLibrary& lib) {
  auto add = [&lib](const std::string& name, double w, double h, std::function<void(Clip&)> build) {
    assets::addCentredClass(lib, name, w, h, std::move(build));
  };
  add("player_1", 38, 48, buildShip1);
  add("player_2", 44, 44, buildShip2);
  add("player_3", 42, 46, buildShip3);
  add("player_4", 46, 48, buildShip4);
  add("player_5", 46, 50, buildShip5);
  add("player_tiny", 24, 28, buildTiny);
  add("hitBoxClip", 14, 14, buildHitBox);
  add("wingMen1", 64, 22, [](Clip& c) { buildWing(c, drawWing1); });
  add("wingMen2", 64, 22, [](Clip& c) { buildWing(c, drawWing2); });
  add("wingMen3", 64, 22, [](Clip& c) { buildWing(c, drawWing3); });
  add("wingMen4", 64, 22, buildWing4);
  add("wingMen5", 64, 22, buildWing5);
}

}  // namespace

LD_REGISTER_CLIPS(registerShips);
