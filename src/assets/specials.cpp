// The specials' art: the Shield bubble, the Slow Motion veil, the strikes of ships 1, 3, 4 and 5
// and the strike missile. All on the player's side, so cool blues, cyans and violets; each
// special has its own shape at a glance (a bubble, a framed veil, a column, a fan, a hole).
// Full-field clips sit at (0, 0) and draw in field coordinates (500 x 600).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>

#include "assets/effects.hpp"
#include "assets/registry.hpp"
#include "assets/style.hpp"
#include "platform/clip_library.hpp"

namespace {

using plat::Clip;
using plat::ClipPtr;
using plat::Graphics;

constexpr double kPi = 3.14159265358979323846;
constexpr double kFieldW = 500, kFieldH = 600;
constexpr double kHoleX = 250, kHoleY = 200;

double clamp01(double v) { return std::max(0.0, std::min(1.0, v)); }

void disc(Graphics& g, double x, double y, double r, std::uint32_t rgb, double a) {
  if (r <= 0 || a <= 0) return;
  g.lineStyle(0);
  g.beginFill(rgb, std::min(a, 1.0));
  g.drawCircle(x, y, r);
  g.endFill();
}

void ring(Graphics& g, double x, double y, double r, double w, std::uint32_t rgb, double a) {
  if (r <= 0 || a <= 0 || w <= 0) return;
  g.lineStyle(w, rgb, std::min(a, 1.0));
  g.drawCircle(x, y, r);
  g.lineStyle(0);
}

void arc(Graphics& g, double cx, double cy, double r, double from, double to, double w, std::uint32_t rgb, double a) {
  if (a <= 0) return;
  g.lineStyle(w, rgb, std::min(a, 1.0));
  const int steps = std::max(2, static_cast<int>(std::abs(to - from) / 0.15));
  g.moveTo(cx + r * std::cos(from), cy + r * std::sin(from));
  for (int i = 1; i <= steps; ++i) {
    const double t = from + (to - from) * i / steps;
    g.lineTo(cx + r * std::cos(t), cy + r * std::sin(t));
  }
  g.lineStyle(0);
}

void rect(Graphics& g, double x, double y, double w, double h, std::uint32_t rgb, double a) {
  if (a <= 0 || w <= 0 || h <= 0) return;
  g.lineStyle(0);
  g.beginFill(rgb, std::min(a, 1.0));
  g.drawRect(x, y, w, h);
  g.endFill();
}

ClipPtr named(const std::string& name, Clip& parent) {
  auto c = Clip::make();
  c->name = name;
  c->mouseEnabled = false;
  parent.addChild(c);
  return c;
}

// A "bg" child wiped and drawn again on every frame of the clip.
void redrawBgEachFrame(Clip& c, std::function<void(Graphics&, int)> draw) {
  named("bg", c);
  c.onFrameChanged = [draw = std::move(draw)](Clip& self, int f) {
    auto bg = self.getChildByName("bg");
    if (!bg) return;
    auto& g = bg->graphics();
    g.clear();
    draw(g, f);
  };
}

// Fades in over the first frames and out over the last, so full-field art never pops.
double envelope(int f, int total, int in, int out) {
  return clamp01(std::min(static_cast<double>(f) / in, static_cast<double>(total - f) / out));
}

// A frame of a border that glows inward from the field's edges.
void edgeGlow(Graphics& g, std::uint32_t rgb, double strength, double depth) {
  for (int i = 0; i < 6; ++i) {
    const double w = depth * (6 - i) / 6;
    const double a = strength * (0.05 + 0.05 * i);
    rect(g, 0, 0, kFieldW, w, rgb, a);
    rect(g, 0, kFieldH - w, kFieldW, w, rgb, a);
    rect(g, 0, w, w, kFieldH - 2 * w, rgb, a);
    rect(g, kFieldW - w, w, w, kFieldH - 2 * w, rgb, a);
  }
}

// ---------------------------------------------------------------------------------------
// Shield: a hexagon-ribbed bubble centred on the ship, breathing while it holds.

void buildShield(Clip& c) {
  c.onFrameChanged = [](Clip& self, int f) {
    auto& g = self.graphics();
    g.clear();
    const double ph = f * 2 * kPi / 40;
    const double r = 36 + 1.5 * std::sin(ph);
    disc(g, 0, 0, r + 6, style::kPlayerTrim, 0.10);
    disc(g, 0, 0, r, style::kPlayerGlow, 0.12);
    ring(g, 0, 0, r + 3, 5, style::kPlayerGlow, 0.18);
    ring(g, 0, 0, r, 2.2, style::kPlayerGlow, 0.85);
    // Six ribs turning slowly: they show the bubble is alive without hiding the ship.
    for (int k = 0; k < 6; ++k) {
      const double a = ph / 4 + k * kPi / 3;
      arc(g, 0, 0, r - 6, a, a + 0.55, 1.5, style::kPlayerHull, 0.55);
    }
    // Highlight on the upper left, like light on glass.
    arc(g, 0, 0, r - 3, kPi * 1.08, kPi * 1.42, 3, 0xFFFFFF, 0.6);
  };
}

// ---------------------------------------------------------------------------------------
// Slow Motion: a violet veil framing the field, slow ripples and a ticking clock rim; the
// middle of the field stays clear to play in.

void buildSlowGlow(Clip& c) {
  c.onFrameChanged = [](Clip& self, int f) {
    auto& g = self.graphics();
    g.clear();
    const double pulse = 0.8 + 0.2 * std::sin(f * 2 * kPi / 60);
    edgeGlow(g, 0x7A5CFF, pulse, 46);
    // Ripples from the centre, very faint: time itself thickening.
    for (int k = 0; k < 3; ++k) {
      const double u = std::fmod(f / 60.0 + k / 3.0, 1.0);
      ring(g, kFieldW / 2, kFieldH / 2, 60 + 320 * u, 3, 0xA890FF, 0.12 * (1 - u));
    }
    // Clock ticks round the frame, one lit at a time.
    const int lit = (f / 5) % 12;
    for (int k = 0; k < 12; ++k) {
      const double a = -kPi / 2 + k * kPi / 6;
      const double x = kFieldW / 2 + 232 * std::cos(a), y = kFieldH / 2 + 282 * std::sin(a);
      disc(g, x, y, k == lit ? 4 : 2.2, k == lit ? 0xE0D8FF : 0x9C88FF, k == lit ? 0.9 : 0.45);
    }
  };
}

// ---------------------------------------------------------------------------------------
// Ship 1: a column of light through the ship's nose, 100 wide like the band it burns. The
// band burns below the ship as well, so the column runs on from the top of the field to its
// bottom as one beam, its edges the same above and below. The clip sits 30 above the ship,
// which flies at most 600 low.

void buildBeamBomb(Clip& c) {
  c.onFrameChanged = [](Clip& self, int f) {
    auto& g = self.graphics();
    g.clear();
    const double flick = 0.5 + 0.5 * std::sin(f * 1.7);
    const double top = -720, bottom = 640, height = bottom - top;
    // The whole band, its edges marked.
    rect(g, -50, top, 100, height, style::kPlayerTrim, 0.16);
    rect(g, -51, top, 2, height, style::kPlayerGlow, 0.45);
    rect(g, 49, top, 2, height, style::kPlayerGlow, 0.45);
    // The column itself, its layers as wide below the nose as above; below it burns softer, so
    // the ship still shows through it.
    for (const auto& [y0, y1, k] : {std::tuple{top, 0.0, 1.0}, std::tuple{0.0, bottom, 0.55}}) {
      rect(g, -34 - 3 * flick, y0, 68 + 6 * flick, y1 - y0, style::kPlayerGlow, 0.22 * k);
      rect(g, -16 - 2 * flick, y0, 32 + 4 * flick, y1 - y0, 0x9FF8FF, 0.55 * k);
      rect(g, -5, y0, 10, y1 - y0, 0xFFFFFF, 0.9 * k);
    }
    // Rings climbing the column give it speed.
    constexpr int kRings = 11;
    for (int k = 0; k < kRings; ++k) {
      const double y = bottom - std::fmod(f * 24.0 + k * height / kRings, height);
      g.lineStyle(2, 0xDFFFFF, 0.5);
      g.drawEllipse(-30, y - 5, 60, 10);
    }
    g.lineStyle(0);
    // Muzzle flare at the nose.
    disc(g, 0, 0, 26 + 4 * flick, style::kPlayerGlow, 0.3);
    disc(g, 0, 0, 14 + 2 * flick, 0xCFFFFF, 0.7);
    disc(g, 0, 0, 6, 0xFFFFFF, 1);
  };
}

// ---------------------------------------------------------------------------------------
// Ship 3: launch rails glow along both sides of the field while the missiles go up.

void buildRocketsBomb(Clip& c) {
  redrawBgEachFrame(c, [](Graphics& g, int f) {
    const double env = envelope(f, 200, 15, 30);
    rect(g, 0, 0, kFieldW, kFieldH, 0x0A1A3A, 0.22 * env);
    for (double side : {0.0, 1.0}) {
      const double x = side * (kFieldW - 14);
      rect(g, x, 0, 14, kFieldH, style::kPlayerTrim, 0.25 * env);
      rect(g, x + 5, 0, 4, kFieldH, style::kPlayerGlow, 0.6 * env);
      // Chevrons running up the rail.
      for (int k = 0; k < 8; ++k) {
        const double y = kFieldH - std::fmod(f * 9.0 + k * 75.0, kFieldH);
        const double cx = x + 7;
        g.lineStyle(2, 0xDFFFFF, 0.7 * env);
        g.moveTo(cx - 6, y + 6);
        g.lineTo(cx, y);
        g.lineTo(cx + 6, y + 6);
      }
      g.lineStyle(0);
    }
  });
}

// The missile: a slim cool-white body with a cyan warhead, nose along -y like every clip
// whose rotation is its heading plus 90.
void buildBombRocket(Clip& c) {
  auto& g = c.graphics();
  disc(g, 0, 10, 6, style::kPlayerGlow, 0.35);
  g.lineStyle(1, style::kPlayerTrim);
  g.beginFill(style::kPlayerHull);
  g.moveTo(0, -12);
  g.lineTo(3.5, -6);
  g.lineTo(3.5, 7);
  g.lineTo(-3.5, 7);
  g.lineTo(-3.5, -6);
  g.lineTo(0, -12);
  g.endFill();
  g.beginFill(style::kPlayerTrim);
  g.moveTo(3.5, 2);
  g.lineTo(7, 9);
  g.lineTo(3.5, 7);
  g.moveTo(-3.5, 2);
  g.lineTo(-7, 9);
  g.lineTo(-3.5, 7);
  g.endFill();
  g.lineStyle(0);
  disc(g, 0, -7, 2.2, style::kPlayerGlow, 1);
  disc(g, 0, 9, 2.5, 0xFFFFFF, 0.9);
}

// ---------------------------------------------------------------------------------------
// Ship 4: the game draws the spinning fan into the clip itself; the child only deepens the
// field's blue toward its edges so the fan reads as the one light.

void buildCometBomb(Clip& c) {
  redrawBgEachFrame(c, [](Graphics& g, int f) {
    const double env = envelope(f, 200, 12, 25);
    edgeGlow(g, 0x1030C0, env, 60);
    rect(g, 0, 0, kFieldW, kFieldH, 0x000833, 0.12 * env);
  });
}

// ---------------------------------------------------------------------------------------
// Ship 5: under every layer, a dark veil with a hole in the upper field. The hole grows,
// swirls while it drains the field, collapses in a flash at the moment it swallows
// everything, and is gone before the special ends. `hole` and `bg` keep their own timelines
// so a pause can hold them; `part` is the infalling stream, `elec` the arcs round the rim.

double holeSize(int f) {
  if (f < 25) return f / 25.0;
  if (f < 140) return 1.0 + 0.04 * std::sin(f * 0.3);
  if (f < 151) return 1.0 - (f - 140) / 11.0 * 0.85;
  return std::max(0.0, 0.15 - (f - 151) * 0.01);
}

void buildBlackBomb(Clip& c) {
  auto bg = named("bg", c);
  bg->setTotalFrames(200);
  bg->onFrameChanged = [](Clip& self, int f) {
    auto& g = self.graphics();
    g.clear();
    const double env = envelope(f, 200, 20, 40);
    rect(g, 0, 0, kFieldW, kFieldH, 0x04020C, 0.55 * env);
    // A wide violet halo round the hole lights the dark veil.
    for (int k = 0; k < 5; ++k) disc(g, kHoleX, kHoleY, 230 - k * 40, 0x3A1A80, 0.06 * env);
    if (f >= 151 && f < 170) {
      const double u = (f - 151) / 19.0;
      ring(g, kHoleX, kHoleY, 30 + 420 * u, 14 * (1 - u) + 2, 0xC8B8FF, 0.8 * (1 - u));
      rect(g, 0, 0, kFieldW, kFieldH, 0xE8E0FF, 0.35 * (1 - u));
    }
  };
  bg->gotoAndPlay(1);
  bg->onFrameChanged(*bg, 1);
  bg->addFrameScript(200, [b = bg.get()] { b->stop(); });

  auto hole = named("hole", c);
  hole->x = kHoleX;
  hole->y = kHoleY;
  hole->setTotalFrames(200);
  hole->onFrameChanged = [](Clip& self, int f) {
    auto& g = self.graphics();
    g.clear();
    const double s = holeSize(f);
    if (s <= 0) return;
    // Accretion disc: tilted rings of cool light turning round a black core.
    for (int k = 0; k < 4; ++k) {
      const double r = (34 + k * 16) * s;
      const double spin = f * (0.22 - k * 0.04) + k;
      arc(g, 0, 0, r, spin, spin + kPi * 1.2, 4 - k * 0.6, k % 2 ? 0x8A6CFF : style::kPlayerGlow, 0.55 - k * 0.1);
    }
    ring(g, 0, 0, 30 * s, 6, 0xB9A8FF, 0.5);
    disc(g, 0, 0, 28 * s, 0x000000, 1);
    ring(g, 0, 0, 28 * s, 1.5, 0xFFFFFF, 0.7);
  };
  hole->gotoAndPlay(1);
  hole->onFrameChanged(*hole, 1);
  hole->addFrameScript(200, [h = hole.get()] { h->stop(); });

  auto part = assets::effectClip("blackholeparticles_58");
  part->name = "part";
  part->x = kHoleX;
  part->y = kHoleY;
  part->mouseEnabled = false;
  c.addChild(part);

  auto elec = named("elec", c);
  elec->x = kHoleX;
  elec->y = kHoleY;
  elec->onEnterFrame([e = elec.get()] {
    auto& g = e->graphics();
    g.clear();
    // Arcs crackle round the rim only while the hole is open.
    const Clip* host = e->parent();
    const auto h = host ? host->getChildByName("hole") : nullptr;
    const int f = h ? h->currentFrame() : 1;
    const double s = holeSize(f);
    if (f < 20 || f > 150 || s <= 0.2) return;
    assets::StrokeRun run;
    run.turn = 1.2;
    run.stepLength = [] { return 7.0; };
    run.reach = [s] { return 70 * s; };
    run.limit = 2;
    run.styles = [](int) {
      return std::vector<assets::StrokeStyle>{{3, 0x6A4CFF, 0.35}, {1, 0xE8E0FF, 0.8}};
    };
    const double a = f * 2.4;
    run.startX = 30 * s * std::cos(a);
    run.startY = 30 * s * std::sin(a);
    assets::drawBurst(g, run);
  });
}

plat::ClipClass cls(const std::string& name, int frames, bool playing, std::function<void(Clip&)> build) {
  plat::ClipClass k;
  k.name = name;
  k.frames = frames;
  k.playing = playing;
  k.build = std::move(build);
  return k;
}

// One pass through the special's 200 ticks, held on its last frame.
void holdAtEnd(Clip& c) {
  Clip* self = &c;
  c.addFrameScript(c.totalFrames(), [self] { self->stop(); });
}

void registerSpecialClips(plat::ClipLibrary& lib) {
  lib.add(cls("playerShield", 40, true, buildShield));
  lib.add(cls("slowGlow", 60, true, buildSlowGlow));
  lib.add(cls("beamBomb", 12, true, buildBeamBomb));
  lib.add(cls("rocketsBomb", 200, true, [](Clip& c) { buildRocketsBomb(c); holdAtEnd(c); }));
  lib.add(cls("cometBomb", 200, true, [](Clip& c) { buildCometBomb(c); holdAtEnd(c); }));
  lib.add(cls("blackBomb", 200, true, buildBlackBomb));
  lib.add(cls("bombRocket_1", 1, false, buildBombRocket));
}
LD_REGISTER_CLIPS(registerSpecialClips);

}  // namespace
