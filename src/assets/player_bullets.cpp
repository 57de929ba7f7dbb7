// The player's primary weapon shots. Each family keeps one silhouette across its five shop
// levels and gets brighter and hotter-cored as it levels up, so a glance tells weapon and
// level apart; all stay on the cool side of the palette.
#include <cmath>
#include <cstdint>
#include <string>

#include "assets/registry.hpp"
#include "assets/style.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Glow / body / core colours per shop level 1..5.
struct Tone {
  std::uint32_t glow, body, core;
};
constexpr Tone kTones[5] = {
    {0x2E7BFF, 0x5CC8FF, 0xE8FBFF},  // blue
    {0x1FB5C9, 0x5CF2FF, 0xFFFFFF},  // cyan
    {0x2FD39A, 0x7CFFB2, 0xF2FFF8},  // mint
    {0x6A5CFF, 0xA89BFF, 0xFFFFFF},  // violet
    {0x38D6FF, 0xC8F6FF, 0xFFFFFF},  // white-hot
};

void polygon(plat::Graphics& g, const double* pts, int n, std::uint32_t rgb, double alpha) {
  g.beginFill(rgb, alpha);
  g.moveTo(pts[0], pts[1]);
  for (int i = 1; i < n; ++i) g.lineTo(pts[2 * i], pts[2 * i + 1]);
  g.lineTo(pts[0], pts[1]);
  g.endFill();
}

// A star of `points` blades with outer radius ro and inner radius ri, centred on the origin.
void star(plat::Graphics& g, int points, double ro, double ri, double turn, std::uint32_t rgb, double alpha) {
  double pts[2 * 2 * 12];
  int n = points * 2;
  for (int i = 0; i < n; ++i) {
    double a = turn + kPi * i / points;
    double r = (i % 2 == 0) ? ro : ri;
    pts[2 * i] = std::cos(a) * r;
    pts[2 * i + 1] = std::sin(a) * r;
  }
  polygon(g, pts, n, rgb, alpha);
}

// Shuriken: a spinning star. Odd numbers are the plain blade of a shop level, even numbers the
// same blade once the spread has caught up with the level (one more blade, bigger).
void drawShuriken(plat::Clip& c, int n) {
  int level = (n + 1) / 2;
  bool full = n % 2 == 0;
  const Tone& t = kTones[level - 1];
  double ro = 9 + level * 1.4 + (full ? 2 : 0);
  int blades = full ? 5 : 4;
  auto& g = c.graphics();
  g.lineStyle(0);
  g.beginFill(t.glow, 0.14);
  g.drawCircle(0, 0, ro + 3);
  g.endFill();
  star(g, blades, ro, ro * 0.38, -kPi / 2, t.body, 1);
  star(g, blades, ro * 0.62, ro * 0.25, -kPi / 2 + kPi / blades, t.core, 0.9);
  g.beginFill(style::kSpaceDeep);
  g.drawCircle(0, 0, 2.2);
  g.endFill();
}

// Classic: a slim bolt pointing up, longer and wider at higher levels.
void drawClassic(plat::Clip& c, int level) {
  const Tone& t = kTones[level - 1];
  double w = 3 + level * 0.5, h = 14 + level * 2;
  auto& g = c.graphics();
  g.lineStyle(0);
  g.beginFill(t.glow, 0.3);
  g.drawEllipse(-w - 2, -h / 2 - 3, 2 * w + 4, h + 6);
  g.endFill();
  g.beginFill(t.body);
  g.drawRoundRect(-w / 2, -h / 2, w, h, w);
  g.endFill();
  g.beginFill(t.core);
  g.drawRoundRect(-w / 4, -h / 2 + 1, w / 2, h * 0.6, w / 2);
  g.endFill();
}

// Wave: a round pulse with a ring, so the weaving stream reads as beads.
void drawWave(plat::Clip& c, int level) {
  const Tone& t = kTones[level - 1];
  double r = 5 + level * 0.8;
  auto& g = c.graphics();
  g.lineStyle(0);
  g.beginFill(t.glow, 0.3);
  g.drawCircle(0, 0, r + 4);
  g.endFill();
  g.lineStyle(1.5, t.body, 0.9);
  g.drawCircle(0, 0, r + 1.5);
  g.lineStyle(0);
  g.beginFill(t.body);
  g.drawCircle(0, 0, r);
  g.endFill();
  g.beginFill(t.core);
  g.drawCircle(0, -r * 0.2, r * 0.5);
  g.endFill();
}

// Curved: an arrowhead with a short tail, so the bending stream shows its direction.
void drawCurved(plat::Clip& c, int level) {
  const Tone& t = kTones[level - 1];
  double s = 1 + level * 0.12;
  auto& g = c.graphics();
  g.lineStyle(0);
  g.beginFill(t.glow, 0.28);
  g.drawEllipse(-7 * s, -11 * s, 14 * s, 24 * s);
  g.endFill();
  const double head[] = {0, -11 * s, 6 * s, 4 * s, 0, 1 * s, -6 * s, 4 * s};
  polygon(g, head, 4, t.body, 1);
  const double tail[] = {-1.5 * s, 2 * s, 1.5 * s, 2 * s, 0, 11 * s};
  polygon(g, tail, 3, t.glow, 0.8);
  const double core[] = {0, -7 * s, 2.5 * s, 1.5 * s, -2.5 * s, 1.5 * s};
  polygon(g, core, 3, t.core, 0.95);
}

void addBullet(plat::ClipLibrary& lib, const std::string& name, double size, void (*draw)(plat::Clip&, int),
               int arg) {
  plat::ClipClass cls;
  cls.name = name;
  cls.width = size;
  cls.height = size;
  cls.originX = -size / 2;
  cls.originY = -size / 2;
  cls.art = [draw, arg](plat::Clip& c) { draw(c, arg); };  // drawn once, shared by every shot
  lib.add(std::move(cls));
}

void registerPlayerBullets(plat::ClipLibrary& lib) {
  for (int n = 1; n <= 10; ++n) addBullet(lib, "bullet_1_" + std::to_string(n), 34, drawShuriken, n);
  for (int l = 1; l <= 5; ++l) {
    addBullet(lib, "bullet_2_" + std::to_string(l), 30, drawClassic, l);
    addBullet(lib, "bullet_3_" + std::to_string(l), 22, drawWave, l);
    addBullet(lib, "bullet_4_" + std::to_string(l), 26, drawCurved, l);
  }
}

}  // namespace

LD_REGISTER_CLIPS(registerPlayerBullets);
