// A cached clip is painted again whenever anything inside it that shows changes: each child
// property that alters the picture, changed after the picture was made, must give the frame a
// renderer made that moment draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/sdl/offscreen.hpp"
#include "sdl/render_support.hpp"

using plat::Clip;
using plat::ClipPtr;

namespace {

using rendertest::differing;

ClipPtr box(double x, double y, double w, double h, std::uint32_t rgb) {
  auto c = Clip::make();
  c->x = x;
  c->y = y;
  c->graphics().beginFill(rgb);
  c->graphics().drawRect(0, 0, w, h);
  c->graphics().endFill();
  return c;
}

// A cached body as the game's art builds one: a hull, a tinted panel over it, a line of
// text, a lamp whose frames redraw it, a hidden light, and a pod with a part of its own.
struct Scene {
  plat::Stage stage;
  ClipPtr body, hull, panel, label, lamp, light, pod, part;

  Scene() {
    body = Clip::make();
    body->x = 60.25;
    body->y = 80;
    body->cacheAsBitmap = true;
    hull = box(0, 0, 320, 220, 0x203870);
    panel = box(40, 30, 120, 80, 0xE0A020);
    panel->tintRgb = 0xFF0000;
    panel->tintAmount = 0.25;
    plat::TextFormat f;
    f.size = 20;
    f.rgb = 0xFFFFFF;
    label = Clip::makeText("label", 260, 40, f, "Drift 42");
    label->x = 20;
    label->y = 160;
    lamp = Clip::make();
    lamp->x = 220;
    lamp->y = 20;
    lamp->setTotalFrames(3);
    lamp->onFrameChanged = [](Clip& c, int frame) {
      c.graphics().clear();
      c.graphics().beginFill(frame == 1 ? 0x30FF30 : frame == 2 ? 0xFF3030 : 0x3030FF);
      c.graphics().drawCircle(20, 20, 18);
      c.graphics().endFill();
    };
    lamp->enterCurrentFrame();
    light = box(180, 60, 30, 30, 0xFFFFFF);
    light->visible = false;
    pod = Clip::make();
    pod->x = 230;
    pod->y = 110;
    part = box(0, 0, 50, 40, 0x80FFC0);
    pod->addChild(part);
    for (const auto& c : {hull, panel, label, lamp, light, pod}) body->addChild(c);
    stage.root()->addChild(body);
  }
};

struct Change {
  const char* what;
  std::function<void(Scene&)> apply;
};

TEST(CachedClip, EveryChildPropertyThatShowsPaintsThePictureAgain) {
  const Change changes[] = {
      {"x", [](Scene& s) { s.panel->x += 7; }},
      {"y", [](Scene& s) { s.panel->y -= 5; }},
      {"a sub-pixel step", [](Scene& s) { s.panel->x += 0.5; }},
      {"rotation", [](Scene& s) { s.panel->setRotation(15); }},
      {"scaleX", [](Scene& s) { s.panel->scaleX = 1.3; }},
      {"scaleY", [](Scene& s) { s.panel->scaleY = 0.6; }},
      {"alpha", [](Scene& s) { s.panel->alpha = 0.4; }},
      {"hidden", [](Scene& s) { s.panel->visible = false; }},
      {"shown", [](Scene& s) { s.light->visible = true; }},
      {"moved while hidden, then shown", [](Scene& s) {
         s.light->x += 40;
         s.light->visible = true;
       }},
      {"tint amount", [](Scene& s) { s.panel->tintAmount = 0.75; }},
      {"tint colour", [](Scene& s) { s.panel->tintRgb = 0x0000FF; }},
      {"frame", [](Scene& s) { s.lamp->gotoAndStop(2); }},
      {"drawing", [](Scene& s) {
         s.panel->graphics().clear();
         s.panel->graphics().beginFill(0x40E0E0);
         s.panel->graphics().drawRect(0, 0, 120, 80);
         s.panel->graphics().endFill();
       }},
      {"text", [](Scene& s) { s.label->setText("Drift 43"); }},
      {"text colour", [](Scene& s) { s.label->setTextColor(0xFF8080); }},
      {"text size", [](Scene& s) { s.label->textFormat.size = 26; }},
      {"text alignment", [](Scene& s) { s.label->textFormat.align = plat::TextAlign::Right; }},
      {"bold text", [](Scene& s) { s.label->textFormat.bold = true; }},
      {"stacking order", [](Scene& s) { s.body->setChildIndex(s.panel, 0); }},
      {"a child added", [](Scene& s) { s.body->addChild(box(10, 10, 20, 20, 0xFF00FF)); }},
      {"a child removed", [](Scene& s) { s.body->removeChild(s.lamp); }},
      {"a nested child's place", [](Scene& s) { s.part->y += 12; }},
      {"a nested child's alpha", [](Scene& s) { s.part->alpha = 0.3; }},
      {"a nested child's tint", [](Scene& s) { s.part->tintAmount = 1; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    Scene s;
    plat::sdl::OffscreenRenderer cached, before;
    ASSERT_TRUE(cached.ok()) << cached.error();
    // Drawn over a few frames, so its picture is one the cache keeps.
    for (int frame = 0; frame < 3; ++frame) cached.render(s.stage);
    before.render(s.stage);
    c.apply(s);
    cached.render(s.stage);
    plat::sdl::OffscreenRenderer fresh;
    fresh.render(s.stage);
    ASSERT_GT(differing(before, fresh), 0) << "the change does not show";
    EXPECT_EQ(differing(cached, fresh), 0);
  }
}

}  // namespace
