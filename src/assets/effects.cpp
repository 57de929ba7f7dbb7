// Effect clips: explosions, sparks, trails, hit flashes, floating texts, the boss warning,
// the strike of ship 2, the title animation, and the self-animating stroke and particle
// clips that enemies, wingmen and strikes carry as children.
#include "assets/effects.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "assets/registry.hpp"
#include "assets/style.hpp"
#include "platform/clip_library.hpp"
#include "platform/sound.hpp"
#include "platform/stage.hpp"

namespace {
using plat::Clip;
using plat::ClipClass;
using plat::ClipPtr;

constexpr double kPi = 3.14159265358979323846;

// Visual randomness only: the game's own random source stays untouched by what clips draw.
constexpr std::uint64_t kNoiseStart = 0x2545F4914F6CDD1Dull;
// One generator state feeds the clip randomness here, so adding, removing or reordering a draw in
// one builder shifts the values the others get. It must not become zero, because the shifts and
// xors in frand() would then return zero for good.
std::uint64_t noiseState = kNoiseStart;

double frand() {
  std::uint64_t& s = noiseState;
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  // Keeps the top 53 bits and divides by 2^53, which fills a double's precision exactly. The
  // result lies in [0, 1) and cannot reach 1.
  return static_cast<double>(s >> 11) * (1.0 / 9007199254740992.0);
}

// a * u - a * v with the draws in a fixed order.
double fspread(double a) {
  // Two named locals, because C++ does not fix which operand of a subtraction is evaluated first.
  // The result lies strictly between -a and a for a positive `a`, and values near 0 are the
  // likeliest.
  const double u = frand();
  const double v = frand();
  return a * u - a * v;
}

// The title animation plays through the sound service of its own platform. Platforms
// register their clips and then their sounds, so each library's slot is bound by the next
// sound registration; a library whose sounds never come keeps an empty slot and stays quiet.
using SoundSlot = std::shared_ptr<plat::SoundService*>;
// The list is created on the first call, so a registration that runs early still finds it
// constructed.
std::vector<SoundSlot>& unboundSlots() {
  static std::vector<SoundSlot> v;
  return v;
}

void fillCircle(Clip& c, double x, double y, double r, std::uint32_t rgb, double a) {
  // Fades can run their radius or opacity down to zero or below and simply stop drawing, so
  // callers need no test of their own.
  if (r <= 0 || a <= 0) return;
  auto& g = c.graphics();
  g.lineStyle(0);
  g.beginFill(rgb, std::min(a, 1.0));
  g.drawCircle(x, y, r);
  g.endFill();
}

void ring(Clip& c, double x, double y, double r, double width, std::uint32_t rgb, double a) {
  if (r <= 0 || a <= 0 || width <= 0) return;
  auto& g = c.graphics();
  g.lineStyle(width, rgb, std::min(a, 1.0));
  g.drawCircle(x, y, r);
  // Puts the line style back to none, so that a shape drawn next on the same graphics does not get
  // this ring's outline.
  g.lineStyle(0);
}

double clamp01(double v) { return std::max(0.0, std::min(1.0, v)); }

// Frame callbacks find these children again by name and hold no pointer to them, so a name used
// here must match the one looked up later. Children made earlier are passed to addChild earlier.
ClipPtr named(const std::string& name, Clip& parent) {
  auto c = Clip::make();
  c->name = name;
  parent.addChild(c);
  return c;
}

// Stops on its last frame: one-shot animations must not loop back to their start.
void stopAtEnd(Clip& c) {
  // A raw pointer on purpose: the script is stored in the clip itself, and a shared pointer there
  // would keep the clip alive forever. totalFrames() is read while building, so the frame count
  // has to be set before the builder runs.
  Clip* self = &c;
  c.addFrameScript(c.totalFrames(), [self] { self->stop(); });
}

// Frame script that removes the listed children and stops the clip (the clip itself stays
// until its owner removes it).
void removeAt(Clip& c, int frame, std::vector<std::string> names) {
  Clip* self = &c;
  // Names are looked up when the frame is reached, and one that is already gone is skipped. The
  // drawing callbacks of these clips test their lookups for null, so they can still run after the
  // children are removed.
  c.addFrameScript(frame, [self, names] {
    for (const auto& n : names)
      if (auto ch = self->getChildByName(n)) self->removeChild(ch);
    self->stop();
  });
}

// ---------------------------------------------------------------------------------------
// Sparks, trails, explosions

std::uint32_t sparkColour(int frame) {
  switch (frame) {
    case 1: return style::kBulletCore;
    case 2: return style::kEnemyTrim;
    case 3: return style::kGold;
    case 4: return style::kTension;
    case 5: return 0xE070FF;
    case 6: return style::kPlayerGlow;  // shield
    default: return 0xFFFFFF;
  }
}

// The streak starts at the origin and points along +x, with its bright head at x = 18. buildSpark1
// relies on this when it moves and shortens the streak along x.
void drawSparkStreak(plat::Graphics& g, int f) {
  g.clear();
  std::uint32_t col = sparkColour(f);
  g.lineStyle(4, col, 0.55);
  g.moveTo(0, 0);
  g.lineTo(18, 0);
  g.lineStyle(1.5, 0xFFFFFF, 0.95);
  g.moveTo(7, 0);
  g.lineTo(18, 0);
  g.lineStyle(0);
  g.beginFill(0xFFFFFF, 1);
  g.drawCircle(18, 0, 2);
  g.endFill();
}

void buildSpark1(Clip& c) {
  auto spk = named("spk", c);
  spk->setTotalFrames(7);
  // The seven frames are colours rather than an animation, so the child stands still until a frame
  // is picked for it.
  spk->stop();
  spk->onFrameChanged = [](Clip& s, int f) {
    // Sparks come by the hundred: each colour's streak is drawn once and shared.
    static std::array<std::unique_ptr<plat::Graphics>, 8> streaks;
    // Valid frames index the array directly, leaving slot 0 unused. A frame outside 1 to 7 must
    // not reach the array, so it is drawn straight into the clip in the default white.
    if (f < 1 || f > 7) {
      drawSparkStreak(s.graphics(), f);
      return;
    }
    auto& art = streaks[static_cast<std::size_t>(f)];
    if (!art) {
      art = std::make_unique<plat::Graphics>();
      drawSparkStreak(*art, f);
    }
    s.graphics() = *art;
  };
  // The child already stands on frame 1 when the callback is attached, so the callback is run by
  // hand to draw that first colour.
  spk->onFrameChanged(*spk, 1);
  c.onFrameChanged = [](Clip& self, int f) {
    Clip* s = self.childNamed("spk");
    if (!s) return;
    // Runs from 0 on frame 1 to 1 on frame 20. The square root makes the streak shoot out and then
    // slow down: x is about 14 on frame 5 and 26 at the end. The factor 1.1 brings the opacity to
    // zero by frame 19, just before the clip stops.
    double u = (f - 1) / 19.0;
    s->x = 4 + 22 * std::sqrt(u);
    s->scaleX = 1.2 - 0.8 * u;
    s->alpha = clamp01(1.0 - u * 1.1);
  };
  stopAtEnd(c);
}

// Smoke puffs left behind by rockets; `core` is the hot colour, `smoke` what it cools to.
void buildTrail(Clip& c, std::uint32_t core, std::uint32_t smoke) {
  c.onFrameChanged = [core, smoke](Clip& self, int f) {
    auto& g = self.graphics();
    g.clear();
    double u = (f - 1) / 35.0;
    double r = 4 + 10 * u;
    fillCircle(self, 0, 0, r, smoke, 0.4 * (1 - u));
    // The hot core is gone once u reaches 0.4. With 36 frames that is frame 15, where u = 14/35,
    // and from there only the smoke goes on growing and thinning.
    if (u < 0.4) fillCircle(self, 0, 0, r * 0.55, core, 0.8 * (1 - u / 0.4));
  };
  stopAtEnd(c);
}

void buildExplosion(Clip& c) {
  c.onFrameChanged = [](Clip& self, int f) {
    auto& g = self.graphics();
    g.clear();
    double u = (f - 1) / 11.0;
    // The radius grows from 10 to 34, quickly at first. The circles are drawn from largest to
    // smallest, so a smaller one is not covered by a larger. On frame 12 u is 1, which takes the
    // opacity or the radius of each layer to zero, so the stopped clip shows nothing.
    double r = 10 + 24 * std::sqrt(u);
    // hot layers stay bright most of the way and go out fast at the end
    fillCircle(self, 0, 0, r * 1.1, style::kEnemyDark, 0.45 * (1 - u));
    fillCircle(self, 0, 0, r * 0.9, style::kTension, 0.9 * (1 - u * u));
    fillCircle(self, 0, 0, r * 0.65, style::kEnemyTrim, 1 - u * u);
    fillCircle(self, 0, 0, r * 0.42 * (1 - 0.6 * u), 0xFFE890, 1 - u);
    fillCircle(self, 0, 0, r * 0.2 * (1 - u), 0xFFFFFF, 1);
    // The spokes fade faster than the fire: 1 - 1.3u drops below zero on frame 10, two frames
    // before the end.
    g.lineStyle(2, style::kGold, clamp01(1 - u * 1.3));
    for (int k = 0; k < 8; ++k) {
      double a = k * kPi / 4 + 0.3;
      double r0 = r * 0.95, r1 = r * 1.3;
      g.moveTo(r0 * std::cos(a), r0 * std::sin(a));
      g.lineTo(r1 * std::cos(a), r1 * std::sin(a));
    }
    g.lineStyle(0);
  };
  stopAtEnd(c);
}

void buildBossDeath(Clip& c) {
  auto bob = named("bob", c);
  c.onFrameChanged = [](Clip& self, int f) {
    Clip* b = self.childNamed("bob");
    if (!b) return;
    auto& g = b->graphics();
    g.clear();
    // The burst is over on frame 35, but the child is removed on frame 45. The cap holds u at 1 in
    // between, where the opacities are zero and the helpers draw nothing.
    double u = std::min(1.0, (f - 1) / 34.0);
    double r = 20 + 90 * std::sqrt(u);
    fillCircle(*b, 0, 0, r * 1.1, style::kEnemyDark, 0.4 * (1 - u));
    fillCircle(*b, 0, 0, r * 0.8, style::kTension, 0.7 * (1 - u));
    fillCircle(*b, 0, 0, r * 0.5, style::kGold, 0.9 * (1 - u));
    fillCircle(*b, 0, 0, r * 0.3 * (1 - u), 0xFFFFFF, 1);
    ring(*b, 0, 0, r * 1.3, 4 * (1 - u) + 1, 0xFFE6A0, 0.8 * (1 - u));
    ring(*b, 0, 0, r * 0.7 + 40 * u, 2, style::kEnemyTrim, 0.6 * (1 - u));
  };
  removeAt(c, 45, {"bob"});
}

void buildCoreDeath(Clip& c) {
  named("bob", c);
  c.onFrameChanged = [](Clip& self, int f) {
    Clip* b = self.childNamed("bob");
    if (!b) return;
    auto& g = b->graphics();
    g.clear();
    double u = (f - 1) / 19.0;
    double r = 10 + 70 * std::sqrt(u);
    fillCircle(*b, 0, 0, r, 0x00CC66, 0.25 * (1 - u));
    ring(*b, 0, 0, r, 3 * (1 - u) + 1, 0x66FFAA, 0.9 * (1 - u));
    ring(*b, 0, 0, r * 0.6, 2, 0xCCFFDD, 0.7 * (1 - u));
  };
  removeAt(c, 20, {"bob"});
}

void buildTeleport(Clip& c) {
  named("cir", c);
  named("flash", c);
  c.onFrameChanged = [](Clip& self, int f) {
    double u = (f - 1) / 29.0;
    if (Clip* cir = self.childNamed("cir")) {
      cir->graphics().clear();
      // The rings close in on the arrival point, the outer one from radius 46 to 6, unlike the
      // other bursts, which spread outward.
      double r = 40 * (1 - u) + 6;
      ring(*cir, 0, 0, r, 2.5, style::kEnemyTrim, clamp01(0.2 + u * 2) * (1 - u));
      ring(*cir, 0, 0, r * 0.6, 1.5, style::kGold, 0.6 * (1 - u));
    }
    if (Clip* fl = self.childNamed("flash")) {
      fl->graphics().clear();
      // The flash waits for the second half. On frame 16 u is 15/29, so it appears at about 0.96
      // opacity, and it has faded out by frame 28.
      double a = u < 0.5 ? 0.0 : clamp01(1 - (u - 0.5) * 2.5);
      fillCircle(*fl, 0, 0, 22 * (1 - u) + 10, 0xFFF0D0, a);
    }
  };
  removeAt(c, 30, {"flash", "cir"});
}

void buildPlayerHit(Clip& c) {
  named("cir", c);
  c.onFrameChanged = [](Clip& self, int f) {
    Clip* cir = self.childNamed("cir");
    if (!cir) return;
    cir->graphics().clear();
    double u = (f - 1) / 14.0;
    fillCircle(*cir, 0, 0, 10 + 10 * u, 0xFF3B6B, 0.35 * (1 - u));
    ring(*cir, 0, 0, 12 + 26 * u, 3 * (1 - u) + 0.5, 0xFFFFFF, 0.9 * (1 - u));
  };
  removeAt(c, 15, {"cir"});
}

void buildReflectHit(Clip& c) {
  named("bob", c);
  c.onFrameChanged = [](Clip& self, int f) {
    Clip* b = self.childNamed("bob");
    if (!b) return;
    auto& g = b->graphics();
    g.clear();
    double u = (f - 1) / 11.0;
    double r = 6 + 14 * u;
    g.lineStyle(2, 0xFFF4C0, clamp01(1 - u));
    for (int k = 0; k < 6; ++k) {
      double a = k * kPi / 3;
      g.moveTo(r * 0.4 * std::cos(a), r * 0.4 * std::sin(a));
      g.lineTo(r * std::cos(a), r * std::sin(a));
    }
    g.lineStyle(0);
    fillCircle(*b, 0, 0, 5 * (1 - u), 0xFFFFFF, 1);
  };
  removeAt(c, 12, {"bob"});
}

// Floating text: drifts upward and fades out over its 50 frames.
void buildCoinText(Clip& c) {
  auto spk = named("spk", c);
  plat::TextFormat fmt;
  fmt.size = 15;
  fmt.bold = true;
  fmt.align = plat::TextAlign::Center;
  fmt.rgb = style::kGold;
  auto t = Clip::makeText("displayText", 140, 22, fmt, "");
  // Half of the 140 by 22 text box, so the text is centred on the child's origin.
  t->x = -70;
  t->y = -11;
  spk->addChild(t);
  c.onFrameChanged = [](Clip& self, int f) {
    Clip* s = self.childNamed("spk");
    if (!s) return;
    s->y = -1.0 * (f - 1);
    // Fully opaque through frame 35, then faded over 15 frames: frame 42 gives 1 - 7/15, about
    // 0.53, and frame 50 gives 0. The rise is one unit per frame, 49 in all.
    s->alpha = f < 35 ? 1.0 : clamp01(1 - (f - 35) / 15.0);
  };
  removeAt(c, 50, {"spk"});
}

// ---------------------------------------------------------------------------------------
// Boss warning and the ship-2 strike

void buildWarning(Clip& c) {
  auto band = named("band", c);
  plat::TextFormat fmt;
  fmt.size = 34;
  fmt.bold = true;
  fmt.align = plat::TextAlign::Center;
  fmt.rgb = 0xFFE0D0;
  auto t = Clip::makeText("warnText", 500, 44, fmt, "WARNING");
  // Half the text box height, which centres the word on the band. The x position is left alone,
  // since both the box and the band run from 0 to 500.
  t->y = -22;
  c.addChild(t);
  c.onFrameChanged = [](Clip& self, int f) {
    Clip* b = self.childNamed("band");
    Clip* t = self.childNamed("warnText");
    if (!b || !t) return;
    // The band opens over frames 1 to 10, stays fully open through frame 100 and closes to zero on
    // frame 110, where the clip removes itself. Frame 5 gives 0.5 and frame 105 gives 0.5 again.
    double open = f < 10 ? f / 10.0 : f > 100 ? clamp01((110 - f) / 10.0) : 1.0;
    auto& g = b->graphics();
    g.clear();
    double h = 70 * open;
    g.beginFill(style::kEnemyDark, 0.75);
    g.drawRect(0, -h / 2, 500, h);
    g.endFill();
    g.lineStyle(3, style::kTension, 0.9 * open);
    g.moveTo(0, -h / 2);
    g.lineTo(500, -h / 2);
    g.moveTo(0, h / 2);
    g.lineTo(500, h / 2);
    g.lineStyle(0);
    // hazard chevrons sliding along the band
    double shift = std::fmod(f * 3.0, 40.0);
    g.beginFill(style::kEnemyHull, 0.5 * open);
    // Starting one spacing to the left and running past 500 keeps both edges covered at any shift.
    // When the shift wraps from near 40 back to near 0, the row falls on the same 40-unit pattern,
    // so no jump shows.
    for (double x = -40 + shift; x < 540; x += 40) {
      g.moveTo(x, -h / 2 + 4);
      g.lineTo(x + 14, -h / 2 + 4);
      g.lineTo(x + 4, 0);
      g.lineTo(x - 10, 0);
    }
    g.endFill();
    // Integer division makes blocks of six frames: 1 to 5 are bright, 6 to 11 dim, 12 to 17 bright
    // again. `open` fades the word together with the band.
    t->alpha = open * ((f / 6) % 2 == 0 ? 1.0 : 0.35);
  };
  Clip* self = &c;
  c.addFrameScript(110, [self] {
    self->stop();
    // Leaving the parent may drop the last reference to the clip, which owns the script now
    // running. `keep` holds it until the script is done.
    auto keep = self->shared_from_this();
    self->removeFromParent();
  });
}

void drawAllyShip(Clip& s) {
  auto& g = s.graphics();
  fillCircle(s, 0, 12, 4, style::kPlayerGlow, 0.5);  // exhaust
  fillCircle(s, 0, 12, 2, 0xFFFFFF, 0.9);
  g.lineStyle(1.5, style::kPlayerTrim, 1);
  g.beginFill(style::kPlayerHull, 1);
  g.moveTo(0, -14);
  g.lineTo(10, 10);
  g.lineTo(0, 5);
  g.lineTo(-10, 10);
  g.lineTo(0, -14);
  g.endFill();
  g.lineStyle(0);
  fillCircle(s, 0, -3, 2.5, style::kPlayerGlow, 1);
}

// The allies stand where the game launches their shots, noses on the muzzle line, and each
// pair turns to the angle the strike gives its shots (the props `allyA` for the left pair,
// `allyB` for the right, in degrees, and `allyVolley` on a tick that fires). The strike also
// writes the working tick it stands at (`strikeTick`); the clip's frame runs two ahead of it
// and is held there, so a pause's countdown, which plays the clip while the strike waits,
// cannot carry the picture ahead of the shots. A clip on its own runs by its frames.
constexpr std::array<double, 4> kAllyMuzzleX = {166, 207, 290, 331};
constexpr double kAllyMuzzleY = 555, kAllyScale = 1.3;
// With a lead of 2, frame 12 shows tick 10, where the allies are 160 * (1 - 12/20) = 64 below
// their line. They arrive at tick 18, hold through tick 122 and then leave by 9 per tick, so tick
// 132 puts them 90 above it.
constexpr int kAllyFrameLead = 2, kAllyFirstTick = 20, kAllyLastTick = 119;

void buildAlliesBomb(Clip& c) {
  auto bg = named("bg", c);
  auto ally = named("ally", c);
  for (int k = 0; k < 4; ++k) {
    // Each ally turns about its nose, which stays on its muzzle.
    auto s = Clip::make();
    s->name = "a" + std::to_string(k + 1);
    s->x = kAllyMuzzleX[k];
    s->y = kAllyMuzzleY;
    auto hull = named("hull", *s);
    drawAllyShip(*hull);
    hull->scaleX = hull->scaleY = kAllyScale;
    // The nose is drawn at y = -14, so shifting the scaled hull down by 14 * 1.3 = 18.2 puts it on
    // the origin of the outer clip. Change the outline or the scale and this has to follow, or the
    // ship no longer turns about its nose.
    hull->y = 14 * kAllyScale;
    auto flash = named("flash", *s);
    fillCircle(*flash, 0, -1, 6, style::kPlayerGlow, 0.6);
    fillCircle(*flash, 0, -1, 3, 0xFFFFFF, 1);
    flash->visible = false;
    ally->addChild(s);
  }
  c.onFrameChanged = [](Clip& self, int f) {
    const auto played = self.props.find("strikeTick");
    const int tick = played != self.props.end() ? static_cast<int>(played->second) : f - kAllyFrameLead;
    // With `strikeTick` at 30, frame 33 is sent back to 32, where this test no longer holds, so
    // the jump does not repeat. Without the prop the tick is f - 2 and the test is never true.
    if (f > tick + kAllyFrameLead) {
      self.gotoAndPlay(tick + kAllyFrameLead);
      return;
    }
    if (auto b = self.getChildByName("bg")) {
      auto& g = b->graphics();
      g.clear();
      // The backdrop fades by the clip's frame and not by the tick: in over the first 20 frames,
      // out after frame 170, half way at 181 and gone at 192.
      double a = f < 20 ? f / 20.0 : f > 170 ? clamp01((192 - f) / 22.0) : 1.0;
      g.beginFill(0x0A1A3A, 0.35 * a);
      g.drawRect(0, 0, 500, 600);
      g.endFill();
    }
    auto al = self.getChildByName("ally");
    if (!al) return;
    // Up from below the field, hold the line while firing, then away off the top.
    al->y = tick < kAllyFirstTick ? 160 * (1 - clamp01((tick + kAllyFrameLead) / double(kAllyFirstTick)))
                                  : tick <= kAllyLastTick + 3 ? 0 : -(tick - kAllyLastTick - 3) * 9.0;
    const double angleA = self.prop("allyA", 90), angleB = self.prop("allyB", 90);
    const bool volley = self.prop("allyVolley") != 0;
    // The pairs are told apart by child order: the first two added are the left pair. Another
    // child put among the ships in `ally` would upset that.
    for (int k = 0; k < al->numChildren(); ++k) {
      const auto& s = al->childAt(k);
      const double angle = k < 2 ? angleA : angleB;
      // An angle of 90 leaves the ship as drawn, nose up, and an angle of 60 turns it by 30. After
      // the last firing tick the ships straighten for their exit.
      s->setRotation(tick <= kAllyLastTick ? 90 - angle : 0);
      if (auto fl = s->getChildByName("flash")) fl->visible = volley;
    }
  };
  removeAt(c, 192, {"ally", "bg"});
}

// ---------------------------------------------------------------------------------------
// Jagged strokes

// Draws one burst: strokes from the start point until each leaves its reach, until the
// count passes the limit. A reach of 0 or less draws nothing.
}  // namespace

