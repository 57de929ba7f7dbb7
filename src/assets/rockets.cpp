// The enemy homing rocket: a warm hull with a white rim so it reads over bosses and
// explosions, nose up (the game turns it to its flight). While it homes the exhaust flickers
// through frames 2 to 4; frame 1 is the still, cold-engine look of a rocket thrown off course.
#include <cstdint>
#include <memory>

#include "assets/registry.hpp"
#include "assets/style.hpp"

namespace {

using plat::Clip;
using plat::Graphics;

constexpr int kFrames = 4;

void hull(Graphics& g, double grow, std::uint32_t rgb, double alpha = 1) {
  g.lineStyle(0);
  g.beginFill(rgb, alpha);
  g.moveTo(0, -13 - grow);
  g.lineTo(4 + grow, -5);
  g.lineTo(4 + grow, 7 + grow);
  g.lineTo(-4 - grow, 7 + grow);
  g.lineTo(-4 - grow, -5);
  g.lineTo(0, -13 - grow);
  g.endFill();
}

void fins(Graphics& g, std::uint32_t rgb) {
  g.lineStyle(1, style::kBulletOutline);
  g.beginFill(rgb);
  g.moveTo(-4, 2);
  g.lineTo(-9, 10);
  g.lineTo(-4, 8);
  g.lineTo(-4, 2);
  g.endFill();
  g.beginFill(rgb);
  g.moveTo(4, 2);
  g.lineTo(9, 10);
  g.lineTo(4, 8);
  g.lineTo(4, 2);
  g.endFill();
}

void drawFlame(Graphics& g, int frame) {
  g.clear();
  // Frame 1: a dim glow only. Homing frames: a flame of changing length.
  static constexpr double kLength[kFrames + 1] = {0, 3, 11, 15, 8};
  const double len = kLength[frame < 1 || frame > kFrames ? 1 : frame];
  g.lineStyle(0);
  g.beginFill(style::kEnemyTrim, frame == 1 ? 0.35 : 0.8);
  g.moveTo(-3.5, 7);
  g.lineTo(0, 7 + len + 3);
  g.lineTo(3.5, 7);
  g.lineTo(-3.5, 7);
  g.endFill();
  if (frame > 1) {
    g.beginFill(0xFFF2B0, 0.95);
    g.moveTo(-1.8, 7);
    g.lineTo(0, 7 + len);
    g.lineTo(1.8, 7);
    g.lineTo(-1.8, 7);
    g.endFill();
  }
}

void registerRockets(plat::ClipLibrary& lib) {
  plat::ClipClass k;
  k.name = "eRocket_1";
  k.width = 20;
  k.height = 36;
  k.originX = -10;
  k.originY = -16;
  k.frames = kFrames;
  k.playing = true;
  k.build = [](Clip& c) {
    auto flame = Clip::make();
    flame->name = "flame";
    flame->mouseEnabled = false;
    c.addChild(flame);
    auto body = Clip::make();
    body->name = "body";
    body->mouseEnabled = false;
    Graphics& g = body->graphics();
    hull(g, 2, style::kBulletOutline);
    hull(g, 1, style::kBulletRim);
    hull(g, 0, style::kEnemyHull);
    fins(g, style::kEnemyTrim);
    // Warhead and window: the hot end points at the ship.
    g.lineStyle(0);
    g.beginFill(style::kBulletCore);
    g.moveTo(0, -12);
    g.lineTo(3, -6);
    g.lineTo(-3, -6);
    g.lineTo(0, -12);
    g.endFill();
    g.beginFill(0xFFFFFF, 0.85);
    g.drawCircle(0, -1, 1.5);
    g.endFill();
    c.addChild(body);
    std::weak_ptr<Clip> weak = flame;
    c.onFrameChanged = [weak](Clip&, int frame) {
      if (auto f = weak.lock()) drawFlame(f->graphics(), frame);
    };
  };
  lib.add(std::move(k));
}

}  // namespace

LD_REGISTER_CLIPS(registerRockets);
