// The boss side: the ten bodies (a mini and a main boss per level, shared by the episodes),
// the arms and pods of the rigs, and the turrets. Bodies keep their hull on the child "boss"
// (the hit flash plays there) and carry a child "bad", the battle damage shown in the last
// phase. Parts hang from their pivot along +y; turrets point along +y at rotation 0. Every
// hittable clip flashes from frame 2 and settles back on frame 1.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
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

constexpr int kHitFrames = 5;

// One warm scheme per level, so each stage of an episode reads as its own war machine.
struct Scheme {
  std::uint32_t hull, plate, trim, dark, core;
};
constexpr std::array<Scheme, 6> kSchemes = {{
    {0xB8322A, 0x8A2219, 0xFF9A3C, 0x3A0E0A, 0xFFE08A},  // unused
    {0xD9482B, 0x9C2E1A, 0xFF9A3C, 0x3E120A, 0xFFE08A},  // 1 ember
    {0xC22A4A, 0x861A33, 0xFF6B86, 0x3A0816, 0xFFD0E0},  // 2 crimson
    {0xE0761E, 0xA04E10, 0xFFC15A, 0x4A2206, 0xFFF4C0},  // 3 amber
    {0xA8281E, 0x701812, 0xFFD23F, 0x2E0A06, 0xFFF08A},  // 4 rust and gold
    {0xB0226E, 0x741446, 0xFF8AD0, 0x300A20, 0xFFFFFF},  // 5 magenta
}};

using assets::disc;

// Boss outlines are stored at their drawn size.
void mirrored(Graphics& g, const std::vector<Pt>& right, std::uint32_t fill, double line,
              std::uint32_t lineRgb, double alpha = 1) {
  assets::mirroredHull(g, right, 1, fill, line, lineRgb, alpha);
}

std::vector<Pt> scaled(const std::vector<Pt>& pts, double s, double dy = 0) {
  std::vector<Pt> out;
  out.reserve(pts.size());
  for (auto [x, y] : pts) out.emplace_back(x * s, y * s + dy);
  return out;
}

void rimmed(Graphics& g, double x, double y, double r, std::uint32_t fill, std::uint32_t rim) {
  g.lineStyle(2, rim);
  g.beginFill(fill);
  g.drawCircle(x, y, r);
  g.endFill();
  g.lineStyle(0);
}

void line(Graphics& g, double x0, double y0, double x1, double y1, double w, std::uint32_t rgb,
          double alpha = 1) {
  g.lineStyle(w, rgb, alpha);
  g.moveTo(x0, y0);
  g.lineTo(x1, y1);
  g.lineStyle(0);
}

void addHitFlash(Clip& c) { assets::addHitFlash(c, kHitFrames, 0.7); }

ClipPtr namedChild(Clip& parent, const std::string& name) {
  ClipPtr k = Clip::make();
  k->name = name;
  k->mouseEnabled = false;
  parent.addChild(k);
  return k;
}

// ---- bodies ---------------------------------------------------------------------------------
// A body: outer hull (right half, nose at -y is the back of the ship: bosses face down),
// inner plating, domes where the hit circles sit, and glowing vents.
struct Body {
  std::vector<Pt> hull;
  std::vector<Pt> plating;
  std::vector<std::array<double, 3>> domes;  // x, y, r (mirrored when x != 0)
  std::vector<std::array<double, 3>> vents;
  std::vector<std::array<double, 4>> spars;  // x0, y0, x1, y1, mirrored
};