// `reach` is measured from the graphics origin and not from the start point, so a run that starts
// off-centre still ends on a circle around the origin. The callables are invoked in a set order,
// and since they may draw random numbers, reordering the calls changes the picture.
void assets::drawBurst(plat::Graphics& g, const StrokeRun& p) {
  double heading = 0, cx = p.startX, cy = p.startY, reach = p.reach();
  int count = 0, steps = 0;
  // Written as a negation so that a reach that is not a number also draws nothing.
  if (!(reach > 0)) return;
  std::vector<assets::StrokeStyle> st = p.styles(0);
  while (true) {
    // The heading wanders by a random turn at each step and is not reset between strokes, so a new
    // stroke sets off roughly where the last one was pointing.
    heading += fspread(p.turn);
    double len = p.stepLength();
    double nx = cx + len * std::cos(heading), ny = cy + len * std::sin(heading);
    for (const auto& s : st) {
      if (s.width <= 0 || s.alpha <= 0) continue;
      g.lineStyle(s.width, s.rgb, std::min(1.0, s.alpha));
      // Each style draws the same segment again, in list order, so a wide faint glow belongs
      // before its thin bright core.
      g.moveTo(cx, cy);
      g.lineTo(nx, ny);
    }
    cx = nx;
    cy = ny;
    ++steps;
    // With a fresh reach at each step, a stroke ends as soon as a random radius falls at or inside
    // its distance, which gives uneven lengths.
    if (p.reachEachStep) reach = p.reach();
    // The step cap guarantees an end for strokes that keep curling near the origin and never get
    // out of reach.
    bool out = std::hypot(nx, ny) >= reach || (p.endsAt && p.endsAt(nx, ny)) || steps >= assets::kMaxStrokeSteps;
    if (!out) continue;
    if (p.strokeEnd) p.strokeEnd(g, nx, ny);
    cx = p.startX;
    cy = p.startY;
    steps = 0;
    ++count;
    // The count is raised before the test, so a run draws limit + 1 strokes: a limit of 0 gives
    // one, a limit of 1 gives two.
    if (count > p.limit) return;
    if (!p.reachEachStep) reach = p.reach();
    if (!(reach > 0)) return;
    st = p.styles(count);
  }
}

