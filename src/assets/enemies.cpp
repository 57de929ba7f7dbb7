// The enemy side's ships: the 54 ordinary hulls (18 families of three tiers), the ability
// bodies, the shield bubble and the spawner's minion. Every hull is drawn nose up around its
// centre (the game turns it to its heading + 90). Frame 1 is the idle look; the game plays a
// clip from frame 2 to show a hit, which flashes it white and settles back on frame 1.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "assets/ability_fx.hpp"
#include "assets/draw_helpers.hpp"
#include "assets/registry.hpp"
#include "assets/style.hpp"
#include "data/ability_kinds.hpp"

namespace {

using plat::Clip;
using plat::ClipPtr;
using plat::Graphics;
using Pt = std::pair<double, double>;

constexpr int kHitFrames = 5;

// Warm hull colours, one per family; trims are a lighter tone of the same hue.
struct Paint {
  std::uint32_t hull, trim, dark;
};
constexpr std::array<Paint, 6> kPaints = {{
    {0xD9482B, 0xFF9A3C, 0x5A1A12},  // ember
    {0xC22A4A, 0xFF6B86, 0x4A0C1C},  // crimson
    {0xE0761E, 0xFFC15A, 0x5C2A08},  // amber
    {0xB8322A, 0xFFD23F, 0x44100C},  // rust and gold
    {0xC43A8C, 0xFF8AD0, 0x4A0F36},  // magenta
    {0xE35A1F, 0xFFE08A, 0x571E08},  // copper
}};

using assets::disc;
using assets::mirroredHull;

void ring(Graphics& g, double x, double y, double r, double w, std::uint32_t rgb, double alpha = 1) {
  g.lineStyle(w, rgb, alpha);
  g.drawCircle(x, y, r);
  g.lineStyle(0);
}

void addHitFlash(Clip& c) { assets::addHitFlash(c, kHitFrames, 0.75); }

// Half outlines of the 18 families, in units of a 20-unit half size (nose at -y).
const std::array<std::vector<Pt>, 18>& families() {
  static const std::array<std::vector<Pt>, 18> f = {{
      {{0, -20}, {6, -8}, {18, 4}, {18, 12}, {8, 10}, {6, 18}, {0, 14}},            // dart
      {{0, -18}, {10, -14}, {20, -2}, {14, 16}, {4, 12}, {0, 16}},                  // shell
      {{0, -22}, {4, -10}, {20, -14}, {16, 8}, {6, 6}, {4, 18}, {0, 16}},           // swept claw
      {{0, -16}, {14, -16}, {20, 0}, {14, 16}, {0, 12}},                            // hexa
      {{0, -20}, {8, -4}, {20, -8}, {20, 6}, {8, 14}, {0, 10}},                     // moth
      {{0, -22}, {6, -16}, {8, 0}, {20, 10}, {20, 18}, {6, 14}, {0, 18}},           // arrow
      {{0, -14}, {12, -20}, {20, -6}, {12, 6}, {16, 18}, {4, 10}, {0, 14}},         // mandible
      {{0, -20}, {10, -10}, {12, 6}, {20, 16}, {6, 14}, {0, 20}},                   // lancer
      {{0, -18}, {16, -10}, {20, 4}, {10, 8}, {10, 18}, {0, 14}},                   // tank
      {{0, -20}, {3, -6}, {20, -2}, {20, 4}, {4, 8}, {8, 18}, {0, 14}},             // cross
      {{0, -16}, {8, -18}, {14, -8}, {20, 8}, {12, 18}, {0, 10}},                   // beetle
      {{0, -22}, {8, -12}, {10, -2}, {20, 2}, {10, 10}, {6, 18}, {0, 16}},          // kite
      {{0, -20}, {12, -4}, {20, 14}, {10, 8}, {0, 16}},                             // delta
      {{0, -18}, {6, -18}, {10, -6}, {20, -10}, {18, 8}, {8, 16}, {0, 12}},         // hornet
      {{0, -20}, {14, -14}, {14, 2}, {20, 12}, {8, 18}, {0, 14}},                   // crest
      {{0, -14}, {6, -20}, {12, -4}, {20, 0}, {12, 8}, {10, 18}, {0, 12}},          // stinger
      {{0, -22}, {10, -8}, {20, -16}, {20, 0}, {10, 12}, {4, 18}, {0, 14}},         // wraith
      {{0, -20}, {10, -16}, {20, -6}, {20, 8}, {12, 18}, {0, 16}},                  // dreadnought
  }};
  return f;
}

// Ordinary hull n (1..54): family (n-1)/3, tier (n-1)%3. Higher tiers grow and gain trim.
void buildEnemy(Clip& c, int n) {
  const int family = (n - 1) / 3;
  const int tier = (n - 1) % 3;
  const Paint& p = kPaints[family % kPaints.size()];
  const double s = (0.95 + 0.15 * tier) * (family >= 6 && family < 12 ? 1.15 : 1.0);
  auto& g = c.graphics();
  const auto& outline = families()[family];
  // Dark rim first so the silhouette reads against bright bullets and effects.
  mirroredHull(g, outline, s * 1.12, p.dark, 2, 0x000000, 0.95);
  mirroredHull(g, outline, s, p.hull, 1.5, p.trim);
  // Inner plating, scaled toward the centre.
  mirroredHull(g, outline, s * 0.55, p.dark, 0, 0, 0.55);
  if (tier >= 1) {
    g.lineStyle(1.5, p.trim, 0.9);
    g.moveTo(-12 * s, 2 * s);
    g.lineTo(0, -8 * s);
    g.lineTo(12 * s, 2 * s);
    g.lineStyle(0);
  }
  if (tier >= 2) {
    disc(g, -13 * s, 6 * s, 2.6 * s, style::kGold);
    disc(g, 13 * s, 6 * s, 2.6 * s, style::kGold);
  }
  // The eye: a hot core with a light pupil, toward the nose.
  disc(g, 0, -6 * s, 4.2 * s, p.trim);
  disc(g, 0, -6 * s, 2 * s, 0xFFF4D6);
  // Engine glow at the tail.
  disc(g, 0, 15 * s, 3.5 * s, 0xFFB347, 0.8);
  addHitFlash(c);
}

// Ability bodies: larger, each ability with its own emblem; the grade adds size and studs.
void abilityFrame(Graphics& g, double s, const Paint& p, int sides, double rot) {
  g.lineStyle(2.5, 0x000000, 0.9);
  g.beginFill(p.dark, 0.95);
  for (int k = 0; k <= sides; ++k) {
    double a = rot + 2 * M_PI * k / sides;
    double x = std::cos(a) * 33 * s, y = std::sin(a) * 33 * s;
    if (k == 0) g.moveTo(x, y); else g.lineTo(x, y);
  }
  g.endFill();
  g.lineStyle(2, p.trim);
  g.beginFill(p.hull);
  for (int k = 0; k <= sides; ++k) {
    double a = rot + 2 * M_PI * k / sides;
    double x = std::cos(a) * 29 * s, y = std::sin(a) * 29 * s;
    if (k == 0) g.moveTo(x, y); else g.lineTo(x, y);
  }
  g.endFill();
}

void gradeStuds(Graphics& g, double s, int grade, std::uint32_t rgb) {
  for (int k = 0; k < grade; ++k) {
    double x = (k - (grade - 1) / 2.0) * 9 * s;
    disc(g, x, 24 * s, 3 * s, 0x000000, 0.8);
    disc(g, x, 24 * s, 2.2 * s, rgb);
  }
}

// Each kind's emblem on its frame, at grade scale s. A kind of data/ability_kinds.hpp with no
// row here has no body, and its clips are never registered.
struct AbilityBody {
  int kind;
  void (*draw)(Graphics& g, double s);
};

const AbilityBody kAbilityBodies[] = {
    {abilityShield,  // hexagon with a guard ring
     [](Graphics& g, double s) {
       const Paint p = kPaints[0];
       abilityFrame(g, s, p, 6, -M_PI / 2);
       ring(g, 0, 0, 18 * s, 3, 0xFFE08A, 0.9);
       disc(g, 0, 0, 9 * s, p.trim);
       disc(g, 0, 0, 4 * s, 0xFFF4D6);
     }},
    {abilitySpawner,  // carrier with a launch bay
     [](Graphics& g, double s) {
       const Paint p = kPaints[2];
       abilityFrame(g, s, p, 8, M_PI / 8);
       g.lineStyle(1.5, 0x000000);
       g.beginFill(0x2A0E04);
       g.drawRoundRect(-16 * s, -8 * s, 32 * s, 16 * s, 6 * s);
       g.endFill();
       for (int k = -1; k <= 1; ++k) disc(g, k * 9 * s, 0, 3 * s, 0xFFC15A);
     }},
    {abilityReflect,  // mirror plates
     [](Graphics& g, double s) {
       const Paint p = kPaints[4];
       abilityFrame(g, s, p, 4, M_PI / 4);
       g.lineStyle(2, 0xFFFFFF, 0.9);
       g.beginFill(0xFFC8EC, 0.75);
       g.moveTo(0, -22 * s);
       g.lineTo(14 * s, 0);
       g.lineTo(0, 22 * s);
       g.lineTo(-14 * s, 0);
       g.lineTo(0, -22 * s);
       g.endFill();
       g.lineStyle(0);
     }},
    {abilityCore,  // a glowing heart
     [](Graphics& g, double s) {
       const Paint p = kPaints[1];
       abilityFrame(g, s, p, 10, 0);
       disc(g, 0, 0, 17 * s, 0xFF3B1F, 0.8);
       disc(g, 0, 0, 11 * s, 0xFFB347);
       disc(g, 0, 0, 5 * s, 0xFFFFE0);
     }},
    {abilityVortex,  // spiral arms
     [](Graphics& g, double s) {
       const Paint p = kPaints[4];
       abilityFrame(g, s, p, 12, 0);
       g.lineStyle(3, 0xFFB3E6, 0.95);
       for (int arm = 0; arm < 3; ++arm) {
         double a0 = arm * 2 * M_PI / 3;
         g.moveTo(0, 0);
         for (int k = 1; k <= 8; ++k) {
           double a = a0 + k * 0.35, r = k * 2.8 * s;
           g.lineTo(std::cos(a) * r, std::sin(a) * r);
         }
       }
       g.lineStyle(0);
       disc(g, 0, 0, 4 * s, 0x2A0020);
     }},
    {abilityLaser,  // prism with an emitter
     [](Graphics& g, double s) {
       const Paint p = kPaints[3];
       abilityFrame(g, s, p, 3, -M_PI / 2);
       disc(g, 0, 2 * s, 10 * s, 0x000000, 0.7);
       disc(g, 0, 2 * s, 7 * s, 0xFF5A36);
       disc(g, 0, 2 * s, 3 * s, 0xFFFFFF);
     }},
    {abilityRocket,  // twin pods
     [](Graphics& g, double s) {
       const Paint p = kPaints[5];
       abilityFrame(g, s, p, 6, 0);
       for (int side : {-1, 1}) {
         g.lineStyle(1.5, 0x000000);
         g.beginFill(p.trim);
         g.drawRoundRect(side * 20 * s - 5 * s, -14 * s, 10 * s, 28 * s, 5 * s);
         g.endFill();
         disc(g, side * 20 * s, -12 * s, 3 * s, 0xFFFFFF);
       }
       disc(g, 0, 0, 7 * s, p.dark);
       disc(g, 0, 0, 3.5 * s, 0xFFE08A);
     }},
};

const AbilityBody* bodyOf(int kind) {
  for (const AbilityBody& b : kAbilityBodies)
    if (b.kind == kind) return &b;
  return nullptr;
}

void buildAbility(Clip& c, const AbilityBody& body, int grade) {
  const double s = 1.0 + 0.08 * (grade - 1);
  auto& g = c.graphics();
  body.draw(g, s);
  gradeStuds(g, s, grade, 0xFFF4D6);
  assets::addAbilityParts(c, body.kind, grade);
  addHitFlash(c);
}

void buildShieldBubble(Clip& c) {
  auto& g = c.graphics();
  g.lineStyle(0);
  g.beginFill(0xFFB347, 0.18);
  g.drawCircle(0, 0, 42);
  g.endFill();
  ring(g, 0, 0, 42, 3, 0xFFE08A, 0.85);
  ring(g, 0, 0, 37, 1, 0xFFFFFF, 0.5);
}

void buildMinion(Clip& c) {
  const Paint& p = kPaints[2];
  auto& g = c.graphics();
  std::vector<Pt> o = {{0, -12}, {9, 6}, {3, 4}, {0, 9}};
  mirroredHull(g, o, 1.15, p.dark, 2, 0x000000);
  mirroredHull(g, o, 1.0, p.hull, 1, p.trim);
  disc(g, 0, -2, 2.5, 0xFFF4D6);
  addHitFlash(c);
}

void registerEnemies(plat::ClipLibrary& lib) {
  auto add = [&lib](const std::string& name, double size, std::function<void(Clip&)> build) {
    plat::ClipClass k;
    k.name = name;
    k.width = size;
    k.height = size;
    k.originX = -size / 2;
    k.originY = -size / 2;
    k.frames = kHitFrames;
    k.build = std::move(build);
    lib.add(std::move(k));
  };
  for (int n = 1; n <= 54; ++n) {
    const int tier = (n - 1) % 3;
    add("enemy_" + std::to_string(n), 44 + 6 * tier, [n](Clip& c) { buildEnemy(c, n); });
  }
  for (const abilities::AbilityKind& kind : abilities::kAbilityKinds) {
    const AbilityBody* body = bodyOf(kind.code);
    if (!body) continue;
    // Grades 4 to 9 play as grade 3, and look it.
    for (int grade = 1; grade <= 9; ++grade) {
      const int art = std::min(grade, 3);
      add("sEnemy_" + std::to_string(kind.code) + "_" + std::to_string(grade), 70 + 6 * art,
          [body, art](Clip& c) { buildAbility(c, *body, art); });
    }
  }
  {
    plat::ClipClass k;
    k.name = "enemyShield_1";
    k.width = k.height = 90;
    k.originX = k.originY = -45;
    k.frames = assets::kShieldRippleFrames;
    k.build = [](Clip& c) {
      buildShieldBubble(c);
      assets::addShieldRipple(c);
    };
    lib.add(std::move(k));
  }
  add("spawnEnemy", 26, buildMinion);
}

}  // namespace

LD_REGISTER_CLIPS(registerEnemies);