Body bodyOf(int level, bool main) {
  if (!main) {
    switch (level) {
      case 1:  // crab: wide belly, side struts reaching out to the pod mounts
        return {{{0, -40}, {30, -38}, {70, -20}, {100, 10}, {92, 50}, {60, 78}, {20, 86}, {0, 80}},
                {{0, -22}, {40, -14}, {66, 18}, {50, 60}, {0, 66}},
                {{0, 0, 30}, {0, 40, 24}, {40, 40, 20}, {65, 30, 18}},
                {{20, -28, 5}, {-20, -28, 5}},
                {{80, -20, 150, -34}, {90, 0, 146, -30}}};
      case 2:  // horned core
        return {{{0, -50}, {36, -50}, {60, -70}, {86, -48}, {78, 0}, {62, 40}, {30, 56}, {0, 50}},
                {{0, -32}, {34, -30}, {54, 0}, {36, 36}, {0, 38}},
                {{0, 0, 38}, {55, 0, 16}, {65, -40, 16}},
                {{0, 40, 7}},
                {{70, 10, 224, 90}, {60, -10, 180, -40}}};
      case 3:  // dome with a skirt
        return {{{0, -52}, {40, -44}, {70, -14}, {84, 20}, {70, 44}, {30, 60}, {0, 56}},
                {{0, -36}, {36, -28}, {56, 10}, {34, 40}, {0, 44}},
                {{0, 10, 40}, {50, 10, 20}},
                {{24, 46, 5}, {-24, 46, 5}, {0, 52, 5}},
                {}};
      case 4:  // heavy hexagonal fortress
        return {{{0, -66}, {50, -60}, {92, -26}, {96, 40}, {70, 72}, {24, 80}, {0, 74}},
                {{0, -48}, {44, -40}, {70, -8}, {66, 40}, {0, 56}},
                {{0, 0, 48}, {60, 40, 24}, {60, -10, 24}},
                {{0, 64, 8}},
                {{90, -10, 120, -30}}};
      default:  // 5: arrowhead
        return {{{0, -56}, {30, -50}, {88, -34}, {80, 0}, {46, 40}, {14, 70}, {0, 76}},
                {{0, -40}, {30, -34}, {60, -14}, {34, 24}, {0, 50}},
                {{0, 0, 40}, {60, -15, 20}},
                {{0, 58, 6}, {30, -44, 4}, {-30, -44, 4}},
                {}};
    }
  }
  switch (level) {
    case 1:  // broad carrier
      return {{{0, -64}, {60, -66}, {124, -40}, {134, 10}, {110, 52}, {60, 64}, {20, 76}, {0, 70}},
              {{0, -46}, {60, -48}, {110, -20}, {96, 34}, {0, 50}},
              {{0, 0, 48}, {60, 0, 40}},
              {{90, 44, 6}, {-90, 44, 6}, {0, 60, 8}},
              {{120, 0, 140, 10}}};
    case 2:  // triple-lobed cruiser
      return {{{0, -58}, {50, -60}, {100, -40}, {112, 0}, {96, 44}, {50, 60}, {0, 66}},
              {{0, -40}, {50, -42}, {86, -14}, {76, 32}, {0, 46}},
              {{0, 0, 44}, {50, 0, 38}},
              {{30, 54, 5}, {-30, 54, 5}},
              {{100, -20, 124, -26}}};
    case 3:  // tall spire
      return {{{0, -90}, {28, -80}, {60, -30}, {70, 30}, {56, 80}, {20, 100}, {0, 94}},
              {{0, -70}, {26, -56}, {46, 0}, {40, 60}, {0, 76}},
              {{0, 25, 48}, {0, -10, 40}},
              {{0, 86, 7}, {40, 60, 5}, {-40, 60, 5}},
              {}};
    case 4:  // twin-hull dreadnought
      return {{{0, -30}, {30, -50}, {90, -50}, {122, 0}, {116, 80}, {70, 108}, {30, 96}, {0, 70}},
              {{0, -14}, {30, -32}, {84, -30}, {100, 40}, {70, 86}, {14, 60}},
              {{40, 30, 56}},
              {{40, 96, 7}, {-40, 96, 7}},
              {{100, -40, 130, -60}}};
    default:  // 5: the flagship
      return {{{0, -118}, {60, -110}, {136, -70}, {150, -20}, {120, 40}, {70, 80}, {24, 110}, {0, 104}},
              {{0, -96}, {56, -88}, {116, -50}, {96, 20}, {40, 64}, {0, 80}},
              {{0, -20, 64}, {80, -40, 30}},
              {{0, 90, 9}, {60, 60, 6}, {-60, 60, 6}, {110, -60, 5}, {-110, -60, 5}},
              {{130, -40, 200, -60}}};
  }
}