namespace {
using assets::StrokeRun;
using assets::drawBurst;

std::function<std::vector<assets::StrokeStyle>(int)> fixedStyle(double w, unsigned rgb, double a) {
  return [=](int) { return std::vector<assets::StrokeStyle>{{w, rgb, a}}; };
}

void everyFrame(Clip& c, std::function<void(Clip&)> run) {
  Clip* self = &c;
  c.onEnterFrame([self, run] { run(*self); });
}

// A fresh burst every frame in place of the last one.
void burstEveryFrame(Clip& c, StrokeRun run) {
  everyFrame(c, [run = std::move(run)](Clip& self) {
    // Without the clear, the strokes of earlier frames would pile up. The settings in `run` stay
    // the same; the random draws inside its callables make the bursts differ.
    self.graphics().clear();
    drawBurst(self.graphics(), run);
  });
}

void buildCoreElectric(Clip& c) {
  // Fields not set here keep the defaults of StrokeRun. Steps are 3 to 8 long and the reach lies
  // between 15 and 60.
  StrokeRun p;
  p.stepLength = [] { return frand() * 5 + 3; };
  p.reach = [] { return frand() * 45 + 15; };
  p.styles = fixedStyle(2, 0x00CC66, 0.4);
  burstEveryFrame(c, std::move(p));
}

void buildSpawnElectric(Clip& c) {
  StrokeRun p;
  p.stepLength = [] { return frand() * 5 + 3; };
  p.reach = [] { return frand() * 20 + 20; };
  p.styles = fixedStyle(1, 0x0066FF, 0.3);
  burstEveryFrame(c, std::move(p));
}

void buildPlasmaBall(Clip& c) {
  StrokeRun p;
  p.stepLength = [] { return frand() * 2 + 1; };
  p.reach = [] { return frand() * 10 + 20; };
  p.limit = 1;
  p.styles = fixedStyle(1, 0x0066CC, 0.4);
  // Marks the tip of each finished stroke with a tiny bright dash, drawn over the faint line.
  p.strokeEnd = [](plat::Graphics& g, double x, double y) {
    g.lineStyle(2, 0xCCFFFF, 1);
    g.moveTo(x + 1, y + 1);
    g.lineTo(x, y);
  };
  burstEveryFrame(c, std::move(p));
}

// Pulsing dark tendrils with a flash child; the pulse follows its run count.
void buildPlasmaBall2(Clip& c) {
  auto flsh = named("flsh", c);
  flsh->setTotalFrames(8);
  flsh->stop();
  flsh->onFrameChanged = [](Clip& s, int f) {
    s.graphics().clear();
    // Frame 1 is the blank idle state. Frames 2 to 8 grow the flash from radius 8 to 22 while it
    // fades, and the script on frame 8 returns it to idle.
    if (f == 1) return;
    double u = (f - 2) / 6.0;
    fillCircle(s, -10, -10, 8 + 14 * u, 0xCCFFFF, 0.6 * (1 - u));
  };
  flsh->addFrameScript(8, [s = flsh.get()] { s->gotoAndStop(1); });
  struct Pulse { int endOn = 0; int delayOn = 50; bool falling = false; int gap = 0; };
  // The state lives as long as the frame closure and belongs to this one clip, so two balls on
  // screen pulse independently.
  auto st = std::make_shared<Pulse>();
  everyFrame(c, [st](Clip& self) {
    Pulse& p = *st;
    ++p.endOn;
    // For the first 119 runs `delayOn` is a sawtooth: it climbs from 50 to 90 in 40 runs, and the
    // next run drops it back to 50. From run 120 on it stays at 25, which shrinks the ball.
    if (p.endOn < 120) {
      if (p.falling) { p.delayOn = 50; p.falling = false; }
      else if (p.delayOn < 90) ++p.delayOn;
      if (p.delayOn >= 90) p.falling = true;
    } else {
      p.delayOn = 25;
    }
    self.graphics().clear();
    ++p.gap;
    // The clear above happens on each run, but a burst is drawn only when the gap beats a
    // threshold redrawn between 2 and 7. Bursts therefore last one frame and come 3 to 7 runs
    // apart.
    if (p.gap <= frand() * 5 + 2) return;
    p.gap = 0;
    // The flash accompanies bursts only in runs 32 to 148, and one still playing is left to
    // finish.
    if (p.endOn > 31 && p.endOn < 149)
      if (auto f = self.getChildByName("flsh"); f && f->currentFrame() == 1) f->gotoAndPlay(2);
    StrokeRun r;
    const double d = p.delayOn;
    r.stepLength = [d] { return frand() * 5 + d * 0.1; };
    r.reach = [d] { return 2 * d; };
    r.reachEachStep = false;
    // Gives one to seven strokes. The opacity below falls by 0.05 per stroke from 0.2, so from the
    // fifth stroke on nothing is drawn, though those strokes still use up random numbers.
    r.limit = static_cast<int>(std::ceil(frand() * 6));
    r.startX = -10;
    r.startY = -10;
    // fades with each stroke; never below fully transparent
    r.styles = [](int drawn) { return std::vector<assets::StrokeStyle>{{1, 0x000000, std::max(0.0, 0.2 - 0.05 * drawn)}}; };
    drawBurst(self.graphics(), r);
  });
}

// Reads a number the host handed over, on the clip or on the nearest ancestor carrying it.
double hostNumber(const Clip& c, const std::string& key) {
  // The clip's own value wins over its ancestors' values. A missing key gives 0, so callers cannot
  // tell it from a stored 0.
  for (const Clip* p = &c; p; p = p->parent())
    if (auto it = p->props.find(key); it != p->props.end()) return it->second;
  return 0;
}

// The electric wingman's arc: takes its reach and strokes when first shown, draws on the
// next frame, and removes itself on the one after.
void buildElectric(Clip& c) {
  struct Arc { int runs = 0; double reach = 0; int count = 0; };
  auto st = std::make_shared<Arc>();
  everyFrame(c, [st](Clip& self) {
    Arc& a = *st;
    ++a.runs;
    // Read on the first run and not in the builder, because values held by an ancestor can be
    // found only once the clip has a parent.
    if (a.runs == 1) {
      a.reach = hostNumber(self, "wingDist");
      a.count = static_cast<int>(hostNumber(self, "wingCount"));
      return;
    }
    if (a.runs == 2) {
      auto& g = self.graphics();
      g.clear();
      // Nothing to draw, but the run has been counted, so the next one still removes the clip.
      if (a.reach <= 0) return;
      StrokeRun p;
      const double reach = a.reach;
      p.turn = 0.7;
      // Steps are a tenth of the reach, so the jaggedness scales with the distance and a stroke
      // needs at least ten steps to get there.
      p.stepLength = [reach] { return reach * 0.1; };
      p.reach = [reach] { return reach; };
      p.limit = std::max(0, a.count);
      // Ends strokes that turn back behind the start or stray more than 60 sideways, which keeps
      // the arc a forward band.
      p.endsAt = [](double x, double y) { return x < 0 || y < -60 || y > 60; };
      p.styles = [](int) {
        return std::vector<assets::StrokeStyle>{{6, 0x78BAE8, 0.2}, {1, 0x5FD1FC, 0.6}};
      };
      drawBurst(g, p);
      g.lineStyle(3, 0x5FD1FC, 0.2);
      g.moveTo(0, 0);
      // Two mirrored curves frame the strokes. A control point at 50 bows the curve by 25 at its
      // middle, and both end 20 short of the reach.
      g.curveTo(reach * 0.5, 50, reach - 20, 0);
      g.moveTo(0, 0);
      g.curveTo(reach * 0.5, -50, reach - 20, 0);
      g.lineStyle(0);
      return;
    }
    // Holds the clip while it detaches, since its parent may own the last reference.
    auto keep = self.shared_from_this();
    self.clearEnterFrame();
    self.removeFromParent();
  });
}

// ---------------------------------------------------------------------------------------
// Particle streams

void buildParticle(Clip& c, std::uint32_t core, std::uint32_t glow, double len) {
  auto& g = c.graphics();
  // The particle lies along y and is centred on its origin; buildStream counts on that when it
  // turns it to point at the centre.
  g.lineStyle(4, glow, 0.5);
  g.moveTo(0, -len / 2);
  g.lineTo(0, len / 2);
  g.lineStyle(1.5, core, 1);
  g.moveTo(0, -len / 2);
  g.lineTo(0, len / 2);
  g.lineStyle(0);
}

// What differs between streams. Both callables get the number of frames the stream has run,
// starting at 1, so a stream can change over time.
struct StreamKind {
  std::string particle;
  double speedGain, alphaGain;
  std::function<int(int run)> spawnCount;
  std::function<double(int run)> startDistance;
};

void buildStream(Clip& c, StreamKind kind) {
  struct P { ClipPtr clip; double t, d, speed, alpha, travelled, x, y; };
  struct S { int run = 0; std::vector<P> parts; std::vector<size_t> gone; };
  auto st = std::make_shared<S>();
  st->parts.reserve(64);
  everyFrame(c, [st, kind](Clip& self) {
    S& s = *st;
    ++s.run;
    for (int k = kind.spawnCount(s.run); k > 0; --k) {
      P p;
      // The angle in radians, between -6 and 6, so nearly a full turn either way, with directions
      // near 0 the likeliest.
      p.t = fspread(6);
      p.d = kind.startDistance(s.run);
      p.x = p.d * std::cos(p.t);
      p.y = p.d * std::sin(p.t);
      p.speed = frand() * 2 + 2;
      p.alpha = 0.06;
      p.travelled = 0;
      p.clip = assets::effectClip(kind.particle);
      p.clip->x = p.x;
      p.clip->y = p.y;
      // The art points along y, so 90 degrees come off the angle to lay it along its path to the
      // centre.
      p.clip->setRotation(p.t * 180 / kPi - 90);
      p.clip->alpha = p.alpha;
      self.addChild(p.clip);
      s.parts.push_back(std::move(p));
    }
    s.gone.clear();
    for (size_t i = 0; i < s.parts.size(); ++i) {
      P& p = s.parts[i];
      p.x -= p.speed * std::cos(p.t);
      p.y -= p.speed * std::sin(p.t);
      p.speed += kind.speedGain;
      p.alpha += kind.alphaGain;
      // Adds the already raised speed, while the move above used the old one, so `travelled` runs
      // ahead of the real path. With d = 40, speed 2 and gain 1, the seventh step reaches 42 and
      // retires the particle after 35, so it is not shown beyond the centre.
      p.travelled += p.speed;
      if (p.travelled >= p.d) {
        s.gone.push_back(i);
      } else {
        p.clip->x = p.x;
        p.clip->y = p.y;
        p.clip->alpha = std::min(1.0, p.alpha);
      }
    }
    // The indices are ascending, and each erase moves later entries down by one. If 1 and 4 are
    // gone, the second erase happens at 3. Erasing in the loop above would shift entries still to
    // be visited.
    size_t off = 0;
    for (size_t i : s.gone) {
      size_t at = i - off++;
      self.removeChild(s.parts[at].clip);
      s.parts.erase(s.parts.begin() + static_cast<std::ptrdiff_t>(at));
    }
  });
}

// ---------------------------------------------------------------------------------------
// Title animation: the two words fly in and meet in a flash with the explosion sound.

void buildTitle(Clip& c, const SoundSlot& sound) {
  plat::TextFormat fmt;
  fmt.size = 44;
  fmt.bold = true;
  fmt.align = plat::TextAlign::Right;
  fmt.rgb = style::kAccent;
  auto glow = named("glow", c);
  auto flash = named("flash", c);  // under the words, so they stand out of the burst
  auto left = Clip::makeText("lumen", 220, 56, fmt, "LUMEN");
  auto f2 = fmt;
  f2.align = plat::TextAlign::Left;
  f2.rgb = style::kPlayerHull;
  auto right = Clip::makeText("drift", 220, 56, f2, "DRIFT");
  c.addChild(left);
  c.addChild(right);
  c.onFrameChanged = [](Clip& self, int f) {
    auto l = self.getChildByName("lumen"), r = self.getChildByName("drift");
    auto fl = self.getChildByName("flash"), gl = self.getChildByName("glow");
    if (!l || !r || !fl || !gl) return;
    double u = std::min(1.0, (f - 1) / 41.0);
    // Eases out: at u = 0.5 it is already 0.875, so the words have 50 of their 400 units left.
    // They meet on frame 42 with a gap of 16 between their boxes.
    double ease = 1 - (1 - u) * (1 - u) * (1 - u);
    l->x = -228 - 400 * (1 - ease);
    r->x = 8 + 400 * (1 - ease);
    l->y = r->y = -28;
    l->alpha = r->alpha = clamp01(u * 3);
    fl->graphics().clear();
    // The burst starts on the frame that plays the sound and fades over the 8 frames to 50. Moving
    // the meeting point means changing this 42, the one below, the 41 above and the script frame
    // together.
    if (f >= 42) {
      double v = (f - 42) / 8.0;
      fillCircle(*fl, 0, 0, 16 + 70 * v, 0xE0FBFF, 0.85 * (1 - v));
      ring(*fl, 0, 0, 30 + 150 * v, 3 * (1 - v) + 1, style::kPlayerGlow, 0.9 * (1 - v));
      auto& g = fl->graphics();
      g.lineStyle(2, 0xFFFFFF, 0.8 * (1 - v));
      for (int k = 0; k < 10; ++k) {
        double a = k * kPi / 5 + 0.2;
        g.moveTo((24 + 60 * v) * std::cos(a), (24 + 60 * v) * std::sin(a) * 0.6);
        g.lineTo((40 + 110 * v) * std::cos(a), (40 + 110 * v) * std::sin(a) * 0.6);
      }
      g.lineStyle(0);
    }
    gl->graphics().clear();
    if (f >= 42) {
      auto& g = gl->graphics();
      g.lineStyle(2, style::kPlayerTrim, 0.8);
      g.moveTo(-200, 34);
      g.lineTo(200, 34);
      g.lineStyle(0);
    }
  };
  Clip* self = &c;
  c.addFrameScript(42, [self, sound] {
    // silent while the player has sound effects off, like every other sound
    if (hostNumber(*self, "muteS") != 0) return;
    // The slot is read when the frame is reached and not when the clip is built, so a sound
    // service bound in between is still found. It holds null until then.
    if (plat::SoundService* snd = *sound) snd->play("s_Boom", 50, 1, 0.3);
  });
  c.addFrameScript(50, [self] { self->stop(); });
}

// ---------------------------------------------------------------------------------------

ClipClass cls(const std::string& name, int frames, bool playing, std::function<void(Clip&)> build) {
  ClipClass k;
  k.name = name;
  k.frames = frames;
  k.playing = playing;
  k.build = std::move(build);
  return k;
}

// The frame counts here must agree with the builders, which divide by fixed numbers and remove
// children on fixed frames: `spark_1` has 20 frames because buildSpark1 divides by 19.
std::vector<ClipClass> effectClasses(const SoundSlot& sound) {
  std::vector<ClipClass> v;
  v.push_back(cls("spark_1", 20, true, buildSpark1));
  v.push_back(cls("eRocketT", 36, true, [](Clip& c) { buildTrail(c, style::kEnemyTrim, 0x6A4A40); }));
  v.push_back(cls("bombRocketTrail", 36, true, [](Clip& c) { buildTrail(c, style::kPlayerGlow, 0x3A4A6A); }));
  v.push_back(cls("bombCometTrail", 36, true, [](Clip& c) { buildTrail(c, 0xFFFFFF, 0x4A7AA8); }));
  v.push_back(cls("teleportArrive", 30, true, buildTeleport));
  v.push_back(cls("playerHitFx", 15, true, buildPlayerHit));
  v.push_back(cls("reflectHit", 12, true, buildReflectHit));
  v.push_back(cls("coreDeath", 20, true, buildCoreDeath));
  v.push_back(cls("explode_1", 12, true, buildExplosion));
  v.push_back(cls("spark_2", 50, true, buildCoinText));
  v.push_back(cls("bossDeathFx", 45, true, buildBossDeath));
  v.push_back(cls("alliesBomb", 192, true, buildAlliesBomb));
  v.push_back(cls("warningClip", 110, true, buildWarning));
  // One stopped frame is enough for these stroke clips, as their motion comes from an enter-frame
  // handler and not from the timeline.
  v.push_back(cls("coreElectric_440", 1, false, buildCoreElectric));
  v.push_back(cls("spawnElectric_433", 1, false, buildSpawnElectric));
  v.push_back(cls("plasmaBall_245", 1, false, buildPlasmaBall));
  v.push_back(cls("plasmaBall2_55", 1, false, buildPlasmaBall2));
  v.push_back(cls("electric", 1, false, buildElectric));
  v.push_back(cls("laserParticle", 1, false, [](Clip& c) { buildParticle(c, 0xFFE0A0, style::kEnemyTrim, 8); }));
  v.push_back(cls("vortexParticle", 1, false, [](Clip& c) { buildParticle(c, 0xF0C0FF, 0xB040E0, 7); }));
  v.push_back(cls("blackHoleParticle", 1, false, [](Clip& c) { buildParticle(c, 0xE0D0FF, 0x6040C0, 5); }));
  v.push_back(cls("laserparticles_479", 1, false, [](Clip& c) {
    buildStream(c, {"laserParticle", 1, 0.05, [](int) { return 1; }, [](int) { return frand() * 40 + 40; }});
  }));
  v.push_back(cls("vortexparticles_475", 1, false, [](Clip& c) {
    buildStream(c, {"vortexParticle", 1, 0.05, [](int) { return 1; }, [](int) { return frand() * 40 + 40; }});
  }));
  v.push_back(cls("blackholeparticles_58", 1, false, [](Clip& c) {
    // Five particles per run for runs 37 to 129, 465 in all, after which the stream dries up. The
    // start distance grows with the run, so later particles come from farther out.
    buildStream(c, {"blackHoleParticle", 0.8, 0.01, [](int run) { return run >= 37 && run <= 129 ? 5 : 0; },
                    [](int run) { return frand() * 50 + run; }});
  }));
  v.push_back(cls("titleAnimationMain_302", 50, true, [sound](Clip& c) { buildTitle(c, sound); }));
  return v;
}

// Built on first use and kept for the rest of the program. Its sound slot is not put on the
// unbound list, so a title clip made from here stays silent.
plat::ClipLibrary& ownLibrary() {
  static plat::ClipLibrary lib = [] {
    plat::ClipLibrary l;
    for (auto& k : effectClasses(std::make_shared<plat::SoundService*>(nullptr))) l.add(std::move(k));
    return l;
  }();
  return lib;
}

void registerEffectClips(plat::ClipLibrary& lib) {
  auto slot = std::make_shared<plat::SoundService*>(nullptr);
  unboundSlots().push_back(slot);
  for (auto& k : effectClasses(slot)) lib.add(std::move(k));
}
LD_REGISTER_CLIPS(registerEffectClips);

void bindClipSound(plat::SoundService& snd) {
  // Fills the slots still waiting and then empties the list, so a later sound registration cannot
  // redirect libraries that are already bound. The service is held by plain pointer and must
  // outlive the clips that play through it.
  for (auto& slot : unboundSlots()) *slot = &snd;
  unboundSlots().clear();
}
LD_REGISTER_SOUNDS(bindClipSound);
}  // namespace

namespace assets {
plat::ClipPtr effectClip(const std::string& className) { return ownLibrary().create(className); }
// Returns to the start of the sequence, so the same drawing calls in the same order give the same
// pictures again.
void restartVisualNoise() { noiseState = kNoiseStart; }
}  // namespace assets