void drawBody(Graphics& g, const Body& b, const Scheme& p, bool main) {
  for (const auto& s : b.spars) {
    for (int side : {-1, 1}) {
      line(g, side * s[0], s[1], side * s[2], s[3], main ? 12 : 9, 0x000000, 0.9);
      line(g, side * s[0], s[1], side * s[2], s[3], main ? 7 : 5, p.plate);
      line(g, side * s[0], s[1], side * s[2], s[3], 1.5, p.trim, 0.8);
    }
  }
  // Dark rim first so the silhouette stands off bullets and the background.
  mirrored(g, scaled(b.hull, 1.06), 0x000000, 0, 0, 0.9);
  mirrored(g, b.hull, p.hull, 2.5, p.trim);
  mirrored(g, b.plating, p.plate, 1.5, p.dark, 0.9);
  for (const auto& d : b.domes) {
    for (int side : (d[0] == 0 ? std::vector<int>{1} : std::vector<int>{-1, 1})) {
      rimmed(g, side * d[0], d[1], d[2] * 0.8, p.dark, p.trim);
      disc(g, side * d[0], d[1], d[2] * 0.5, p.hull);
      disc(g, side * d[0] - d[2] * 0.15, d[1] - d[2] * 0.2, d[2] * 0.22, p.core, 0.85);
    }
  }
  for (const auto& v : b.vents) {
    disc(g, v[0], v[1], v[2] * 1.6, p.trim, 0.35);
    disc(g, v[0], v[1], v[2], p.core);
  }
}

void drawDamage(Graphics& g, const Body& b, const Scheme& p) {
  // Cracks and fires across the plating: the last phase looks beaten.
  const auto& h = b.plating;
  for (std::size_t i = 0; i + 1 < h.size(); i += 2) {
    const double x = h[i].first * 0.6, y = h[i].second * 0.6;
    for (int side : {-1, 1}) {
      line(g, side * x, y, side * (x + 14), y + 10, 2.5, 0x1A0000, 0.9);
      line(g, side * (x + 14), y + 10, side * (x + 6), y + 22, 2, 0x1A0000, 0.9);
      disc(g, side * (x + 10), y + 12, 7, 0xFF5A1F, 0.55);
      disc(g, side * (x + 10), y + 12, 3.5, 0xFFE08A, 0.9);
    }
  }
  disc(g, 0, 0, 14, p.core, 0.5);
  disc(g, 0, 0, 7, 0xFFFFFF, 0.9);
}

void buildBody(Clip& c, int level, bool main) {
  const Scheme& p = kSchemes[static_cast<std::size_t>(level)];
  const Body b = bodyOf(level, main);
  ClipPtr hull = namedChild(c, "boss");
  drawBody(hull->graphics(), b, p, main);
  addHitFlash(*hull);
  ClipPtr bad = namedChild(c, "bad");
  drawDamage(bad->graphics(), b, p);
}

// ---- parts ----------------------------------------------------------------------------------
struct PartShape {
  int tip;
  std::vector<double> circles;
  double radius;  // of each hit circle
};

PartShape partShape(int n) {  // n = partType + 1
  switch (n) {
    case 1: return {124, {0, 20, 40, 60, 80, 100, 120}, 20};
    case 2: return {90, {0, 20, 40, 60, 80, 90}, 25};
    case 3: return {90, {0, 20, 40, 60, 80, 90}, 20};
    case 4: return {0, {0}, 20};
    case 5: return {67, {0, 15, 30, 45, 60, 67}, 15};
    case 6: return {50, {0, 15, 30, 45, 50}, 15};
    default: return {50, {0, 15, 30, 45, 50}, 12};
  }
}

void buildPart(Clip& c, int level, int n) {
  const Scheme& p = kSchemes[static_cast<std::size_t>(level)];
  const PartShape s = partShape(n);
  auto& g = c.graphics();
  if (s.tip == 0) {  // pod: an armoured sphere on the pivot
    rimmed(g, 0, 0, s.radius + 2, 0x000000, 0x000000);
    rimmed(g, 0, 0, s.radius, p.hull, p.trim);
    disc(g, 0, 0, s.radius * 0.62, p.plate);
    for (int k = 0; k < 6; ++k) {
      const double a = k * M_PI / 3 + level * 0.3;
      disc(g, std::cos(a) * s.radius * 0.8, std::sin(a) * s.radius * 0.8, 2.2, p.trim);
    }
    disc(g, 0, 0, s.radius * 0.3, p.core);
  } else {
    // Arm: a dark spine with a segment at each hit circle, thinning toward the tip.
    line(g, 0, 0, 0, s.tip, s.radius * 0.9, 0x000000, 0.9);
    line(g, 0, 0, 0, s.tip, s.radius * 0.55, p.plate);
    for (std::size_t i = 0; i < s.circles.size(); ++i) {
      const double y = s.circles[i];
      const double r = s.radius * (0.95 - 0.25 * static_cast<double>(i) / s.circles.size());
      g.lineStyle(2, 0x000000);
      g.beginFill(i % 2 ? p.plate : p.hull);
      g.drawRoundRect(-r, y - r * 0.55, 2 * r, r * 1.1, r * 0.5);
      g.endFill();
      line(g, -r * 0.7, y, r * 0.7, y, 1.2, p.trim, 0.8);
    }
    rimmed(g, 0, 0, s.radius * 0.55, p.dark, p.trim);  // joint
    disc(g, 0, s.tip, s.radius * 0.45, p.core, 0.8);   // tip socket
  }
  addHitFlash(c);
}

// ---- turrets --------------------------------------------------------------------------------
void turretBase(Graphics& g, const Scheme& p, double r) {
  disc(g, 0, 0, r + 2.5, 0x000000, 0.9);
  rimmed(g, 0, 0, r, p.plate, p.trim);
}

void barrel(Graphics& g, double x, double len, double w, const Scheme& p) {
  g.lineStyle(1.5, 0x000000);
  g.beginFill(p.hull);
  g.drawRect(x - w / 2, 0, w, len);
  g.endFill();
  disc(g, x, len, w * 0.45, p.core);
}

// The muzzle fire of a rocket launcher: empty at rest, played from frame 2 at each launch.
void addMuzzleFire(Clip& glow, double y) {
  glow.setTotalFrames(4);
  glow.onFrameChanged = [y](Clip& k, int frame) {
    auto& g = k.graphics();
    g.clear();
    if (frame <= 1) return;
    const double r = 12.0 - 3 * (frame - 2);
    disc(g, 0, y, r, 0xFF5A1F, 0.6);
    disc(g, 0, y, r * 0.5, 0xFFF4C0);
  };
  Clip* self = &glow;
  glow.addFrameScript(4, [self] { self->gotoAndStop(1); });
  glow.gotoAndStop(1);
}

void buildTurret(Clip& c, int level, int kind, bool aimed) {
  const Scheme& p = kSchemes[static_cast<std::size_t>(level)];
  auto& g = c.graphics();
  const double r = 11 + level;
  switch (kind) {
    case 0:  // gun; the aimed one has twin barrels and a sight
      turretBase(g, p, r);
      if (aimed) {
        barrel(g, -4, r + 10, 5, p);
        barrel(g, 4, r + 10, 5, p);
        g.lineStyle(1.5, 0xFFFFFF, 0.8);
        g.drawCircle(0, 0, r * 0.45);
        line(g, 0, -r * 0.7, 0, r * 0.7, 1, 0xFFFFFF, 0.8);
      } else {
        barrel(g, 0, r + 8, 7, p);
      }
      disc(g, 0, 0, r * 0.3, p.core);
      break;
    case 1: {  // laser: long emitter, a lens that glows while the beam burns
      turretBase(g, p, r);
      g.lineStyle(2, 0x000000);
      g.beginFill(p.dark);
      g.moveTo(-6, 0);
      g.lineTo(6, 0);
      g.lineTo(4, r + 16);
      g.lineTo(-4, r + 16);
      g.lineTo(-6, 0);
      g.endFill();
      disc(g, 0, r + 14, 4, 0xFF3B6B);
      ClipPtr glow = namedChild(c, "glow");
      disc(glow->graphics(), 0, r + 14, 10, 0xFF3B6B, 0.5);
      disc(glow->graphics(), 0, r + 14, 5, 0xFFFFFF);
      break;
    }
    case 2: {  // rocket launcher: a box of tubes
      disc(g, 0, 0, r + 3, 0x000000, 0.9);
      g.lineStyle(2, p.trim);
      g.beginFill(p.plate);
      g.drawRoundRect(-r, -r * 0.8, 2 * r, r * 1.8 + 6, 4);
      g.endFill();
      for (int k = -1; k <= 1; k += 2) rimmed(g, k * r * 0.45, r * 0.55, 4, p.dark, p.core);
      ClipPtr glow = namedChild(c, "glow");
      addMuzzleFire(*glow, r + 6);
      break;
    }
    case 3:
    case 4: {  // disablers: a dish and the ring that shows while it locks on
      turretBase(g, p, r);
      g.lineStyle(2.5, kind == 3 ? 0x7CFFB2 : 0x38D6FF);
      g.moveTo(-r * 0.8, r * 0.3);
      g.curveTo(0, r * 1.6, r * 0.8, r * 0.3);
      g.lineStyle(0);
      disc(g, 0, r * 0.8, 3, 0xFFFFFF);
      ClipPtr cir = namedChild(c, "cir");
      cir->graphics().lineStyle(2, kind == 3 ? 0x7CFFB2 : 0x38D6FF, 0.8);
      cir->graphics().drawCircle(0, 0, r + 10);
      break;
    }
    default: {  // healer: a cross that glows while it mends the hull
      turretBase(g, p, r);
      g.lineStyle(1.5, 0x000000);
      g.beginFill(0xFFD23F);
      g.drawRect(-3, -r * 0.7, 6, r * 1.4);
      g.drawRect(-r * 0.7, -3, r * 1.4, 6);
      g.endFill();
      ClipPtr glow = namedChild(c, "glow");
      disc(glow->graphics(), 0, 0, r + 6, 0xFFD23F, 0.35);
      break;
    }
  }
  addHitFlash(c);
}

void registerBosses(plat::ClipLibrary& lib) {
  auto add = [&lib](const std::string& name, double w, double h, double ox, double oy, int frames,
                    std::function<void(Clip&)> build) {
    plat::ClipClass k;
    k.name = name;
    k.width = w;
    k.height = h;
    k.originX = ox;
    k.originY = oy;
    k.frames = frames;
    k.build = std::move(build);
    lib.add(std::move(k));
  };
  for (int level = 1; level <= 5; ++level) {
    add("mini_" + std::to_string(level), 0, 0, 0, 0, 1, [level](Clip& c) { buildBody(c, level, false); });
    add("boss_" + std::to_string(level), 0, 0, 0, 0, 1, [level](Clip& c) { buildBody(c, level, true); });
    for (int n = 1; n <= 7; ++n) {
      add("part_" + std::to_string(level) + "_" + std::to_string(n), 0, 0, 0, 0, kHitFrames,
          [level, n](Clip& c) { buildPart(c, level, n); });
    }
    for (int kind = 0; kind <= 5; ++kind) {
      const std::string base = "turret_" + std::to_string(level) + "_" + std::to_string(kind);
      add(base, 0, 0, 0, 0, kHitFrames, [level, kind](Clip& c) { buildTurret(c, level, kind, false); });
      if (kind == 0)
        add(base + "a", 0, 0, 0, 0, kHitFrames, [level](Clip& c) { buildTurret(c, level, 0, true); });
    }
  }
  // Connectors are never seen, but phase 1 still plays their hit animation.
  add("invisiblePart", 0, 0, 0, 0, kHitFrames, [](Clip& c) { addHitFlash(c); });
}

}  // namespace

LD_REGISTER_CLIPS(registerBosses);
